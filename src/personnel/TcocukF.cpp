/*
 * Edits one child of a person in a form, without writing anything itself. The constructor files
 * each control under its field name in m_edits, and fill() and child() use the same names to move
 * a ChildRow in and out. Saving and recounting are left to the owner through signals: on
 * saveRequested() it can take the row with child(). recordNumber travels along as the row's
 * aileid, with 0 standing for a new child.
 */
#include "personnel/TcocukF.h"

#include "common/checked_entry.h"
#include "common/date_text.h"
#include "common/enter_moves.h"
#include "common/stored_choice.h"
#include "common/widget_helpers.h"
#include "personnel/personnel_lists.h"
#include "personnel/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace velmora {

TcocukF::TcocukF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cocukF"));
    setWindowTitle(QStringLiteral("Velmora - Çocuklar"));
    auto* form = new QFormLayout(this);
    // Both helpers file the control under its object name, so a field needs the same name here, in
    // fill() and in child().
    const auto edit = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        m_edits.insert(e->objectName(), e);
        form->addRow(QString::fromUtf8(caption), e);
    };
    const auto combo = [&](const char* name, const char* caption, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        m_edits.insert(c->objectName(), c);
        form->addRow(QString::fromUtf8(caption), c);
    };
    edit("cocuk_adi", "Çocuğun Adı");
    edit("dogumtarihi", "Doğum Tarihi");
    combo("cinsiyeti", "Cinsiyeti", {QStringLiteral("K"), QStringLiteral("E")});
    combo("okuyormu", "Okuyormu", {QStringLiteral("E"), QStringLiteral("H")});
    combo("evlimi", "Evli mi", {QStringLiteral("H"), QStringLiteral("E")});
    combo("calisiyormu", "Çalışıyormu", {QStringLiteral("H"), QStringLiteral("E")});
    edit("okul_adi", "Okul adı");
    combo("okulturu", "Okul türü", schoolTypes());
    edit("tckimlikno", "TC Kimlik No");
    edit("uyrugu", "Uyruğu");
    edit("dogumyeri", "Doğum Yeri");
    auto* capitals = new QCheckBox(QStringLiteral("Girilen kelimelerin ilk harfini otomatik olarak büyük Yap "), this);
    capitals->setChecked(true);
    form->addRow(capitals);
    // The cast is unchecked: these names must belong to controls made by edit(), not by combo().
    for (const char* n : {"cocuk_adi", "okul_adi", "dogumyeri"}) {
        auto* e = static_cast<QLineEdit*>(m_edits.value(QString::fromLatin1(n)));
        // textEdited fires for typing only, so names put in by fill() keep their stored capitals.
        // The check box is read at each change and can be switched at will.
        connect(e, &QLineEdit::textEdited, this, [e, capitals](const QString& t) {
            if (capitals->isChecked())
                rewriteTyped(e, capitalizeWords(t));
        });
    }
    auto* buttons = new QHBoxLayout;
    auto* yeniBtn = namedButton(QStringLiteral("Yeni"), QStringLiteral("yeniBtn"), this);
    auto* saveBtn = namedButton(QStringLiteral("Sakla"), QStringLiteral("saklaBtn"), this);
    auto* countBtn = namedButton(QStringLiteral("Hesapla"), QStringLiteral("hesaplaBtn"), this);
    auto* closeBtn = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBtn"), this);
    for (auto* b : {yeniBtn, saveBtn, countBtn, closeBtn})
        buttons->addWidget(b);
    form->addRow(buttons);
    connect(yeniBtn, &QPushButton::clicked, this, &TcocukF::startNew);
    auto* birth = static_cast<QLineEdit*>(m_edits.value(QStringLiteral("dogumtarihi")));
    markDateEntry(birth, QStringLiteral("Doğum Tarihi"));
    // A birth date that cannot be read is refused with its message; nothing is written.
    connect(saveBtn, &QPushButton::clicked, this, [this, birth] {
        // Only the birth date is checked here; the other fields go to the owner as they stand.
        if (dateEntriesReadable({birth}))
            emit saveRequested();
    });
    // Passed on without a check, since the recount request carries no data from the form.
    connect(countBtn, &QPushButton::clicked, this, &TcocukF::recountRequested);
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
    // Must follow the creation of the controls: fill() quietly skips a name it does not find, so
    // an earlier call would leave the form unfilled.
    startNew();
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

void TcocukF::startNew()
{
    ChildRow blank;
    // A new child is proposed as 365 days old. When a 29 February lies between, that is one day
    // later than today's date a year ago.
    blank.dogumtarihi = QDate::currentDate().addDays(-365);
    fill(blank);
    // Set after fill(), which also assigns recordNumber; a new child must carry no existing
    // record's number.
    recordNumber = 0;
}

void TcocukF::fill(const ChildRow& c)
{
    // Finds out the kind of control at run time, so one call serves edits and boxes alike.
    const auto set = [this](const char* n, const QString& v) {
        QWidget* w = m_edits.value(QString::fromLatin1(n));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v);
        else if (auto* b = qobject_cast<QComboBox*>(w))
            showStoredText(b, v);
    };
    set("cocuk_adi", c.cocuk_adi);
    set("dogumtarihi", dateShown(c.dogumtarihi));
    set("cinsiyeti", c.cinsiyeti);
    set("okuyormu", c.okuyormu);
    set("evlimi", c.evlimi);
    set("calisiyormu", c.calisiyormu);
    set("okul_adi", c.okul_adi);
    set("okulturu", c.okulturu);
    set("tckimlikno", c.tckimlikno);
    set("uyrugu", c.uyrugu);
    set("dogumyeri", c.dogumyeri);
    // Keeps the record's identity outside the visible controls, for child() to return.
    recordNumber = c.aileid;
}

ChildRow TcocukF::child() const
{
    // Typed text loses its outer spaces, while a box gives its item unchanged. Every name asked
    // for must have been created in the constructor, as the last cast does not check.
    const auto get = [this](const char* n) {
        QWidget* w = m_edits.value(QString::fromLatin1(n));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text().trimmed();
        return static_cast<QComboBox*>(w)->currentText();
    };
    ChildRow c;
    c.aileid = recordNumber;
    c.cocuk_adi = get("cocuk_adi");
    // A text that is no date gives a null QDate. The save button refuses such a text beforehand,
    // but a direct caller of child() has to expect it.
    c.dogumtarihi = dateOf(get("dogumtarihi")).value_or(QDate());
    c.cinsiyeti = get("cinsiyeti");
    c.okuyormu = get("okuyormu");
    c.evlimi = get("evlimi");
    c.calisiyormu = get("calisiyormu");
    c.okul_adi = get("okul_adi");
    c.okulturu = get("okulturu");
    c.tckimlikno = get("tckimlikno");
    c.uyrugu = get("uyrugu");
    c.dogumyeri = get("dogumyeri");
    return c;
}

} // namespace velmora
