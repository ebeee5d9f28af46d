/*
 * Builds the personnel card's two fixed strips of widgets: the head with the person's code, main
 * fields and buttons, and the bar with the record moves and option boxes. Both constructors only
 * create, name and lay out; no click is connected here, and the widgets are reached through the
 * public pointers. The head's field boxes come from CardFields, which binds them to columns of the
 * person row, while the code boxes and buttons are made directly and stay outside that binding.
 */
#include "personnel/card_head.h"

#include "common/widget_helpers.h"
#include "personnel/card_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

// The editors made here are children of this widget, but `fields` keeps plain pointers to them, so
// it must not fill or read them once the head is gone.
CardHead::CardHead(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    using Kind = CardFields::Kind;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    // Tight rows: the card has to fit an 800 pixel high screen.
    form->setVerticalSpacing(2);
    // This box is not made through CardFields, so fill() never writes it and read() never returns
    // it; the code has to be set through this pointer.
    code = new QLineEdit(this);
    code->setObjectName(QStringLiteral("pkod"));
    code->setReadOnly(true);
    // The hidden code edit and "Düzelt": a new person's automatic code may be typed over.
    codeEdit = new QLineEdit(this);
    codeEdit->setObjectName(QStringLiteral("kodEdit"));
    // A child hidden explicitly stays hidden when its parent is shown, so the edit and its button
    // appear only after their own show().
    codeEdit->hide();
    // CardFields::editor() does this for its own boxes; this one is made by hand and needs the
    // call itself.
    enterMovesOn(codeEdit);
    fixCode = namedButton(QStringLiteral("Düzelt"), QStringLiteral("duzeltBtn"), this);
    fixCode->hide();
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code);
    codeRow->addWidget(codeEdit);
    codeRow->addWidget(fixCode);
    // The import and the copy stand beside the code: the button row below is full.
    fromExcel = namedButton(QStringLiteral("Excelden Al"), QStringLiteral("excelBtn"), this);
    copyRecord = namedButton(QStringLiteral("Kaydı Kopyala"), QStringLiteral("JvXPButton30"), this);
    for (QPushButton* b : {fromExcel, copyRecord}) {
        b->setFixedHeight(code->sizeHint().height()); // no taller than the code row
        codeRow->addWidget(b);
    }
    form->addRow(QStringLiteral("Kodu"), codeRow);
    // A field without a kind is plain Text. An entry of pairs() without a bar serves as value and
    // shown text alike, so "E" is stored and shown as "E". The three last combos name no choices
    // and start with an empty list.
    const QList<CardFields::Field> headFields{
        {"adi", "Adı"}, {"soyadi", "Soyadı"}, {"kizlik_soyadi", "Önceki Soyadı"},
        {"cinsiyeti", "Cinsiyeti (E/K)", Kind::Combo, pairs({"E", "K"})},
        {"giris_tarihi", "Giriş Tarihi", Kind::Date}, {"cikis_tarihi", "Çıkış Tarihi", Kind::Date},
        {"istencikisnedeni", "Çıkış Nedeni", Kind::Combo, exitReasonChoices()},
        {"isyeri", "Çalıştığı İşyeri", Kind::Combo}, {"calistigi_bolum", "Çalıştığı Bölüm", Kind::Combo},
        {"gorevi", "Görevi", Kind::Combo}};
    // The first editor asked for a column is the bound one. Had another form asked for one of
    // these columns earlier, the box here would be the disabled "_2" copy.
    for (const auto& f : headFields)
        form->addRow(QString::fromUtf8(f.caption), fields.editor(f, this));
    // Only the object name changes; CardFields still finds the box by its column. widget() returns
    // null for a column without an editor, so this line depends on the field staying in the list
    // above.
    fields.widget(QStringLiteral("istencikisnedeni"))->setObjectName(QStringLiteral("JvDBComboBox11"));
    v->addLayout(form);

    auto* buttons = new QHBoxLayout;
    clearExit = namedButton(QStringLiteral("Çıkış tarihi ve nedeni sil"), QStringLiteral("cikisSilBtn"), this);
    newPerson = namedButton(QStringLiteral("Yeni Personel"), QStringLiteral("JvXPButton26"), this);
    save = namedButton(QStringLiteral("Sakla"), QStringLiteral("JvXPButton27"), this);
    close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBtn"), this);
    help = namedButton(QStringLiteral("Yardım"), QStringLiteral("yardimBtn"), this);
    // The SGK services of the person stand with the card's own buttons: the bottom rows are
    // as wide as a 1280 pixel screen allows.
    sgk = namedButton(QStringLiteral("SGK'ya Giriş Çıkışını Gönder"), QStringLiteral("sgkGirisCikisBtn"), this);
    workplaceSgk = namedButton(QStringLiteral("İşyeri SGK'ya Giriş/Çıkış Gönder"), QStringLiteral("isyeriSgkBtn"), this);
    for (auto* b : {clearExit, newPerson, save, close, help, sgk, workplaceSgk})
        buttons->addWidget(b);
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    buttons->addStretch();
    v->addLayout(buttons);
}

CardBar::CardBar(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    first = namedButton(QStringLiteral("İlk Kayıt"), QStringLiteral("ilkBtn"), this);
    previous = namedButton(QStringLiteral("Önceki Kayıt"), QStringLiteral("oncekiBtn"), this);
    next = namedButton(QStringLiteral("Sonraki Kayıt"), QStringLiteral("sonrakiBtn"), this);
    last = namedButton(QStringLiteral("En Son Kayıt"), QStringLiteral("sonBtn"), this);
    remove = namedButton(QStringLiteral("Kaydı Sil"), QStringLiteral("silBtn"), this);
    cancel = namedButton(QStringLiteral("Vazgeç"), QStringLiteral("vazgecBtn"), this);
    quickEntry = namedButton(QStringLiteral("Hızlı Giriş"), QStringLiteral("hizliGirisBtn"), this);
    report = namedButton(QStringLiteral("Personel Raporu"), QStringLiteral("personelRaporuBtn"), this);
    for (auto* b : {first, previous, next, last, remove, cancel, quickEntry, report})
        bar->addWidget(b);
    bar->addStretch();
    v->addLayout(bar);

    capitals = new QCheckBox(QStringLiteral("İlk Harfi Büyük Yap"), this);
    duplicateCheck = new QCheckBox(QStringLiteral("Mükerrer Kayıt Kontrol"), this);
    hideLeavers = new QCheckBox(QStringLiteral("İşten Çıkanları Gösterme"), this);
    tcValidity = new QCheckBox(QStringLiteral("TC Kimlik No Geçerlilik Kontrolü Yap"), this);
    tcDuplicate = new QCheckBox(QStringLiteral("TC Kimlik No Kaydı Kontrolü"), this);
    hideLeavers->setObjectName(QStringLiteral("CheckBox4"));
    capitals->setObjectName(QStringLiteral("buyukHarfCheck"));
    duplicateCheck->setObjectName(QStringLiteral("mukerrerCheck"));
    tcValidity->setObjectName(QStringLiteral("tcGecerlilikCheck"));
    tcDuplicate->setObjectName(QStringLiteral("tcKayitCheck"));
    // The option boxes get a row of their own: beside the buttons the card was wider than a
    // 1280 pixel screen.
    auto* boxes = new QHBoxLayout;
    for (auto* c : {capitals, duplicateCheck, hideLeavers, tcValidity, tcDuplicate}) {
        // Each box starts ticked except tcDuplicate: for `capitals` the comparison is true, for
        // `tcDuplicate` false. setChecked() emits toggled() but not clicked(), and nothing is
        // connected yet, so the starting states trigger no handler.
        c->setChecked(c != tcDuplicate);
        boxes->addWidget(c);
    }
    boxes->addStretch();
    v->addLayout(boxes);
}

} // namespace velmora
