/*
 * Builds the window in which a company record is opened, changed, saved and deleted, and ties its
 * boxes to the fields of one record held by m_editor. What the user types goes through fieldEdited
 * into that record at once, and refresh carries the record back into the boxes, so a method that
 * changes the record calls refresh afterwards. m_filling is raised during that refill so that the
 * boxes' own signals don't come back as edits. The editor's state decides the rest: the code box
 * is writable in Insert alone, and showing or closing the window while in Browse takes a different
 * path from doing so during an edit.
 */
#include "shell/TgirisF.h"

#include "common/checked_entry.h"
#include "common/enter_moves.h"
#include "common/prompter.h"
#include "common/unsaved_work.h"
#include "common/stored_choice.h"
#include "common/widget_helpers.h"

#include "common/company_code.h"
#include "common/connections.h"
#include "common/edited_record.h"
#include "shell/TgirisRF.h"
#include "shell/TyardimF.h"
#include "shell/status_bar.h"
#include "shell/windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QValidator>
#include <QVBoxLayout>

namespace velmora {

namespace {
// The width of the registry's address field.
constexpr int kAddressWidth = 120;

// The code names the company's files: only A-Z, a-z and digits get in.
class CompanyCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Gives no Intermediate answer: a key or paste with one refused character is rejected whole,
    // so pasting "AB-1" leaves the box as it was. An empty box passes because the loop has nothing
    // to test. Qt doesn't apply a validator to setText, so refresh can still show whatever code
    // the record holds.
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (!isCompanyCodeChar(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

// The order of the steps matters: the boxes and their captions are made first, then the signals
// are connected, then the first record is loaded and shown, and last the text boxes are marked
// with the captions found in the finished forms. Qt::Window keeps this a window of its own even
// when it has a parent.
TgirisF::TgirisF(QWidget* parent)
    : QWidget(parent, Qt::Window), m_editor(connections().db(Conn::Genel))
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("girisF"));
    setWindowTitle(QStringLiteral("Velmora - Şirket Bilgileri Girişi"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("JvNavPanelHeader1"));
    header->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2f5fb3, stop:1 #7fa4e0);"));
    auto* headerRow = new QHBoxLayout(header);
    auto* title = new QLabel(QStringLiteral("Yeni Şirket Açılışı / Değişikliği / İptali"), header);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13pt;"));
    headerRow->addWidget(title, 1);
    auto* help = namedButton(QStringLiteral("Yardım"), "tfXPButton1", header);
    headerRow->addWidget(help);
    layout->addWidget(header);

    auto* body = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("Firma Bilgileri"), this);
    auto* lf = new QFormLayout(left);
    // lineEdit notes a width of 30 for this box; the entry is taken out again below, so the
    // marking loop at the end of the constructor doesn't replace the limit set here with
    // kCompanyCodeMaxLength.
    m_code = lineEdit(QStringLiteral("kodu"), 30, left);
    m_code->setObjectName(QStringLiteral("JvDotNetDBEdit1"));
    // A code longer than the field is refused by name, never cut; its keys stay those of a code.
    m_textWidths.remove(m_code);
    markTextEntry(m_code, QStringLiteral("Firma Kodu"), kCompanyCodeMaxLength);
    m_checkedBoxes << m_code;
    m_code->setValidator(new CompanyCodeValidator(m_code));
    // Lets eventFilter see a double-click on the code box, which opens the company list.
    m_code->installEventFilter(this);
    lf->addRow(QStringLiteral("Firma Kodu"), m_code);
    lf->addRow(QStringLiteral("Adı"), lineEdit(QStringLiteral("firmaadi"), 120, left));
    m_address = new QPlainTextEdit(left);
    m_address->setObjectName(QStringLiteral("adres"));
    m_address->setFixedHeight(54);
    // QPlainTextEdit has no signal for typed changes alone: textChanged also fires on the
    // setPlainText in refresh, hence the m_filling test.
    connect(m_address, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            fieldEdited(QStringLiteral("adres"), m_address->toPlainText());
    });
    lf->addRow(QStringLiteral("Adresi"), m_address);
    lf->addRow(QStringLiteral("İlçe"), lineEdit(QStringLiteral("ilce"), 80, left));
    lf->addRow(QStringLiteral("Şehir"), lineEdit(QStringLiteral("il"), 80, left));
    lf->addRow(QStringLiteral("Posta"), lineEdit(QStringLiteral("posta"), 80, left));
    lf->addRow(QStringLiteral("Telefon"), lineEdit(QStringLiteral("tel1"), 20, left));
    lf->addRow(QStringLiteral("Fax"), lineEdit(QStringLiteral("fax"), 20, left));
    lf->addRow(QStringLiteral("Vergi Dairesi"), lineEdit(QStringLiteral("vergidairesi"), 50, left));
    lf->addRow(QStringLiteral("Vergi No"), digitsEdit(QStringLiteral("vergino"), QStringLiteral("Vergi No"), 11, left));
    lf->addRow(QStringLiteral("TC Kimlik No."), digitsEdit(QStringLiteral("TCKimlik_no"), QStringLiteral("TC Kimlik No."), 12, left));
    lf->addRow(QStringLiteral("Çal. Bak.No."), lineEdit(QStringLiteral("calbakno"), 30, left));
    // From here the field names don't match what the boxes hold: mail takes the Mersis number, web
    // the person who approves the payroll and veriyolu the one who prepares it. Go by the caption
    // when reading these fields elsewhere.
    lf->addRow(QStringLiteral("Mersis No"), lineEdit(QStringLiteral("mail"), 30, left));
    lf->addRow(QStringLiteral("Bordroyu Onaylayan"), lineEdit(QStringLiteral("web"), 30, left));
    lf->addRow(QStringLiteral("Bordroyu Düzenleyen"), lineEdit(QStringLiteral("veriyolu"), 120, left));
    body->addWidget(left, 1);

    auto* right = new QVBoxLayout;
    auto* sgk = new QGroupBox(QStringLiteral("SGK İşyeri Sicil Numarası"), this);
    auto* grid = new QGridLayout(sgk);
    const QList<QPair<QString, QString>> parts{
        {QStringLiteral("sskM"), QStringLiteral("M")},
        {QStringLiteral("sskISKOLU"), QStringLiteral("İŞ KOLU KODU")},
        {QStringLiteral("sskUNITEY"), QStringLiteral("ÜNİTE KODU\nYeni")},
        {QStringLiteral("sskUNITEE"), QStringLiteral("ÜNİTE KODU\nEski")},
        {QStringLiteral("sskISYERISIRA"), QStringLiteral("İŞYERİ SIRA NUMARASI")},
        {QStringLiteral("sskILKODU"), QStringLiteral("İL KODU")},
        {QStringLiteral("sskILCE"), QStringLiteral("İLÇE KODU")},
        {QStringLiteral("sskKONTROL"), QStringLiteral("KONTROL NUMARASI")},
        {QStringLiteral("sskARACI"), QStringLiteral("ARACI KODU")}};
    // Digits allowed in each part, matched to the list above by position, so the two lists must
    // keep the same length and order. Index 4, sskISYERISIRA, takes 7 digits; the nine parts
    // together take 26.
    const QList<int> widths{1, 4, 2, 2, 7, 3, 2, 2, 3};
    for (int i = 0; i < parts.size(); ++i) {
        auto* cap = new QLabel(parts[i].second, sgk);
        cap->setAlignment(Qt::AlignCenter);
        cap->setStyleSheet(QStringLiteral("font-size: 7pt;"));
        // The line break only serves the narrow caption above the box; in the name used for
        // messages it becomes a blank, as in "ÜNİTE KODU Yeni".
        QLineEdit* e = digitsEdit(parts[i].first, QString(parts[i].second).replace(u'\n', u' '), widths[i], sgk);
        e->setAlignment(Qt::AlignCenter);
        // Sizes the box to its digits: 27 pixels at least for the one-digit part, 81 for the
        // seven-digit one.
        e->setMinimumWidth(18 + widths[i] * 9);
        // A full part keeps the focus, as the workplace window's parts do: a digit typed past its
        // width stays in it, to be refused by the part's name, never handed to the next part.
        grid->addWidget(cap, 0, i);
        grid->addWidget(e, 1, i);
    }
    right->addWidget(sgk);

    auto* decl = new QGroupBox(QStringLiteral("e-Bildirge Giriş Bilgileri"), this);
    auto* df = new QFormLayout(decl);
    // Made in the order they are shown, so the focus runs down the boxes; only the two
    // passwords are masked.
    df->addRow(QStringLiteral("Kullanıcı"), lineEdit(QStringLiteral("aciklama"), 30, decl));
    // The field names again say little about the content: aciklama holds the user name, sorumlu1
    // the workplace code, sorumlu2 and sorumlu3 the two passwords.
    df->addRow(QStringLiteral("İşy. Kod"), lineEdit(QStringLiteral("sorumlu1"), 50, decl));
    QLineEdit* system = lineEdit(QStringLiteral("sorumlu2"), 50, decl);
    QLineEdit* workplace = lineEdit(QStringLiteral("sorumlu3"), 50, decl);
    for (QLineEdit* e : {system, workplace})
        e->setEchoMode(QLineEdit::Password);
    df->addRow(QStringLiteral("Sistem Şifresi"), system);
    df->addRow(QStringLiteral("İşyeri Şifresi"), workplace);
    right->addWidget(decl);

    auto* other = new QGroupBox(this);
    auto* of = new QFormLayout(other);
    m_ownRates = new QCheckBox(QStringLiteral("Evet"), other);
    m_ownRates->setObjectName(QStringLiteral("vergiozel"));
    of->addRow(QStringLiteral("Vergi/SGK Ayarları Bu Firmaya Özelmi (E/H)"), m_ownRates);
    m_passive = new QCheckBox(QStringLiteral("Evet"), other);
    m_passive->setObjectName(QStringLiteral("bostext2"));
    of->addRow(QStringLiteral("Firmayı Pasife Çek"), m_passive);
    // The five-point incentive's sector: manufacturing keeps five points from 2025.
    m_manufacturing = new QCheckBox(QStringLiteral("Evet"), other);
    m_manufacturing->setObjectName(QStringLiteral("imalat"));
    of->addRow(QStringLiteral("İmalat Sektörü (5510 İndirimi)"), m_manufacturing);
    m_branch = new QComboBox(other);
    m_branch->setObjectName(QStringLiteral("bostext1"));
    // The blank first entry lets the user clear the branch; picking it writes an empty text to
    // bostext1.
    m_branch->addItem(QString());
    m_branch->addItems(shell::branchList());
    auto* branchLabel = new QLabel(QStringLiteral("İşyerinin Çalışma ve Sos.Güvenlik Bakanlığı İşkolu"), other);
    of->addRow(branchLabel);
    of->addRow(m_branch);
    right->addWidget(other);
    right->addStretch(1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    // clicked, unlike toggled, isn't emitted by the setChecked calls in refresh, so the check
    // boxes report the user's clicks and not the refill.
    connect(m_ownRates, &QCheckBox::clicked, this, [this](bool on) {
        fieldEdited(QStringLiteral("vergiozel"), on ? QStringLiteral("E") : QStringLiteral("H"));
    });
    connect(m_manufacturing, &QCheckBox::clicked, this, [this](bool on) {
        fieldEdited(QStringLiteral("imalat"), on ? QStringLiteral("E") : QStringLiteral("H"));
    });
    // This field stores the words "Pasif" and "Aktif", not the E and H of the other two check
    // boxes.
    connect(m_passive, &QCheckBox::clicked, this, [this](bool on) {
        fieldEdited(QStringLiteral("bostext2"), on ? QStringLiteral("Pasif") : QStringLiteral("Aktif"));
    });
    // currentTextChanged also fires when refresh selects the stored branch, so the fill has to be
    // told apart from a choice by the user.
    connect(m_branch, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling)
            fieldEdited(QStringLiteral("bostext1"), t);
    });

    auto* buttons = new QHBoxLayout;
    auto* newB = namedButton(QStringLiteral("Yeni Firma Aç"), "yeniB", this);
    auto* save = namedButton(QStringLiteral("Sakla"), "JvXPButton1", this);
    auto* cancel = namedButton(QStringLiteral("Vazgeç"), "JvXPButton2", this);
    auto* del = namedButton(QStringLiteral("Firma Sil"), "JvXPButton4", this);
    auto* list = namedButton(QStringLiteral("Rapor"), "rapor", this);
    auto* close = namedButton(QStringLiteral("Kapat"), "JvXPButton3", this);
    for (QPushButton* b : {newB, save, cancel, del, list, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    m_status = new shell::PanelStatusBar(this);
    layout->addWidget(m_status);

    connect(newB, &QPushButton::clicked, this, &TgirisF::yeniBClick);
    connect(save, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(cancel, &QPushButton::clicked, this, &TgirisF::JvXPButton2Click);
    connect(del, &QPushButton::clicked, this, [this] { JvXPButton4Click(); });
    connect(list, &QPushButton::clicked, this, &TgirisF::raporClick);
    connect(close, &QPushButton::clicked, this, &TgirisF::JvXPButton3Click);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("yfirma")); });

    // A field another instance changed too is named as the window shows it.
    m_editor.setCaptions([this, parts, number = sgk->title(), branch = branchLabel->text()](const QString& field) {
        // Runs long after the constructor has returned, which is why the part list and the two
        // captions are captured by value. The branch label sits on a row of its own, not beside
        // its combo box, so its text is given directly.
        if (field == u"bostext1")
            return branch;
        // Each part's caption is put after the title of its group: sskILKODU becomes "SGK İşyeri
        // Sicil Numarası - İL KODU".
        for (const auto& [name, caption] : parts)
            if (name == field)
                return number + QStringLiteral(" - ") + QString(caption).replace(u'\n', u' ');
        // Finds the box through its object name, which equals the field name. With no caption to
        // be had, the field name itself is shown.
        const QString caption = EditedRecord::captionOf(findChild<QWidget*>(field));
        return caption.isEmpty() ? field : caption;
    });
    if (connections().isOpen(Conn::Genel))
        m_editor.loadFirst();
    refresh();
    resize(900, 560);
    // The text boxes named by the caption beside them: a longer text is refused by that name.
    for (auto it = m_textWidths.cbegin(); it != m_textWidths.cend(); ++it) {
        // The field name stands in when no form has a label for the box.
        QString caption = it.key()->objectName();
        // labelForField returns null for a form that doesn't hold the box, so searching all the
        // forms leaves the caption from the one that does.
        for (QFormLayout* form : findChildren<QFormLayout*>())
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(it.key())))
                caption = label->text();
        markTextEntry(it.key(), caption, it.value());
        m_checkedBoxes << it.key();
    }
    // Enter in any edit or box moves to the next control; the address keeps its line breaks.
    enterMovesOn(this);
}

// Makes a box bound to one field: the name serves as object name, as key in m_edits for refresh
// and as target of fieldEdited. The width is only noted here, because the caption beside the box
// doesn't exist yet; the end of the constructor marks the box with both.
QLineEdit* TgirisF::lineEdit(const QString& field, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(field);
    m_edits.insert(field, e);
    // A text longer than the field is refused by name when the box is left, never cut; the
    // caption is the one beside the box.
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { fieldEdited(field, t); });
    m_textWidths.insert(e, maxLength);
    return e;
}

// Takes its caption as an argument, since the parts in the grid have no form label to look up. The
// box is marked at once and its noted width removed, so the constructor's closing loop doesn't
// mark it a second time as plain text.
QLineEdit* TgirisF::digitsEdit(const QString& field, const QString& caption, int maxDigits, QWidget* parent)
{
    QLineEdit* e = lineEdit(field, maxDigits, parent);
    m_textWidths.remove(e);
    markDigitsEntry(e, caption, maxDigits);
    m_checkedBoxes << e;
    return e;
}

void TgirisF::fieldEdited(const QString& field, const QString& text)
{
    if (m_filling)
        return;
    m_editor.setField(field, text);
}

// Call it after each change of the editor's row or state; it also settles whether the code can be
// typed. Text in a box that never reached the record is overwritten.
void TgirisF::refresh()
{
    // Must be raised before the first box is filled: setting the address or the branch emits
    // change signals, and without the flag merely showing a company would write to its fields.
    m_filling = true;
    const shell::CompanyRow& r = m_editor.row();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(r.text(it.key()));
    m_address->setPlainText(r.text(QStringLiteral("adres")));
    showStoredText(m_branch, r.text(QStringLiteral("bostext1")));
    m_ownRates->setChecked(r.ownRates());
    m_passive->setChecked(r.passive());
    m_manufacturing->setChecked(r.text(QStringLiteral("imalat")) == QLatin1String("E"));
    // The code names the files of a stored company and stays as it is.
    m_code->setReadOnly(m_editor.state() != shell::CompanyEditor::State::Insert);
    m_filling = false;
}

// append comes before refresh because the Insert state is what makes the code box writable for the
// focus it then receives.
void TgirisF::yeniBClick()
{
    m_editor.append();
    refresh();
    m_code->setFocus();
}

// The two early returns skip refresh on purpose of keeping the refused text in its box for
// correction. Once save has been called, the boxes are refilled from the editor whatever the
// result.
shell::CompanyEditor::Result TgirisF::JvXPButton1Click()
{
    // A box holding a text it refuses stops the save before anything is asked or written.
    if (!checkedEntriesReadable(m_checkedBoxes))
        return shell::CompanyEditor::Result::Refused;
    // The address is a multi-line box that isn't in m_checkedBoxes, so its text gets its own test
    // against kAddressWidth, 120.
    if (const QString address = m_address->toPlainText(); !isFieldText(address, kAddressWidth)) {
        prompter().warning(fieldTextMessage(QStringLiteral("Adresi"), address, kAddressWidth));
        return shell::CompanyEditor::Result::Refused;
    }
    const auto r = m_editor.save(shell::mainWorkingYear());
    refresh();
    return r;
}

void TgirisF::JvXPButton2Click()
{
    m_editor.cancel();
    refresh();
}

void TgirisF::JvXPButton3Click() { close(); }

shell::CompanyEditor::Result TgirisF::JvXPButton4Click()
{
    const auto r = m_editor.remove();
    refresh();
    return r;
}

void TgirisF::raporClick()
{
    TgirisRF::openPicker(shell::CompanyPickerMode::Login);
}

// The record is started before the window is brought up: showEvent reloads only in Browse, so the
// new record with its code isn't replaced by a stored one.
void TgirisF::showNew(const QString& code)
{
    m_editor.append(code);
    refresh();
    shell::restoreAndCentre(this);
    m_code->setFocus();
}

// Editing begins only if the company could be loaded; otherwise the window still comes up, with
// whatever row the editor holds. markChanged is passed on to the editor as given.
void TgirisF::showCompany(int fid, bool markChanged)
{
    if (m_editor.load(fid))
        m_editor.edit(markChanged);
    refresh();
    shell::restoreAndCentre(this);
}

// Loads without starting an edit or bringing the window up; the boxes are refilled even when false
// is returned.
bool TgirisF::loadCompany(int fid)
{
    const bool ok = m_editor.load(fid);
    refresh();
    return ok;
}

void TgirisF::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and need no reload. A record being added or edited must not be replaced either.
    if (e->spontaneous() || m_editor.state() != shell::CompanyEditor::State::Browse || !connections().isOpen(Conn::Genel))
        return;
    // Reads the shown company again, as it may have changed while the window was hidden. If there
    // is none (fid 0 or less), or it can no longer be loaded, the first company takes its place.
    if (m_editor.row().fid <= 0 || !m_editor.load(m_editor.row().fid))
        m_editor.loadFirst();
    refresh();
}

void TgirisF::closeEvent(QCloseEvent* e)
{
    // A record being edited is asked about as a whole; a box left refused while browsing, alone.
    const bool browsing = m_editor.state() == shell::CompanyEditor::State::Browse;
    // While browsing, a hidden window closes without a question and a visible one only if its
    // refused boxes allow it. Otherwise confirmHide decides, and a false from it keeps the window
    // open.
    if (browsing ? isVisible() && !mayCloseWithRefusedBoxes(this) : !m_editor.confirmHide()) {
        e->ignore();
        return;
    }
    // Puts the boxes back in step with the editor's row, so no leftover text is there when the
    // window is shown again.
    refresh();
    e->accept();
}

// Works on a read-only code box too, because the filter sees the event before the box does.
// Returning true stops it there, so the double-click doesn't also select text.
bool TgirisF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonDblClick) {
        raporClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
