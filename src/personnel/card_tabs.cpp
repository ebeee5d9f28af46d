/*
 * Builds the detail tabs of the card as Qt forms over the CardFields the card passes in. Each
 * constructor hands over a table of columns with captions, editor kinds, choices and entry rules,
 * and holdForm places the form that comes back in the tab. Where a tab needs more, the helpers
 * find an editor again by its column and put headings, notes or buttons around it. The form
 * therefore has to be built first, and a column named in a later call has to stand in it.
 */
#include "personnel/card_tabs.h"

#include "common/checked_entry.h"

#include "common/widget_helpers.h"
#include "personnel/card_fields.h"
#include "personnel/card_photo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {

namespace {
using Kind = CardFields::Kind;

// The tab's one scrolling form, named for tests and relabelling.
QWidget* holdForm(QWidget* tab, QWidget* form, const char* name = nullptr)
{
    // A horizontal layout, so that a tab can add a photo column beside the form afterwards. The
    // form takes the stretch of 1 and with it the spare width.
    auto* v = new QHBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(form, 1);
    if (name)
        form->setObjectName(QString::fromLatin1(name));
    return form;
}
// The form layout a column's editor stands in.
QFormLayout* formOf(CardFields& fields, const char* column)
{
    QWidget* w = fields.widget(QString::fromLatin1(column));
    // Null when the column has no editor, or when the editor's parent is not laid out as a form.
    // Callers test for this before they insert rows.
    return w ? qobject_cast<QFormLayout*>(w->parentWidget()->layout()) : nullptr;
}

// The row of the form layout where a column's editor stands; -1 when it has none.
int rowOf(CardFields& fields, QFormLayout* layout, const char* column)
{
    int row = -1;
    QFormLayout::ItemRole role;
    layout->getWidgetPosition(fields.widget(QString::fromLatin1(column)), &row, &role);
    return row;
}

// A heading over the rows of a column's group, spanning the form.
void headingAbove(CardFields& fields, const char* column, const QString& text, const char* name)
{
    QFormLayout* layout = formOf(fields, column);
    if (!layout)
        return;
    auto* heading = new QLabel(text, layout->parentWidget());
    heading->setObjectName(QString::fromLatin1(name));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 6px;"));
    // Inserting at the editor's own row pushes that row and the ones below it down by one: an
    // editor in row 6 moves to row 7 and the heading takes row 6. Rows shift with each insertion,
    // so they are looked up by column at the moment of use and never kept.
    layout->insertRow(rowOf(fields, layout, column), heading);
}

// An explanatory note under a column's editor.
void noteBelow(CardFields& fields, const char* column, const QString& text, const char* name)
{
    QFormLayout* layout = formOf(fields, column);
    if (!layout)
        return;
    QLabel* note = noteLabel(text, layout->parentWidget());
    note->setObjectName(QString::fromLatin1(name));
    // One row past the editor, with an empty label, so the note lines up under the editor and not
    // under the caption. The row that followed the editor moves below the note.
    layout->insertRow(rowOf(fields, layout, column) + 1, QString(), note);
}

// Overtime multipliers are stored as numbers and shown with the decimal comma.
Choices multipliers(bool withEmpty)
{
    // With withEmpty the list gets one more entry ahead of the numbers, so that the field can be
    // left without a multiplier; otherwise it begins at 1.
    Choices c = withEmpty ? pairs({""}) : Choices{};
    // The first text of a choice keeps the point and the second is what the clerk reads: "1.5"
    // stays "1.5" in the data and appears as "1,5", while "2" is the same in both.
    for (const char* m : {"1", "1.5", "2", "2.5", "3", "3.5", "4"})
        c.append({QString::fromLatin1(m), QString::fromLatin1(m).replace(QLatin1Char('.'), QLatin1Char(','))});
    return c;
}

// The allowance boxes and the extra-wage and work-risk labels carry the names by which the
// working settings relabel them; an allowance box shows its own caption, where the new name shows.
void nameForRelabelling(CardFields& fields)
{
    struct Named { const char* column; const char* name; };
    for (const Named& n : {Named{"aile_yardimi", "DBCheckBox9"}, Named{"yemek_yardimi", "DBCheckBox5"},
                           Named{"yol_parasi", "DBCheckBox1"}, Named{"yakacak_parasi", "DBCheckBox3"}}) {
        // A column whose editor is no check box, or stands in no form, is skipped and the
        // remaining ones are still named.
        auto* box = fields.as<QCheckBox>(QString::fromLatin1(n.column));
        QFormLayout* layout = formOf(fields, n.column);
        if (!box || !layout)
            continue;
        if (auto* label = qobject_cast<QLabel*>(layout->labelForField(box))) {
            // The caption is copied before the label is emptied. This may run only once for a
            // form: a second run would copy the emptied label over the box's caption.
            box->setText(label->text());
            label->clear();
        }
        box->setObjectName(QString::fromLatin1(n.name));
    }
    // Here the row's label takes the name, not the editor, because these captions stay beside
    // their fields instead of moving into a box.
    for (const Named& n : {Named{"is_riski", "Label70"}, Named{"ilavenetucret", "Label79"},
                           Named{"ilevenetgunlukmu", "Label80"}}) {
        QFormLayout* layout = formOf(fields, n.column);
        // The null layout of a missing column and a row without a label both end as a null label,
        // which is passed over.
        if (QWidget* label = layout ? layout->labelForField(fields.widget(QString::fromLatin1(n.column))) : nullptr)
            label->setObjectName(QString::fromLatin1(n.name));
    }
}

} // namespace

QLabel* noteLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Without wrapping, a long sentence would ask for its full length on one line and widen the
    // whole form.
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    return l;
}

// The column names do not tell what is kept in them, so go by the captions: stajyer holds the
// worker's type, bosnot3 the tax exemption, and banka_subesi the profession's name, not a bank
// branch. A choice written with a bar pairs a short code with its caption, as E with "Brüt
// Ücret'ten"; changing a code changes the data, changing a caption only the display.
WageTab::WageTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    QWidget* form = holdForm(this, fields.form({
        {"aldigi_ucret_brut", "Brüt Ücreti", Kind::Money}, {"aldigi_ucret_net", "Net Ücreti", Kind::Money},
        {"ucret_bruttenmi", "Hesaplama Şekli", Kind::Combo,
         pairs({"E|Brüt Ücret'ten", "H|Net Ücret'ten", "B|Asgari Ücret'ten", "A|Net Ücret'ten (A)"})},
        {"gunluk_ucret", "Günlük Ücret", Kind::Real},
        {"gunluk_ucrettenmi", "Günlük Ücrettenmi (E/H)", Kind::Combo, pairs({"H", "E"})},
        {"tckimlik", "TC Kimlik No", Kind::Digits}, {"sskno", "SGK Sicil No"},
        {"emekli", "Emekli mi? (H/E)", Kind::Combo, pairs({"H", "E"})},
        {"SSKbelgeturu", "Belge Türü", Kind::Combo, documentTypeChoices()},
        {"SSKkanunno", "Kanun No", Kind::Combo, lawChoices()},
        {"tehlike_derecesi", "Tehlike Derecesi", Kind::Combo,
         pairs({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "99"})},
        {"bosnot3", "Vergi Muafiyeti", Kind::Combo,
         pairs({"H|Vergi Muafiyeti Yok", "E|Vergi Muafiyeti Var", "D|Vergi ve DV Muafiyeti Var",
                "Y|Asgari Ücret Muafiyeti Yok"})},
        {"sakatlik_derecesi", "Sakatlık Derecesi", Kind::Combo, pairs({"0", "1", "2", "3"})},
        {"stajyer", "Mavi/Beyaz Yakalı", Kind::Combo,
         pairs({"B|Mavi Yakalı", "M|Beyaz Yakalı", "S|Stajyer", "O|Sözleşmeli"})},
        {"bosnot1", "İşkur (SGK) Meslek Kodu"}, {"banka_subesi", "İşkur (SGK) Meslek Adı"}}, this),
        "ucretSgkSekmesi");
    noteBelow(fields, "tehlike_derecesi",
              QStringLiteral("* Tehlike Derecesi \"99\" seçilirse \"HUZUR HAKKI\" olarak SGK hesaplanmayacaktır."),
              "tehlikeNot");
    // The profession code has to stay in the table above, because its editor's parent is the
    // widget the button is put in.
    QWidget* code = fields.widget(QStringLiteral("bosnot1"));
    findProfession = namedButton(QStringLiteral("Meslek Kodunu Bul"), QStringLiteral("meslekBulBtn"), code->parentWidget());
    // The button is added to the form itself, so it scrolls with the fields. addRow appends, which
    // puts it after the last row, under the profession's name.
    if (auto* layout = qobject_cast<QFormLayout*>(code->parentWidget()->layout()))
        layout->addRow(QString(), findProfession);
    Q_UNUSED(form);
    // The photo stands beside the form, with its load button under it.
    auto* side = new QVBoxLayout;
    photo = new PhotoBox(QStringLiteral("fotoResim1"), this);
    photo->setFixedSize(150, 180); // a passport photo's shape
    loadPhoto = namedButton(QStringLiteral("Fotoğraf Yükle"), QStringLiteral("fotoYukleBtn"), this);
    side->addWidget(photo);
    side->addWidget(loadPhoto);
    side->addStretch();
    // The cast holds because holdForm gave this tab a QHBoxLayout; before that call layout() would
    // be null. The column lands to the right of the form and has no stretch, so it keeps its own
    // width.
    static_cast<QBoxLayout*>(layout())->addLayout(side);
}

// The order here matters in two places: the form comes before the headings, notes and names that
// look up its editors, and the object names are set before other code searches for them. The
// normal-day multiplier has to be one of the numbers, while the Sunday one also offers the empty
// entry. The hours list starts with "Standart" alone.
OtherPayTab::OtherPayTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    holdForm(this, fields.form({
        {"bostutar1", "Saat Ücreti", Kind::Money}, {"bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", Kind::Count, {}, countRule(31)},
        {"aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", Kind::Count, {}, countRule(12)},
        {"ilavenetucret", "İlave Ücret", Kind::Money},
        {"ilevenetgunlukmu", "İlave Ücret Günlük Ücrettenmi (E/H)", Kind::Combo, pairs({"H", "E"})},
        {"is_riski", "İş Riski Ücreti", Kind::Money},
        {"mesai_katsay_plan", "Normal Gün", Kind::Combo, multipliers(false)},
        {"mesai_katsay_pazar", "Pazar Günü", Kind::Combo, multipliers(true)},
        {"teror_magduru", "Terör Mağduru mu ?(H/E)", Kind::Combo, pairs({"H", "E"})},
        {"eski_hukumlu", "Eski Hükümlü mü? (H/E)", Kind::Combo, pairs({"H", "E"})},
        {"yol_parasi", "Yol Parası", Kind::Check}, {"yol_parasi_tutar", "Yol Parası Tutarı", Kind::Money},
        {"cocuk_yardimi", "Çocuk Yardımı", Kind::Check},
        {"yakacak_parasi", "Yakacak Parası", Kind::Check}, {"yakacak_parasi_tutar", "Yakacak Parası Tutarı", Kind::Money},
        {"egitim_yardimi", "Eğitim Yardımı", Kind::Check}, {"egitim_yardimi_tutar", "Eğitim Yardımı Tutarı", Kind::Money},
        {"yemek_yardimi", "Yemek Yardımı", Kind::Check}, {"yemek_yardimi_tutar", "Yemek Yardımı Tutarı", Kind::Money},
        {"aile_yardimi", "Aile Yardımı", Kind::Check}, {"aile_yardimi_tutar", "Aile Yardımı Tutarı", Kind::Money},
        {"izinlioldugugun", "Hafta Tatili 1. Günü", Kind::Combo,
         pairs({"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"})},
        {"izinlioldugugunyarim", "Hafta Tatili 2. Günü", Kind::Combo,
         pairs({"Yok", "Pazar Yarım", "Pazartesi Yarım", "Salı Yarım", "Çarşamba Yarım", "Perşembe Yarım",
                "Cuma Yarım", "Cumartesi Yarım", "Cumartesi Tam"})},
        {"izinlioldugugun2", "Çalışma Saatleri", Kind::Combo, pairs({"Standart"})},
        {"bosnot2", "Servis Güzergahı"}}, this));
    // A heading belongs to the column named here, not to a group: if another column is put at the
    // head of the overtime or allowance rows, the call has to name that one instead.
    headingAbove(fields, "mesai_katsay_plan", QStringLiteral("Fazla Mesai Çarpanı"), "mesaiCarpaniBaslik");
    headingAbove(fields, "yol_parasi", QStringLiteral("Ücrete ek olarak yapılan ödemeler"), "ekOdemelerBaslik");
    noteBelow(fields, "egitim_yardimi_tutar",
              QStringLiteral("Tutar Girilirse Sadece bu tutar dikkate alınır. 7 ile 18 yaş arası okuyan çocuk girilmesi "
                             "zorunludur."),
              "egitimNot");
    nameForRelabelling(fields);
    // The shift list is filled by the time-keeping subsystem under this name.
    fields.widget(QStringLiteral("izinlioldugugun2"))->setObjectName(QStringLiteral("JvDBComboBox20"));
    // The three buttons go under the last field and are made only when that field's form is found;
    // otherwise their pointers stay null. The tab connects none of them, so a click does nothing
    // until its owner does.
    if (QFormLayout* layout = formOf(fields, "bosnot2")) {
        payrollHistory = namedButton(QStringLiteral("Hesaplanmış Bordrolarına Bak"), QStringLiteral("bordrolarBtn"),
                                     layout->parentWidget());
        layout->addRow(QString(), payrollHistory);
        holdForOther = namedButton(QStringLiteral("Kaydı Başka Firmaya Eklemek İçin Panoya Kopyala"),
                                   QStringLiteral("JvXPButton33"), layout->parentWidget());
        addHeld = namedButton(QStringLiteral("Başka Firmadaki Panoya Kopyalanmış Kaydı Ekle"),
                              QStringLiteral("JvXPButton34"), layout->parentWidget());
        layout->addRow(QString(), holdForOther);
        layout->addRow(QString(), addHeld);
    }
}

// Similar column names mean different things here: diger is the pension tick, while diger_tutar is
// the fixed garnishment, and kullanici holds the pension account number. The two garnishments are
// kept apart, each with its own total debt: toplam_icra_1 for the fixed amount, toplam_icra_2 for
// the quarter of the net wage. The last incentive month is shown read-only, so it cannot be typed
// on this tab.
DeductionsTab::DeductionsTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    holdForm(this, fields.form({
        {"diger", "BES Kesintisi Yapılacak", Kind::Check}, {"bes_oran", "BES Oranı", Kind::Real, {}, unsignedRule(100)},
        {"bes_tutar", "BES Tutarı", Kind::Money}, {"kullanici", "BES Hesap No"},
        {"diger_tutar", "Sabit İcra/Nafaka Kesintisi", Kind::Money}, {"toplam_icra_1", "Toplam Borç", Kind::Money},
        {"bosint2", "Net Ücretin 1/4 oranında icra kesintisi yap.", Kind::Check},
        {"toplam_icra_2", "Toplam Borç (1/4)", Kind::Money}, {"aciklama", "İcra Dosya No"},
        {"tesvik_kanun", "Teşvik Kanun No", Kind::Combo, pairs({"Yok|Yok", "04447|04447 Sayılı Kanun"})},
        {"tesvik_basla_yilay", "Teşvik Başlama Yıl+Ay", Kind::Digits},
        {"tesvik_toplam_ay", "Teşvik Toplam Ay", Kind::Count, {}, countRule(480)},
        {"tesvik_bitis_yilay", "Teşvik Bitiş Yıl+Ay", Kind::ReadOnly}}, this));
    noteBelow(fields, "diger_tutar", QStringLiteral("Ücret ne olursa olsun sabit tutar kadar ücretten kesinti yapar."),
              "sabitKesintiNot");
    // The incentive of law 4447 under its question, with how the months are written.
    headingAbove(fields, "tesvik_kanun", QStringLiteral("Personel Teşvik Kanunundan Faydalanıyormu?"), "tesvikBaslik");
    // The start is one run of digits, year then two-digit month, so January needs its leading
    // zero: "202001", not "20201".
    noteBelow(fields, "tesvik_basla_yilay",
              QStringLiteral("Örnek: 2020 yılı için, Ocak ayı \"202001\", Aralık ayı \"202012\" olarak yazılacak"),
              "tesvikBaslaNot");
    noteBelow(fields, "tesvik_toplam_ay", QStringLiteral("Örnek: 12 ay ise \"12\", 18 ay ise \"18\" yazılacak"),
              "tesvikAyNot");
}

// cocuk1_adi is used for the previous employer's name, whatever the column is called, so it must
// not be treated as a child's entry. The previous year is held to a range with a lower end as
// well, unlike the plain counts.
ContactTab::ContactTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    holdForm(this, fields.form({
        {"ev_telefon", "Ev Telefonu", Kind::Digits}, {"cep_tel", "Cep Telefonu", Kind::Digits},
        {"adres_genel", "Adres"}, {"adres_ilce", "İlçe"}, {"adres_il", "İl"}, {"adres_postakodu", "Posta Kodu"},
        {"ogrenim", "Öğrenim Durumu", Kind::Combo,
         pairs({"Bilinmeyen", "Okur yazar değil", "İlkokul", "Ortaokul yada İ.Ö.O", "Lise veya dengi o.",
                "Yüksek o veya fakülte", "Yüksek lisans", "Doktora"})},
        {"ensonokuladi", "En Son Okulu"},
        {"oncekiisyeribrut", "Önceki İşyeri Kümülatif Vergi Matrahı", Kind::Money},
        {"oncekiisyeriyil", "Önceki İşyeri Yılı", Kind::Count, {}, rangeRule(1990, 2100)},
        {"bostutar3", "Önceki İşyeri AÜİ Kümüle", Kind::Money}, {"bostutar2", "Önceki İşyeri AÜİ Ay", Kind::Money},
        {"cocuk1_adi", "Önceki İşyeri Adı"},
        {"onceki_yillik_izin", "Programa Girilmemiş Ücretli İzin Toplamı", Kind::Count, {}, countRule(9999)}}, this));
}

// The identity number is read-only here because the wage tab has the editable field for the same
// column, which leaves one place to change it. The photo has no button under it; PhotoBox still
// asks for loading or removal by double click and menu.
IdentityTab::IdentityTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    holdForm(this, fields.form({
        {"tckimlik", "TC Kimlik No", Kind::ReadOnly}, {"vergino", "Vergi No", Kind::Digits},
        {"uyrugu", "Uyruğu"}, {"NUFil", "İl"}, {"NUFilce", "İlçe"}, {"NUFmahkoy", "Mahalle/Köy"},
        {"NUFcilt", "Cilt No"}, {"NUFailesira", "Aile Sıra No"}, {"NUFsirano", "Sıra No"}, {"NUFsayfano", "Sayfa No"},
        {"baba_adi", "Baba Adı"}, {"anne_adi", "Ana Adı"}, {"dogum_tarihi", "Doğum Tarihi", Kind::Date},
        {"dogum_yeri", "Doğum Yeri"},
        {"medeni_hali", "Medeni Hali", Kind::Combo, pairs({"Bekar", "Evli", "Dul", "Boşanmış", "Eşinden Ayrı"})},
        {"kangrubu", "Kan Grubu"}}, this));
    auto* side = new QVBoxLayout;
    photo = new PhotoBox(QStringLiteral("fotoResim2"), this);
    // PhotoBox sets only a minimum and an expanding policy, so without a fixed size it would grow
    // with the tab. The size matches the wage tab's box.
    photo->setFixedSize(150, 180);
    side->addWidget(photo);
    side->addStretch();
    static_cast<QBoxLayout*>(layout())->addLayout(side);
}

// The bank name is given as both value and caption, so the text the clerk sees is also the text of
// the column.
BankTab::BankTab(CardFields& fields, QWidget* parent) : QWidget(parent)
{
    Choices banks;
    for (const QString& b : bankNames())
        banks.append({b, b});
    holdForm(this, fields.form({{"banka_adi", "Banka Adı", Kind::TextCombo, banks}, {"banka_sube_kodu", "Şube"},
                                {"banka_hesap_no", "Hesap No / İBAN"}}, this));
    QFormLayout* layout = formOf(fields, "banka_hesap_no");
    // This box is made directly and not through CardFields, so it is bound to no column. It starts
    // unticked, and the account number is then free text.
    ibanOnly = new QCheckBox(QStringLiteral("Sadece İBAN girişi"), layout->parentWidget());
    ibanOnly->setObjectName(QStringLiteral("ibanCheck"));
    layout->addRow(QString(), ibanOnly);
    auto* account = fields.as<QLineEdit>(QStringLiteral("banka_hesap_no"));
    // toggled also fires when code changes the tick, so the rule follows the box either way.
    // Unticking lifts it again, for account numbers that are no IBAN. The tab is the connection's
    // context, so the handler ends with the tab, and the captured editor is a child inside it.
    connect(ibanOnly, &QCheckBox::toggled, this, [account](bool on) {
        // An IBAN: "TR", then 24 digits, blanks between them as the clerk likes. Every key is
        // kept; a letter or a digit too many or too few is refused by name.
        if (on)
            markPatternEntry(account, QStringLiteral("Hesap No / İBAN"), QStringLiteral("TR[0-9]{24}"),
                             QStringLiteral("İBAN: TR ve 24 rakam (TR00 0000 0000 0000 0000 0000 00)"));
        else
            unmarkPatternEntry(account);
    });
}

} // namespace velmora
