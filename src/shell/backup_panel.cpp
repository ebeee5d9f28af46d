/*
 * Fills a group of boxes with the stored backup settings and writes back what the user changed.
 * load() reads the file into m_file and m_loaded, the base that hasUnsavedChanges() and
 * saveSettings() compare the boxes with, so both members must come from the same read. The daily
 * box goes its own way and is stored when it loses the focus. The buttons and popup items hand
 * their work to backup::Actions, and at the program's close registerBackups() passes on what the
 * panel shows, saved or not.
 */
#include "shell/backup_panel.h"

#include "common/checked_entry.h"
#include "common/date_box.h"
#include "common/prompter.h"
#include "common/unsaved_work.h"
#include "common/widget_helpers.h"
#include "shell/TgirisRF.h"
#include "shell/backup_actions.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace velmora::shell {

namespace {
QPushButton* panelButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = namedButton(caption, QString::fromLatin1(name), parent);
    // In a dialog Qt would otherwise let Enter, typed in one of the boxes, press one of these
    // buttons.
    b->setAutoDefault(false);
    return b;
}

// Leaving the daily box stores it at once.
class LeaveWatcher : public QObject {
public:
    // The watcher belongs to `parent` and goes with it; Qt drops a filter whose object is
    // destroyed, so nothing has to remove it.
    LeaveWatcher(QCheckBox* box, QObject* parent) : QObject(parent), m_box(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Losing the focus counts even when the tick did not change, so the same value may be
        // stored again. A failed write is told with its cause, and the box keeps its tick.
        if (o == m_box && e->type() == QEvent::FocusOut)
            if (QString why; !backup::saveDailyFlag(m_box->isChecked(), &why))
                prompter().warning(QStringLiteral("Günlük otomatik yedekleme seçimi saklanamadı.\n\r") + why);
        // The event goes on to the box, which handles the lost focus itself.
        return false;
    }

private:
    QCheckBox* m_box;
};
} // namespace

namespace {
// The box's date before any backup of all companies was taken (shown as kNoAllBackupText).
const QDate kNoBackupYet(1970, 1, 1);
} // namespace

BackupPanel::BackupPanel(std::function<QString()> selectedCode, QWidget* parent)
    : QGroupBox(QStringLiteral("OTOMATİK YEDEK ALMA AYARLARI"), parent), m_selected(std::move(selectedCode)),
      m_file(backup::settingsPath())
{
    setObjectName(QStringLiteral("YedekPanel"));
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("Otomatik Yedekleme Adresi"), this), 0, 0);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(m_folder, 0, 1, 1, 3);
    auto* find = panelButton(QStringLiteral("Otomatik Yedek Adresini Bul"), "OtoYedekAdresBulBtn", this);
    grid->addWidget(find, 0, 4);

    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(new QLabel(QStringLiteral("Yedek"), this));
    m_days = new QLineEdit(this);
    m_days->setObjectName(QStringLiteral("yedekgunEdit"));
    m_days->setMaximumWidth(50);
    // caption() can be asked for YedekGun this early because that text is fixed; for YedekAl or
    // OtoGunluk it reads m_periodic or m_daily, which are not made yet.
    markDigitsEntry(m_days, caption(QStringLiteral("YedekGun")), 3);
    daysRow->addWidget(m_days);
    daysRow->addWidget(new QLabel(QStringLiteral("Günde Bir Alınsın"), this));
    daysRow->addStretch(1);
    grid->addLayout(daysRow, 1, 0, 1, 2);
    m_periodic = new QCheckBox(QStringLiteral("Otomatik Olarak Sabit Yedek Al"), this);
    m_periodic->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(m_periodic, 1, 2);
    m_daily = new QCheckBox(QStringLiteral("Otomatik Günlük Yedek  Al"), this);
    m_daily->setObjectName(QStringLiteral("OtomatikGunlukCheck"));
    grid->addWidget(m_daily, 1, 3);
    new LeaveWatcher(m_daily, this);

    grid->addWidget(new QLabel(QStringLiteral("Son Yedekleme Tarihi"), this), 2, 0);
    m_last = new DateBox(this);
    m_last->setObjectName(QStringLiteral("DateTimePicker1"));
    m_last->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_last->setReadOnly(true);
    m_last->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The date is of the last backup of all companies (a one-company backup leaves it): before
    // any, the box says that one was not taken, instead of a date of long ago or "not taken" after
    // a backup of one company.
    m_last->setMinimumDate(kNoBackupYet);
    // Qt shows this text in place of the date while the box stands at its minimum, so the minimum
    // above and the date load() sets for no backup must both be kNoBackupYet.
    m_last->setSpecialValueText(kNoAllBackupText);
    m_last->setToolTip(QStringLiteral("Tüm firmaların son yedeğinin (elle ya da otomatik) tarihi; tek firma yedeği "
                                      "bu tarihi değiştirmez."));
    grid->addWidget(m_last, 2, 1, 1, 2);
    auto* save = panelButton(QStringLiteral("Oto.Yed.Ayarlarını Sakla"), "OtoYedAyarSaklaBtn", this);
    grid->addWidget(save, 2, 4);

    auto* one = panelButton(QStringLiteral("Tek Firma Yedek Al"), "TekFirmaYedekBtn", this);
    auto* all = panelButton(QStringLiteral("Tüm Firmaları Yedek Al"), "TumFirmaYedekBtn", this);
    auto* oneBack = panelButton(QStringLiteral("Tek Firma Yedekten Geri Yükle"), "TekFirmaGeriYukleBtn", this);
    auto* allBack = panelButton(QStringLiteral("Tüm Firmaları Yedekten Geri Yükle"), "TumFirmaGeriYukleBtn", this);
    auto* dailyBack = panelButton(QStringLiteral("Otomatik Yedeklemeden Geri Yükle"), "OtoYedekGeriYukleBtn", this);
    grid->addWidget(one, 3, 0);
    grid->addWidget(all, 3, 1);
    grid->addWidget(oneBack, 3, 2);
    grid->addWidget(allBack, 3, 3);
    grid->addWidget(dailyBack, 3, 4);

    connect(find, &QPushButton::clicked, this, &BackupPanel::chooseAutoFolder);
    connect(save, &QPushButton::clicked, this, &BackupPanel::saveSettings);
    connect(one, &QPushButton::clicked, this, &BackupPanel::backupCompany);
    connect(all, &QPushButton::clicked, this, &BackupPanel::backupAll);
    connect(oneBack, &QPushButton::clicked, this, &BackupPanel::restoreCompany);
    connect(allBack, &QPushButton::clicked, this, &BackupPanel::restoreAll);
    connect(dailyBack, &QPushButton::clicked, this, &BackupPanel::restoreDaily);
    // Last, because load() writes into the boxes made above.
    load();
}

void BackupPanel::load()
{
    // The file is read anew, so settings stored by another instance appear too; what was typed and
    // not saved is lost.
    m_file = IniFile(backup::settingsPath());
    m_loaded = backup::readSettings(m_file);
    const backup::Settings& s = m_loaded;
    m_folder->setText(s.autoFolder);
    m_days->setText(s.days);
    m_periodic->setChecked(s.periodic);
    m_daily->setChecked(s.daily);
    // The default lastPeriodic of a Settings means no backup yet and becomes 01.01.1970 in the
    // box; shown() does not carry that date back.
    m_last->setDate(s.lastPeriodic == backup::Settings{}.lastPeriodic ? kNoBackupYet : s.lastPeriodic);
}

backup::Settings BackupPanel::shown() const
{
    // A fresh read is the base, so a setting without a box here, such as showPassive, has the
    // file's present value and not that of the last load().
    backup::Settings s = backup::readSettings();
    s.autoFolder = m_folder->text();
    // A days text refused (a letter, a fourth digit) is not read as another number.
    s.days = checkedEntryPasses(m_days) ? m_days->text() : m_loaded.days;
    s.periodic = m_periodic->isChecked();
    s.daily = m_daily->isChecked();
    if (m_last->date() != kNoBackupYet)
        s.lastPeriodic = m_last->date();
    return s;
}

bool BackupPanel::hasUnsavedChanges() const
{
    // The texts are compared as typed: 07 against a stored 7 counts as a change. A refused text is
    // tested by itself, because shown() would hide it behind the loaded days.
    return !checkedEntryPasses(m_days) || m_folder->text() != m_loaded.autoFolder || m_days->text() != m_loaded.days
        || m_periodic->isChecked() != m_loaded.periodic;
}

bool BackupPanel::mayClose()
{
    if (!hasUnsavedChanges())
        return true;
    // A save that is refused or fails answers false through the first function, so the settings
    // are known to be still unsaved.
    return askAboutUnsavedWork(
        unsavedWorkQuestion(QStringLiteral("Otomatik yedek alma ayarlarında")), [this] { return saveSettings(); },
        [this] { load(); });
}

bool BackupPanel::saveSettings()
{
    // Tested before shown(), which would put the loaded days in place of a refused text and let
    // the save go through without it.
    if (!checkedEntriesReadable({m_days}))
        return false;
    backup::Settings s = shown();
    // The passive box is on the company list, not on this panel. Inside that window its present
    // tick is taken; elsewhere the value of readShowPassive() stays.
    s.showPassive = readShowPassive();
    if (auto* list = qobject_cast<TgirisRF*>(window()))
        if (auto* passive = list->findChild<QCheckBox*>(QStringLiteral("CheckBox3")))
            s.showPassive = passive->isChecked();
    // Only what the user changed since the panel read the file is written.
    IniFile file = m_file;
    QString why;
    // The save works on a copy, so after a failure m_file still holds what the panel last read.
    if (backup::savePanelSettings(file, m_loaded, s, &why, [this](const QString& key) { return caption(key); })) {
        m_file = file;
        m_loaded = backup::readSettings(m_file);
        return true;
    }
    // No key changed by another instance means that the write itself failed: the boxes keep the
    // typed settings for another try.
    if (file.changedMeanwhile().isEmpty()) {
        prompter().error(QStringLiteral("Yedekleme ayarları kaydedilemedi!\n\r") + why);
        return false;
    }
    prompter().warning(why);
    load(); // shown as stored, for the change to be made again
    return false;
}

QString BackupPanel::caption(const QString& key) const
{
    if (key == u"SonOtoYedek")
        return QStringLiteral("Otomatik Yedekleme Adresi");
    if (key == u"YedekGun")
        return QStringLiteral("Yedek Günde Bir Alınsın");
    if (key == u"YedekAl")
        return m_periodic->text();
    // The box's caption has two spaces before its last word; simplified() makes them one for the
    // messages.
    if (key == u"OtoGunluk")
        return m_daily->text().simplified();
    if (key == u"Pasifler")
        return QStringLiteral("Pasif Firmaları Göster");
    return key;
}

void BackupPanel::chooseAutoFolder()
{
    const QString folder = backup::chooseFile({backup::FileChoice::Folder, backup::startFolder(m_folder->text()), {}, {}, {}}, this);
    // A cancelled dialog leaves the box alone. A chosen folder goes into the box and waits there
    // for saveSettings(), though a close of the program already uses it through shown().
    if (folder.isEmpty())
        return;
    // The folder is stored with its closing separator; the archive name follows it directly.
    m_folder->setText(folder.endsWith(u'/') ? folder : folder + u'/');
}

void BackupPanel::backupCompany() { backup::Actions::backupCompany(m_selected ? m_selected() : QString(), this); }
void BackupPanel::backupAll()
{
    // The date of the backup just taken; the other boxes keep what is typed in them.
    if (backup::Actions::backupAll(this))
        m_last->setDate(backup::readSettings().lastPeriodic);
}
void BackupPanel::restoreCompany() { backup::Actions::restoreCompany(this); }
void BackupPanel::restoreAll() { backup::Actions::restoreAll(this); }
void BackupPanel::restoreDaily() { backup::Actions::restoreDaily(this); }

void BackupPanel::addMenuItems(QMenu* menu)
{
    // The items run the same methods as the buttons; the restore from the daily backups gets no
    // item here.
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Firmanın Yedeğini Al")), &QAction::triggered, this, &BackupPanel::backupCompany);
    connect(menu->addAction(QStringLiteral("Tüm Firmaların Yedeğini Al")), &QAction::triggered, this, &BackupPanel::backupAll);
    connect(menu->addAction(QStringLiteral("Tek Firma Yedekten Geri Yükle")), &QAction::triggered, this,
            &BackupPanel::restoreCompany);
    connect(menu->addAction(QStringLiteral("Tüm Firmaları Yedekten Geri Yükle")), &QAction::triggered, this,
            &BackupPanel::restoreAll);
}

void registerBackups()
{
    Hooks::add(hook::CloseBackups, [] {
        // Looked up when the hook runs, not kept from registration, because the window may be gone
        // or made later. Without a panel the stored settings are used.
        auto* list = WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
        BackupPanel* panel = list ? list->findChild<BackupPanel*>() : nullptr;
        backup::Actions::atClose(panel ? panel->shown() : backup::readSettings());
    });
}

} // namespace velmora::shell
