/*
 * Lets the user edit the program's working settings, with three copies in play: the boxes, the
 * shared shell::workingSettings() and the settings file. A change in a box goes to the shared
 * settings at once through remember(), so it is in force before it is saved. m_loaded holds the
 * settings as last read from m_file and is the baseline for finding unsaved changes and for
 * writing only what changed. Saving moves that baseline forward, and discarding reads the file
 * again and puts the boxes, shared settings and captions back.
 */
#include "shell/TayarlarF.h"

#include "common/checked_entry.h"
#include "common/prompter.h"
#include "common/unsaved_work.h"
#include "shell/relabel.h"
#include "shell/status_bar.h"
#include "shell/windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A name is kept as typed or refused by name: one too long, or too short to be read back from the
// file (the file would give the default name instead), is never cut nor stored.
QLineEdit* nameEdit(const QString& text, const char* name, const QString& caption, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    markTextEntry(e, caption, maxLength, {}, shell::kItemNameMinLength);
    e->setText(text);
    return e;
}

// These captions serve as the labels in the grid, as the names of the entries and as the names of
// the file's keys in messages, so the user meets one wording in all three places.
const QString kExtraWageCaption = QStringLiteral("İlave Ücret Yeni Adı");
const QString kWorkRiskCaption = QStringLiteral("İş Riski Ücr. Yeni Adı");
const QString kGarnishmentCaption = QStringLiteral("Nafaka/İcra Kesintisi Yeni Adı");
} // namespace

// The order matters: the boxes are built first, then the captions are taken from them, then the
// stored settings are shown, and the signals are connected last.
TayarlarF::TayarlarF(QWidget* parent) : QWidget(parent, Qt::Window), m_file(shell::WorkingSettings::path())
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("ayarlarF"));
    setWindowTitle(QStringLiteral("Velmora - Program Çalışma Ayarları"));
    auto* layout = new QVBoxLayout(this);

    m_yazayar = new QGroupBox(QStringLiteral("Bordro Hesaplama Seçenekleri"), this);
    m_yazayar->setObjectName(QStringLiteral("yazayar"));
    auto* ro = new QVBoxLayout(m_yazayar);
    m_options = new QButtonGroup(this);
    const QStringList& items = shell::kOptionNames;
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], m_yazayar);
        r->setObjectName(QStringLiteral("yazayar%1").arg(i));
        // The button's id is its place in the list, and that same number is what settings() stores
        // as the option, so reordering the names would change the meaning of stored settings.
        m_options->addButton(r, i);
        ro->addWidget(r);
    }
    auto* dayRow = new QHBoxLayout;
    m_gunBox = checkBox(QStringLiteral("Ayın Hesaplama Günü Uygula"), "gunBox", m_yazayar);
    m_gunEdit = new QLineEdit(QStringLiteral("0"), m_yazayar);
    m_gunEdit->setObjectName(QStringLiteral("gunEdit"));
    // Named in every message by the caption of its check box, which stands before it.
    m_gunEdit->setAccessibleName(shell::kDayCaption);
    markDigitsEntry(m_gunEdit, shell::kDayCaption, 2);
    m_gunEdit->setFixedWidth(40);
    dayRow->addSpacing(20);
    dayRow->addWidget(m_gunBox);
    dayRow->addWidget(m_gunEdit);
    dayRow->addStretch(1);
    ro->addLayout(dayRow);
    layout->addWidget(m_yazayar);

    m_ekyardim = checkBox(QStringLiteral("Ek Yardım İsimlerini Belediye İşletmelerine Özelleştir."), "ekyardimBox", this);
    layout->addWidget(m_ekyardim);

    auto* names = new QGroupBox(QStringLiteral("Ödeme ve Kesinti İsimleri"), this);
    auto* grid = new QGridLayout(names);
    m_ilaveEdit = nameEdit(shell::kDefaultExtraWageName, "ilaveadEdit", kExtraWageCaption, shell::kItemNameMaxLength, names);
    m_ilaveCheck = checkBox(QStringLiteral("Uygula"), "ilaveCheck", names);
    m_isriskiEdit = nameEdit(shell::kDefaultWorkRiskName, "isriskiadEdit", kWorkRiskCaption, shell::kItemNameMaxLength, names);
    m_isriskiCheck = checkBox(QStringLiteral("Uygula"), "isriskiCheck", names);
    // This name has a length limit of its own, unlike the two above, which share one.
    m_nafakaEdit = nameEdit(shell::kDefaultGarnishmentName, "NafakaDigerEdit", kGarnishmentCaption,
                            shell::kGarnishmentNameMaxLength, names);
    m_nafakaCheck = checkBox(QStringLiteral("Uygula"), "NafakaDigerCheck", names);
    grid->addWidget(new QLabel(kExtraWageCaption, names), 0, 0);
    grid->addWidget(m_ilaveEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ücret"), names), 0, 2);
    grid->addWidget(m_ilaveCheck, 0, 3);
    grid->addWidget(new QLabel(kWorkRiskCaption, names), 1, 0);
    grid->addWidget(m_isriskiEdit, 1, 1);
    grid->addWidget(m_isriskiCheck, 1, 3);
    grid->addWidget(new QLabel(kGarnishmentCaption, names), 2, 0);
    grid->addWidget(m_nafakaEdit, 2, 1);
    grid->addWidget(m_nafakaCheck, 2, 3);
    layout->addWidget(names);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Ayarları Sakla"), this);
    save->setObjectName(QStringLiteral("JvXPButton1"));
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("JvXPButton2"));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_status = new shell::PanelStatusBar(this);
    layout->addWidget(m_status);

    m_options->button(0)->setChecked(true);
    m_gunBox->setEnabled(false);
    m_gunEdit->setEnabled(false);

    // The windows made before this one show the allowance and item names it keeps (the ones
    // made later take them up when they are made).
    shell::RelabelService& relabel = shell::RelabelService::instance();
    for (const QString& instance : relabelledWindows())
        relabel.subscribeByName(shell::WindowRegistry::existing(instance));
    // Maps each key of the file to the words the user sees. The save uses it both for the file's
    // own messages and for the list of what was saved.
    m_captions = {{QStringLiteral("secenek"), m_yazayar->title()},
                  {QStringLiteral("gun"), shell::kDayCaption},
                  {QStringLiteral("gunvar"), m_gunBox->text()},
                  {QStringLiteral("ekyrd"), m_ekyardim->text().chopped(1)},
                  {QStringLiteral("ilaveucret"), kExtraWageCaption},
                  {QStringLiteral("ilavechek"), QStringLiteral("İlave Ücret Uygula")},
                  {QStringLiteral("isriski"), kWorkRiskCaption},
                  {QStringLiteral("isriskichek"), QStringLiteral("İş Riski Uygula")},
                  {QStringLiteral("nafakaDiger"), kGarnishmentCaption},
                  {QStringLiteral("nafakaDigerchek"), QStringLiteral("Nafaka/İcra Kesintisi Uygula")}};
    const shell::WorkingSettings stored = shell::WorkingSettings::read(m_file);
    // Must be set before showSettings(), which reaches settings() through yazayarClick() and
    // remember(); settings() falls back on m_loaded for an entry that is refused.
    m_loaded = stored;
    showSettings(stored);
    // Needed although showSettings() has already called remember(): that happens halfway, before
    // the day and the municipal box are shown, so the shared settings would keep a mixture.
    shell::workingSettings() = stored;
    if (stored.municipalNames)
        relabel.BaslikAyarla();

    // The signals used from here on come from the user's own actions, not from setText() or
    // setChecked(), so showing settings in the boxes does not set off these slots.
    connect(m_options, &QButtonGroup::idClicked, this, &TayarlarF::yazayarClick);
    connect(save, &QPushButton::clicked, this, &TayarlarF::JvXPButton1Click);
    // Hides the window instead of closing it, so the question is asked here and not a second time
    // in closeEvent().
    connect(close, &QPushButton::clicked, this, [this] {
        if (mayClose())
            hide();
    });
    connect(m_ekyardim, &QCheckBox::clicked, this, &TayarlarF::ekyardimBoxClick);
    for (QCheckBox* c : {m_ilaveCheck, m_isriskiCheck, m_nafakaCheck})
        connect(c, &QCheckBox::clicked, this, &TayarlarF::UygulaClick);
    connect(m_gunBox, &QCheckBox::clicked, this, &TayarlarF::remember);
    for (QLineEdit* e : {m_gunEdit, m_ilaveEdit, m_isriskiEdit, m_nafakaEdit})
        connect(e, &QLineEdit::textEdited, this, &TayarlarF::remember);
    resize(520, 360);
}

// Reads the boxes into a settings value. A refused entry is replaced by the one last loaded: with
// 15 loaded and "1a" typed, the day is still 15. The result therefore does not tell whether an
// entry was refused; callers that need to know must check the boxes themselves.
shell::WorkingSettings TayarlarF::settings() const
{
    shell::WorkingSettings s;
    // checkedId() is -1 when no button is checked; that becomes option 0.
    s.option = std::max(0, m_options->checkedId());
    // A day text refused (a letter, a third digit) is not taken up as another day meanwhile.
    s.dayApplies = m_gunBox->isChecked();
    s.dayText = checkedEntryPasses(m_gunEdit) ? m_gunEdit->text() : m_loaded.dayText;
    // A day not applied is read back from the file as "0": it is kept, said and shown as such.
    if (!s.dayApplies)
        s.dayText = QStringLiteral("0");
    s.municipalNames = m_ekyardim->isChecked();
    // A name refused (too long, too short to be read back) is not taken up meanwhile either.
    s.extraWageName = checkedEntryPasses(m_ilaveEdit) ? m_ilaveEdit->text() : m_loaded.extraWageName;
    s.extraWageApplies = m_ilaveCheck->isChecked();
    s.workRiskName = checkedEntryPasses(m_isriskiEdit) ? m_isriskiEdit->text() : m_loaded.workRiskName;
    s.workRiskApplies = m_isriskiCheck->isChecked();
    s.garnishmentName = checkedEntryPasses(m_nafakaEdit) ? m_nafakaEdit->text() : m_loaded.garnishmentName;
    s.garnishmentApplies = m_nafakaCheck->isChecked();
    return s;
}

// Puts a settings value into the boxes. Each caller assigns shell::workingSettings() afterwards,
// because the remember() call made on the way sees only part of the new values.
void TayarlarF::showSettings(const shell::WorkingSettings& s)
{
    m_ilaveEdit->setText(s.extraWageName);
    m_ilaveCheck->setChecked(s.extraWageApplies);
    m_isriskiEdit->setText(s.workRiskName);
    m_isriskiCheck->setChecked(s.workRiskApplies);
    m_nafakaEdit->setText(s.garnishmentName);
    m_nafakaCheck->setChecked(s.garnishmentApplies);
    // The option must be the id of one of the radio buttons, since the button is used without a
    // test.
    m_options->button(s.option)->setChecked(true);
    // Called by hand because setChecked() does not emit idClicked. It has to come before the day
    // is shown, as it resets or ticks the day box according to the option, and the stored values
    // must have the last word.
    yazayarClick(s.option);
    m_gunBox->setChecked(s.dayApplies);
    m_gunEdit->setText(s.dayApplies ? s.dayText : QStringLiteral("0"));
    m_ekyardim->setChecked(s.municipalNames);
}

// Changes only the settings in memory. The file stays as it is until the save, and takeUpStored()
// undoes what was remembered.
void TayarlarF::remember() { shell::workingSettings() = settings(); }

// Keeps the day controls in step with the chosen option. The calendar month clears and locks them,
// the day of the month ticks and unlocks them, and another item leaves them as they are.
void TayarlarF::yazayarClick(int item)
{
    if (item == shell::WorkingSettings::CalendarMonth) {
        m_gunEdit->setText(QStringLiteral("0"));
        m_gunEdit->setEnabled(false);
        m_gunBox->setChecked(false);
        m_gunBox->setEnabled(false);
    } else if (item == shell::WorkingSettings::DayOfMonth) {
        m_gunBox->setChecked(true);
        m_gunBox->setEnabled(true);
        m_gunEdit->setEnabled(true);
    }
    remember();
}

// The boxes are tested first because settings() hides a refused entry behind the loaded one: a
// name that is too long would otherwise compare as unchanged and be lost without a question.
bool TayarlarF::hasUnsavedChanges() const
{
    for (const QLineEdit* box : {m_gunEdit, m_ilaveEdit, m_isriskiEdit, m_nafakaEdit})
        if (!checkedEntryPasses(box))
            return true;
    return !(settings() == m_loaded);
}

bool TayarlarF::mayClose()
{
    if (!hasUnsavedChanges())
        return true;
    // The save step returns false when nothing was written, for instance after a refused entry.
    // The discard step goes back to what the file holds.
    return askAboutUnsavedWork(
        unsavedWorkQuestion(QStringLiteral("Program çalışma ayarlarında")), [this] { return JvXPButton1Click(); },
        [this] { takeUpStored(); });
}

// A window already hidden is not asked about, so closing it raises no question for something the
// user cannot see.
void TayarlarF::closeEvent(QCloseEvent* event)
{
    // The title bar's close asks as "Kapat" does.
    if (isVisible() && !mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Saves the boxes and returns true only when the file was written. The checks come first, then the
// write, and only after a successful write are the baseline, the boxes and the captions renewed.
bool TayarlarF::JvXPButton1Click()
{
    // A box refused is named again and nothing is written.
    for (QLineEdit* box : {m_gunEdit, m_ilaveEdit, m_isriskiEdit, m_nafakaEdit})
        if (!checkedEntriesReadable({box})) {
            // The boxes are checked one at a time, so the focus lands on the first one refused.
            box->setFocus();
            return false;
        }
    const shell::WorkingSettings s = settings();
    // The digits check accepts a text by its form alone; this one judges the day together with the
    // other settings.
    if (!s.dayIsValid()) {
        prompter().warning(shell::kMsgBadDay);
        m_gunEdit->setFocus();
        return false;
    }
    // Only what the user changed since the window read the file is written onto the file as
    // it is now: another instance's settings stay, one both changed refuses the save.
    const bool municipal = m_ekyardim->isChecked();
    // Works on a copy, so a failed save leaves m_file as it was read and the next try starts from
    // the same state.
    IniFile file = m_file;
    // A key without a caption is shown as itself; "gunvar", for example, appears as the caption of
    // the day's check box.
    file.setCaptions([this](const QString&, const QString& key) { return m_captions.value(key, key); });
    s.writeChanges(file, m_loaded);
    QString error;
    if (!file.save(&error)) {
        // With no setting changed by someone else, the write itself failed: the boxes keep what
        // the user entered, ready for another try. Otherwise it is a conflict, and the stored
        // values replace the entries.
        if (file.changedMeanwhile().isEmpty()) {
            prompter().error(error);
            return false;
        }
        prompter().warning(error);
        takeUpStored(); // shown as stored, for the change to be made again
        return false;
    }
    // What this save wrote (another instance's settings taken up meanwhile are not its own).
    const QList<std::pair<QString, QString>> written = s.changes(m_loaded);
    // From here the saved file is the new baseline. The list of written changes had to be made
    // before this, since it compares with the old m_loaded.
    m_file = file;
    m_loaded = shell::WorkingSettings::read(m_file);
    showSettings(m_loaded);
    shell::workingSettings() = m_loaded;
    prompter().info(m_loaded.savedMessage(written, [this](const QString& key) { return m_captions.value(key, key); }));
    // The click on the municipal box has already switched the headers, so they are redone only
    // when the file read back holds another value than the box had at the save.
    showLabels(m_loaded, municipal != m_loaded.municipalNames);
    return true;
}

// Throws away the entries in the boxes and reads the file anew, which also brings in what another
// instance has saved since.
void TayarlarF::takeUpStored()
{
    m_file = IniFile(shell::WorkingSettings::path());
    m_loaded = shell::WorkingSettings::read(m_file);
    showSettings(m_loaded);
    shell::workingSettings() = m_loaded;
    // The headers are always redone here, because an unsaved click on the municipal box may have
    // switched them already.
    showLabels(m_loaded, true);
}

// Brings the captions of the other windows in line with the given settings. With headers false,
// the allowance headers are left alone and only the extra wage and work risk names are handled.
void TayarlarF::showLabels(const shell::WorkingSettings& s, bool headers)
{
    shell::RelabelService& relabel = shell::RelabelService::instance();
    if (headers && s.municipalNames)
        relabel.BaslikAyarla();
    else if (headers)
        relabel.BaslikGeriAyarla();
    relabel.ilaveAyarla(s.extraWageName, s.extraWageApplies, s.workRiskName, s.workRiskApplies);
    relabel.ilaveGeriAyarla(s.extraWageApplies, s.workRiskApplies);
}

// Switches the headers at the click, without waiting for the save; takeUpStored() sets them back
// if the change is dropped.
void TayarlarF::ekyardimBoxClick()
{
    remember();
    if (m_ekyardim->isChecked())
        shell::RelabelService::instance().BaslikAyarla();
    else
        shell::RelabelService::instance().BaslikGeriAyarla();
}

// Serves the boxes of all three names. The garnishment name is not among the arguments of the
// caption calls, so its box takes effect through the remembered settings.
void TayarlarF::UygulaClick()
{
    remember();
    shell::RelabelService& relabel = shell::RelabelService::instance();
    // A name refused is not put on the captions: the one in force stays.
    const shell::WorkingSettings s = settings();
    if (m_ilaveCheck->isChecked())
        relabel.ilaveAyarla(s.extraWageName, true, s.workRiskName, m_isriskiCheck->isChecked());
    else
        relabel.ilaveGeriAyarla(false, m_isriskiCheck->isChecked());
}

} // namespace velmora
