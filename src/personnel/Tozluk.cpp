#include "personnel/Tozluk.h"
#include "common/widget_helpers.h"

#include "common/combo_fill.h"
#include "common/database.h"
#include "common/list_search.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/TozlukraporF.h"
#include "personnel/incentive_dates.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list_grid.h"
#include "personnel/personnel_lists.h"
#include "personnel/typing.h"
#include "personnel/wage_derivation.h"
#include "personnel/workplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
const char* kMsgCikmadan = "Yaptığınız değişiklikleri kayıt etmeden çıkmak istiyormusunuz.\n\rDevam edilsinmi?";
const char* kMsgVazgec = "Yapılan işlemler iptal edilecek.\n\rDevam edilsinmi?";
const char* kMsgSil = "Bu kayıt silinecek.\n\rDevam edilsinmi?";
const QString kDateShown = QStringLiteral("dd.MM.yyyy");

Choices pairs(std::initializer_list<const char*> list) // "value|shown" or "value"
{
    Choices c;
    for (const char* s : list) {
        const QStringList p = QString::fromUtf8(s).split(QLatin1Char('|'));
        c.append({p.first(), p.value(1, p.first())});
    }
    return c;
}

// The list panel's columns: code, full name, hiring and exit date.
const QStringList kListPanelFields{QStringLiteral("pkod"), QStringLiteral("adsoyad"), QStringLiteral("giris_tarihi"),
                                   QStringLiteral("cikis_tarihi")};

// The combos of the definitions store the name itself as the value.
void namesAsValues(QComboBox* combo)
{
    for (int k = 0; k < combo->count(); ++k)
        combo->setItemData(k, combo->itemText(k));
}

bool isTurkishLetter(const QString& t)
{
    static const QString extra = QStringLiteral("ÇĞÖÜİŞçğöüış");
    if (t.size() != 1)
        return false;
    const QChar c = t.front();
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || extra.contains(c);
}
} // namespace

struct Tozluk::Field {
    const char* column;
    const char* caption;
    Kind kind = Kind::Text;
    Choices choices = {};
};

Tozluk::Tozluk(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), m_db(std::move(db)), m_loader(&workingMonthParams)
{
    setObjectName(QStringLiteral("ozluk"));
    setWindowTitle(QStringLiteral("Velmora - Sicil İşlemleri"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    m_pages->addWidget(buildCardPage());
    m_pages->addWidget(buildQuickPage());
    connect(m_pages, &QStackedWidget::currentChanged, this, &Tozluk::pageChanged);
    m_childDialog = new TcocukF(this);
    m_childDialog->setWindowFlag(Qt::Window);
    connect(m_childDialog, &TcocukF::saveRequested, this, [this] {
        ChildRow c = m_childDialog->child();
        c.perkod = m_row.pkod();
        if (ChildrenStore(m_db).saveChild(c) > 0) {
            m_childDialog->recordNumber = c.aileid;
            cocukhesaplaTEK();
        }
    });
    connect(m_childDialog, &TcocukF::recountRequested, this, &Tozluk::cocukhesaplaTEK);
    m_row = PersonRow{};
    fillEditors();
}

PersonnelSaver Tozluk::saver() const
{
    PersonnelSaver s(m_db, m_loader);
    return s;
}

SaveOptions Tozluk::options() const
{
    return SaveOptions{m_duplicateCheck->isChecked(), m_tcValidity->isChecked(), m_tcDuplicate->isChecked()};
}

// ---- layout ----

QWidget* Tozluk::buildCardPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("kartSayfasi"));
    auto* outer = new QVBoxLayout(page);
    auto* split = new QSplitter(page);
    outer->addWidget(split, 1);
    split->addWidget(buildListPanel());

    auto* card = new QWidget(split);
    auto* cardLayout = new QVBoxLayout(card);
    auto* head = new QWidget(card);
    auto* headForm = new QFormLayout(head);
    // Tight rows: the card has to fit an 800 pixel high screen.
    headForm->setVerticalSpacing(2);
    m_code = new QLineEdit(head);
    m_code->setObjectName(QStringLiteral("pkod"));
    m_code->setReadOnly(true);
    headForm->addRow(QStringLiteral("Kodu"), m_code);
    const QList<Field> headFields{
        {"adi", "Adı"}, {"soyadi", "Soyadı"}, {"kizlik_soyadi", "Önceki Soyadı"},
        {"cinsiyeti", "Cinsiyeti (E/K)", Kind::Combo, pairs({"E", "K"})},
        {"giris_tarihi", "Giriş Tarihi", Kind::Date}, {"cikis_tarihi", "Çıkış Tarihi", Kind::Date},
        {"istencikisnedeni", "Çıkış Nedeni", Kind::Combo, exitReasonChoices()},
        {"isyeri", "Çalıştığı İşyeri", Kind::Combo}, {"calistigi_bolum", "Çalıştığı Bölüm", Kind::Combo},
        {"gorevi", "Görevi", Kind::Combo}};
    for (const auto& f : headFields)
        headForm->addRow(QString::fromUtf8(f.caption), editorFor(f));
    connect(static_cast<QComboBox*>(m_editors.value(QStringLiteral("isyeri"))), &QComboBox::activated, this,
            &Tozluk::workplaceChosen);
    m_editors.value(QStringLiteral("istencikisnedeni"))->setObjectName(QStringLiteral("JvDBComboBox11"));
    cardLayout->addWidget(head);

    auto* headButtons = new QHBoxLayout;
    auto* clearExit = namedButton(QStringLiteral("Çıkış tarihi ve nedeni sil"), QStringLiteral("cikisSilBtn"), card);
    auto* newBtn = namedButton(QStringLiteral("Yeni Personel"), QStringLiteral("JvXPButton26"), card);
    auto* saveBtn = namedButton(QStringLiteral("Sakla"), QStringLiteral("JvXPButton27"), card);
    auto* closeBtn = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBtn"), card);
    for (auto* b : {clearExit, newBtn, saveBtn, closeBtn})
        headButtons->addWidget(b);
    headButtons->addStretch();
    cardLayout->addLayout(headButtons);
    connect(clearExit, &QPushButton::clicked, this, [this] {
        m_row.clear(QStringLiteral("cikis_tarihi"));
        m_row.clear(QStringLiteral("istencikisnedeni"));
        m_dirty = true;
        fillEditors();
    });
    connect(newBtn, &QPushButton::clicked, this, &Tozluk::JvXPButton26Click);
    connect(saveBtn, &QPushButton::clicked, this, [this] { JvXPButton27Click(); });
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::hide);

    m_tabs = new QTabWidget(card);
    m_tabs->setObjectName(QStringLiteral("detaySekmeleri"));
    m_tabs->addTab(buildTab({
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
        {"bosnot1", "İşkur (SGK) Meslek Kodu"}, {"banka_subesi", "İşkur (SGK) Meslek Adı"}}),
        QStringLiteral("Ücret ve SGK"));
    m_tabs->widget(0)->setObjectName(QStringLiteral("ucretSgkSekmesi"));
    {
        QWidget* code = m_editors.value(QStringLiteral("bosnot1"));
        auto* find = namedButton(QStringLiteral("Meslek Kodunu Bul"), QStringLiteral("meslekBulBtn"), code->parentWidget());
        if (auto* form = qobject_cast<QFormLayout*>(code->parentWidget()->layout()))
            form->addRow(QString(), find);
        connect(find, &QPushButton::clicked, this, &Tozluk::MeslekKodunuBul);
        code->installEventFilter(this); // a double click on the code finds it too
    }
    m_tabs->addTab(buildTab({
        {"bostutar1", "Saat Ücreti", Kind::Money}, {"bosint3", "Ayda çalıştığı gün (Kısmi İstihdam)", Kind::Digits},
        {"aldigi_ikramiye_say", "Yıllık İkramiye Sayısı", Kind::Digits},
        {"ilavenetucret", "İlave Ücret", Kind::Money},
        {"ilevenetgunlukmu", "İlave Ücret Günlük Ücrettenmi (E/H)", Kind::Combo, pairs({"H", "E"})},
        {"is_riski", "İş Riski Ücreti", Kind::Money},
        {"mesai_katsay_plan", "Normal Gün", Kind::Combo, pairs({"1", "1.5", "2", "2.5", "3", "3.5", "4"})},
        {"mesai_katsay_pazar", "Pazar Günü", Kind::Combo, pairs({"", "1", "1.5", "2", "2.5", "3", "3.5", "4"})},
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
        {"bosnot2", "Servis Güzergahı"}}),
        QStringLiteral("Diğer Ayar/Ücret"));
    m_editors.value(QStringLiteral("izinlioldugugun2"))->setObjectName(QStringLiteral("JvDBComboBox20"));
    m_tabs->addTab(buildTab({
        {"diger", "BES Kesintisi Yapılacak", Kind::Check}, {"bes_oran", "BES Oranı", Kind::Real},
        {"bes_tutar", "BES Tutarı", Kind::Money}, {"kullanici", "BES Hesap No"},
        {"diger_tutar", "Sabit İcra/Nafaka Kesintisi", Kind::Money}, {"toplam_icra_1", "Toplam Borç", Kind::Money},
        {"bosint2", "Net Ücretin 1/4 oranında icra kesintisi yap.", Kind::Check},
        {"toplam_icra_2", "Toplam Borç (1/4)", Kind::Money}, {"aciklama", "İcra Dosya No"},
        {"tesvik_kanun", "Teşvik Kanun No", Kind::Combo, pairs({"Yok|Yok", "04447|04447 Sayılı Kanun"})},
        {"tesvik_basla_yilay", "Teşvik Başlama Yıl+Ay", Kind::Digits},
        {"tesvik_toplam_ay", "Teşvik Toplam Ay", Kind::Digits},
        {"tesvik_bitis_yilay", "Teşvik Bitiş Yıl+Ay", Kind::ReadOnly}}),
        QStringLiteral("BES/İcra/Teşvik"));
    m_tabs->addTab(buildChildrenTab(), QStringLiteral("Eş ve Çocuk"));
    m_tabs->addTab(buildTab({
        {"ev_telefon", "Ev Telefonu", Kind::Digits}, {"cep_tel", "Cep Telefonu", Kind::Digits},
        {"adres_genel", "Adres"}, {"adres_ilce", "İlçe"}, {"adres_il", "İl"}, {"adres_postakodu", "Posta Kodu"},
        {"ogrenim", "Öğrenim Durumu", Kind::Combo,
         pairs({"Bilinmeyen", "Okur yazar değil", "İlkokul", "Ortaokul yada İ.Ö.O", "Lise veya dengi o.",
                "Yüksek o veya fakülte", "Yüksek lisans", "Doktora"})},
        {"ensonokuladi", "En Son Okulu"},
        {"oncekiisyeribrut", "Önceki İşyeri Kümülatif Vergi Matrahı", Kind::Money},
        {"oncekiisyeriyil", "Önceki İşyeri Yılı", Kind::Digits},
        {"bostutar3", "Önceki İşyeri AÜİ Kümüle", Kind::Money}, {"bostutar2", "Önceki İşyeri AÜİ Ay", Kind::Money},
        {"cocuk1_adi", "Önceki İşyeri Adı"},
        {"onceki_yillik_izin", "Programa Girilmemiş Ücretli İzin Toplamı", Kind::Digits}}),
        QStringLiteral("İletişim ve Geçmiş"));
    m_tabs->addTab(new QWidget(m_tabs), QStringLiteral("Rapor ve Yazdırma"));
    m_tabs->addTab(buildTab({
        {"tckimlik", "TC Kimlik No", Kind::ReadOnly}, {"vergino", "Vergi No", Kind::Digits},
        {"uyrugu", "Uyruğu"}, {"NUFil", "İl"}, {"NUFilce", "İlçe"}, {"NUFmahkoy", "Mahalle/Köy"},
        {"NUFcilt", "Cilt No"}, {"NUFailesira", "Aile Sıra No"}, {"NUFsirano", "Sıra No"}, {"NUFsayfano", "Sayfa No"},
        {"baba_adi", "Baba Adı"}, {"anne_adi", "Ana Adı"}, {"dogum_tarihi", "Doğum Tarihi", Kind::Date},
        {"dogum_yeri", "Doğum Yeri"},
        {"medeni_hali", "Medeni Hali", Kind::Combo, pairs({"Bekar", "Evli", "Dul", "Boşanmış", "Eşinden Ayrı"})},
        {"kangrubu", "Kan Grubu"}}),
        QStringLiteral("Nüfus Cüzdan"));
    m_tabs->addTab(buildTab({{"banka_adi", "Banka Adı"}, {"banka_sube_kodu", "Şube"},
                             {"banka_hesap_no", "Hesap No / İBAN"}}),
                   QStringLiteral("Banka"));
    m_tabs->addTab(new QWidget(m_tabs), QStringLiteral("Özlük Dosyası"));
    cardLayout->addWidget(m_tabs, 1);
    split->addWidget(card);
    split->setStretchFactor(1, 1);
    split->setSizes({440, 1000});

    // The bottom bar.
    auto* bar = new QHBoxLayout;
    const QList<QPair<QString, Move>> moves{{QStringLiteral("İlk Kayıt"), Move::First},
                                            {QStringLiteral("Önceki Kayıt"), Move::Previous},
                                            {QStringLiteral("Sonraki Kayıt"), Move::Next},
                                            {QStringLiteral("En Son Kayıt"), Move::Last}};
    const QStringList moveNames{QStringLiteral("ilkBtn"), QStringLiteral("oncekiBtn"), QStringLiteral("sonrakiBtn"),
                                QStringLiteral("sonBtn")};
    for (int k = 0; k < moves.size(); ++k) {
        auto* b = namedButton(moves[k].first, moveNames[k], page);
        const Move m = moves[k].second;
        connect(b, &QPushButton::clicked, this, [this, m] { move(m); });
        bar->addWidget(b);
    }
    auto* del = namedButton(QStringLiteral("Kaydı Sil"), QStringLiteral("silBtn"), page);
    auto* cancel = namedButton(QStringLiteral("Vazgeç"), QStringLiteral("vazgecBtn"), page);
    auto* quick = namedButton(QStringLiteral("Hızlı Giriş"), QStringLiteral("hizliGirisBtn"), page);
    connect(del, &QPushButton::clicked, this, [this] {
        if (m_row.pid() > 0 && prompter().yesNoCancel(QString::fromUtf8(kMsgSil)) == Answer::Yes)
            deleteCurrent();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (prompter().yesNoCancel(QString::fromUtf8(kMsgVazgec)) == Answer::Yes)
            cancelEdit();
    });
    connect(quick, &QPushButton::clicked, this, [this] { showPage(Page::QuickEntry); });
    for (auto* b : {del, cancel, quick})
        bar->addWidget(b);
    m_capitals = new QCheckBox(QStringLiteral("İlk Harfi Büyük Yap"), page);
    m_duplicateCheck = new QCheckBox(QStringLiteral("Mükerrer Kayıt Kontrol"), page);
    m_hideLeavers = new QCheckBox(QStringLiteral("İşten Çıkanları Gösterme"), page);
    m_tcValidity = new QCheckBox(QStringLiteral("TC Kimlik No Geçerlilik Kontrolü Yap"), page);
    m_tcDuplicate = new QCheckBox(QStringLiteral("TC Kimlik No Kaydı Kontrolü"), page);
    m_hideLeavers->setObjectName(QStringLiteral("CheckBox4"));
    m_capitals->setObjectName(QStringLiteral("buyukHarfCheck"));
    m_duplicateCheck->setObjectName(QStringLiteral("mukerrerCheck"));
    m_tcValidity->setObjectName(QStringLiteral("tcGecerlilikCheck"));
    m_tcDuplicate->setObjectName(QStringLiteral("tcKayitCheck"));
    // The option boxes get a row of their own: beside the buttons the card was wider than a
    // 1280 pixel screen.
    auto* boxes = new QHBoxLayout;
    for (auto* c : {m_capitals, m_duplicateCheck, m_hideLeavers, m_tcValidity, m_tcDuplicate}) {
        c->setChecked(c != m_tcDuplicate);
        boxes->addWidget(c);
    }
    boxes->addStretch();
    // The list window sets this box too; the card's own order follows it either way, the
    // list is rebuilt (and the list window's leaver boxes follow) only for a click here.
    connect(m_hideLeavers, &QCheckBox::toggled, this, &Tozluk::loadCardOrder);
    connect(m_hideLeavers, &QCheckBox::clicked, this, [this](bool on) {
        if (m_ozlukraporF)
            m_ozlukraporF->setLeaverFilter(on, false);
        sirala();
    });
    bar->addStretch();
    outer->addLayout(bar);
    outer->addLayout(boxes);
    return page;
}

QWidget* Tozluk::buildListPanel()
{
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(new QLabel(QStringLiteral("PERSONEL LİSTESİ"), panel));
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("araEdit"));
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("araBtn"), panel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    v->addLayout(searchRow);
    // The grid shows the shared personnel list once the list window is attached.
    m_list = new QTableView(panel);
    m_list->setObjectName(QStringLiteral("ozlukizle"));
    setupPersonnelListGrid(m_list);
    m_list->installEventFilter(this);
    v->addWidget(m_list, 1);
    m_bySurname = new QCheckBox(QStringLiteral("Soyadına Göre Sırala"), panel);
    m_byCode = new QCheckBox(QStringLiteral("Koduna Göre Sırala"), panel);
    m_bySurname->setObjectName(QStringLiteral("soyadaGoreCheck"));
    m_byCode->setObjectName(QStringLiteral("kodaGoreCheck"));
    v->addWidget(m_bySurname);
    v->addWidget(m_byCode);

    // The two order boxes exclude each other; the change one makes to the other runs nothing.
    const auto sortBox = [this](QCheckBox* self, QCheckBox* other, const char* message) {
        connect(self, &QCheckBox::clicked, this, [this, self, other, message](bool on) {
            if (on) {
                QSignalBlocker block(other);
                other->setChecked(false);
                prompter().info(QString::fromUtf8(message));
            }
            Q_UNUSED(self);
            sirala();
        });
    };
    sortBox(m_bySurname, m_byCode, "Kayıtlı personel listesi soyadına göre sıralanacaktır!");
    sortBox(m_byCode, m_bySurname, "Kayıtlı personel listesi koduna göre sıralanacaktır!");

    connect(find, &QPushButton::clicked, this, [this] {
        if (!m_ozlukraporF)
            return;
        PersonnelList& list = m_ozlukraporF->list();
        int row = list.currentRow();
        if (findNextByName(*list.model(), row, {list.column(QStringLiteral("adi")), list.column(QStringLiteral("soyadi"))},
                           m_search->text()))
            list.setCurrentRow(row);
    });
    connect(m_list, &QTableView::doubleClicked, this, [this] {
        if (m_ozlukraporF && m_ozlukraporF->list().currentRow() >= 0)
            showPerson(m_ozlukraporF->list().currentValue(QStringLiteral("pid")).toInt());
    });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tozluk::toggleListOrder);
    return panel;
}

QWidget* Tozluk::buildTab(const QList<Field>& fields)
{
    auto* scroll = new QScrollArea(this);
    auto* inner = new QWidget(scroll);
    auto* form = new QFormLayout(inner);
    for (const auto& f : fields)
        form->addRow(QString::fromUtf8(f.caption), editorFor(f));
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    return scroll;
}

QWidget* Tozluk::editorFor(const Field& f)
{
    const QString column = QString::fromLatin1(f.column);
    QWidget* w = nullptr;
    switch (f.kind) {
    case Kind::Combo: {
        auto* c = new QComboBox(this);
        for (const auto& [value, shown] : f.choices)
            c->addItem(shown, value);
        c->setCurrentIndex(-1);
        connect(c, &QComboBox::activated, this, [this, column] { editorChanged(column); });
        w = c;
        break;
    }
    case Kind::Check: {
        auto* c = new QCheckBox(this);
        connect(c, &QCheckBox::clicked, this, [this, column] { editorChanged(column); });
        w = c;
        break;
    }
    default: {
        auto* e = new QLineEdit(this);
        e->setReadOnly(f.kind == Kind::ReadOnly);
        if (f.kind == Kind::Date)
            e->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
        connect(e, &QLineEdit::textEdited, this, [this, e, column, kind = f.kind](const QString& typed) {
            if (kind == Kind::Text && m_capitals->isChecked()) {
                const QString capital = capitalizeWords(typed);
                if (capital != typed) {
                    const int pos = e->cursorPosition();
                    e->setText(capital);
                    e->setCursorPosition(pos);
                }
            }
            if (kind == Kind::Digits) {
                QString digits = typed;
                digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                if (digits != typed)
                    e->setText(digits);
            }
            editorChanged(column);
        });
        w = e;
        break;
    }
    }
    // A column may show on two tabs (the identity number); the first editor is the bound one.
    if (!m_editors.contains(column)) {
        w->setObjectName(column);
        bind(column, w, f.kind);
    } else {
        w->setObjectName(column + QStringLiteral("_2"));
        w->setEnabled(false);
    }
    if (column == pers::net)
        connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, &Tozluk::netExit);
    if (column == QLatin1String("tesvik_basla_yilay"))
        connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, &Tozluk::incentiveStartExit);
    if (column == QLatin1String("tesvik_toplam_ay"))
        connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, &Tozluk::incentiveEndRecompute);
    if (column == QLatin1String("tesvik_kanun"))
        connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, &Tozluk::incentiveLawExit);
    return w;
}

void Tozluk::bind(const QString& column, QWidget* editor, Kind kind)
{
    m_editors.insert(column, editor);
    m_kinds.insert(column, kind);
}

QWidget* Tozluk::buildChildrenTab()
{
    auto* tab = new QWidget(this);
    auto* v = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Eşinin Adı"), editorFor({"es_adi", "Eşinin Adı"}));
    form->addRow(QStringLiteral("Eşinin TC Kimlik"), editorFor({"cocuk2_adi", "Eşinin TC Kimlik", Kind::Digits}));
    form->addRow(QStringLiteral("Eşi Çalışıyormu"), editorFor({"escalisiyor", "Eşi Çalışıyormu", Kind::Combo, pairs({"H", "E", "A"})}));
    form->addRow(QStringLiteral("Toplam Çocuk"), editorFor({"cocuksayisi", "Toplam Çocuk", Kind::ReadOnly}));
    form->addRow(QStringLiteral("6 Yaş Çocuk"), editorFor({"cocuk3_adi", "6 Yaş Çocuk", Kind::ReadOnly}));
    form->addRow(QStringLiteral("Eğitim Yardımı Çocuk"), editorFor({"bosint1", "Eğitim Yardımı Çocuk", Kind::ReadOnly}));
    v->addLayout(form);
    m_children = new QTableWidget(0, 8, tab);
    m_children->setObjectName(QStringLiteral("cocukGrid"));
    m_children->setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("C"), QStringLiteral("D.Tarihi"),
                                           QStringLiteral("Ok"), QStringLiteral("E"), QStringLiteral("Ç"),
                                           QStringLiteral("Okul Türü"), QStringLiteral("Okul Adı")});
    m_children->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_children->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(m_children, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = namedButton(QStringLiteral("Çocuk Ekle"), QStringLiteral("cocukEkleBtn"), tab);
    auto* change = namedButton(QStringLiteral("Kaydı Değiştir"), QStringLiteral("cocukDegistirBtn"), tab);
    auto* remove = namedButton(QStringLiteral("Kaydı Sil"), QStringLiteral("cocukSilBtn"), tab);
    auto* count = namedButton(QStringLiteral("Hesapla"), QStringLiteral("cocukHesaplaBtn"), tab);
    for (auto* b : {add, change, remove, count})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_row.pid() <= 0) {
            prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
            return;
        }
        m_childDialog->yeni();
        m_childDialog->show();
    });
    connect(change, &QPushButton::clicked, this, [this] {
        if (m_row.pid() <= 0) {
            prompter().info(QString::fromUtf8(kMsgPersonelOnceKayit));
            return;
        }
        const auto kids = ChildrenStore(m_db).childrenOf(m_row.pkod());
        const int r = m_children->currentRow();
        if (kids.empty())
            return;
        m_childDialog->yeni();
        m_childDialog->fill(kids[r >= 0 && r < int(kids.size()) ? r : 0]);
        m_childDialog->show();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const auto kids = ChildrenStore(m_db).childrenOf(m_row.pkod());
        const int r = m_children->currentRow();
        if (!kids.empty()) {
            const ChildRow& c = kids[r >= 0 && r < int(kids.size()) ? r : 0];
            const QString nl = QStringLiteral("\n\r");
            if (prompter().yesNoCancel(QLatin1Char('"') + c.cocuk_adi + QStringLiteral("\" isimli çocuğun kaydı silinecektir!")
                                       + nl + QStringLiteral("Bu kayda tekrar ulaşmanız mümkün olmayacaktır") + nl
                                       + QStringLiteral("Devam edilsinmi?"))
                == Answer::Yes)
                ChildrenStore(m_db).deleteChild(c.aileid);
        }
        cocukhesaplaTEK();
    });
    connect(count, &QPushButton::clicked, this, &Tozluk::cocukhesaplaTEK);
    return tab;
}

QWidget* Tozluk::buildQuickPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("hizliGirisSayfasi"));
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* detail = namedButton(QStringLiteral("Detaylı Giriş"), QStringLiteral("detayliGirisBtn"), page);
    auto* code = namedButton(QStringLiteral("Kodu Değiştir"), QStringLiteral("koduDegistirBtn"), page);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapat2Btn"), page);
    for (auto* b : {detail, code, close})
        top->addWidget(b);
    top->addStretch();
    v->addLayout(top);
    m_quick = new QTableWidget(page);
    m_quick->setObjectName(QStringLiteral("hizligir"));
    m_quick->setAlternatingRowColors(true);
    m_quick->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(255,255,192); }"));
    v->addWidget(m_quick, 1);
    connect(detail, &QPushButton::clicked, this, [this] { showPage(Page::Card); });
    connect(code, &QPushButton::clicked, this, [this] {
        m_codeUnlocked = true; // the bulk state: the code column becomes editable
        loadQuickGrid();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_quick, &QTableWidget::cellChanged, this, [this](int r, int) {
        if (!m_loading && !m_quickDirty.contains(r))
            m_quickDirty << r;
    });
    connect(m_quick, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row)
            postQuickRow(previous);
        m_quickRow = row;
    });
    return page;
}

// ---- data ----

namespace {
const QStringList kQuickColumns{
    QStringLiteral("perno"), QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi"),
    QStringLiteral("giris_tarihi"), QStringLiteral("cikis_tarihi"), QStringLiteral("aldigi_ucret_brut"),
    QStringLiteral("aldigi_ucret_net"), QStringLiteral("ucret_bruttenmi"), QStringLiteral("bosnot3"),
    QStringLiteral("mesai_katsay_plan"), QStringLiteral("mesai_katsay_pazar"), QStringLiteral("emekli"),
    QStringLiteral("ilavenetucret"), QStringLiteral("cinsiyeti"), QStringLiteral("isyeri"),
    QStringLiteral("calistigi_bolum"), QStringLiteral("gorevi"), QStringLiteral("tehlike_derecesi"),
    QStringLiteral("tckimlik"), QStringLiteral("sskno"), QStringLiteral("SSKbelgeturu"), QStringLiteral("SSKkanunno"),
    QStringLiteral("tesvik_kanun"), QStringLiteral("dogum_tarihi"), QStringLiteral("dogum_yeri"),
    QStringLiteral("adres_genel"), QStringLiteral("adres_ilce"), QStringLiteral("adres_il"),
    QStringLiteral("ev_telefon"), QStringLiteral("cep_tel"), QStringLiteral("bosnot1"), QStringLiteral("banka_subesi")};
const QStringList kQuickCaptions{
    QStringLiteral("Per. No:"), QStringLiteral("Per.Kodu"), QStringLiteral("Adı"), QStringLiteral("Soyadı"),
    QStringLiteral("Giriş Tarihi"), QStringLiteral("Çıkış Tarihi"), QStringLiteral("Brüt Ücreti"),
    QStringLiteral("Net Ücreti"), QStringLiteral("Ücret Brüttenmi"), QStringLiteral("Vergi Muafmı"),
    QStringLiteral("Normal Mesai"), QStringLiteral("Pazar Mesai"), QStringLiteral("Emekli mi"),
    QStringLiteral("İlave Ücreti"), QStringLiteral("C"), QStringLiteral("İşyeri"), QStringLiteral("Çalıştığı Bölüm"),
    QStringLiteral("Görevi"), QStringLiteral("T.D."), QStringLiteral("TC Kimlik No"), QStringLiteral("SSK No:"),
    QStringLiteral("SSK Bel.Tür."), QStringLiteral("SSK Kanun"), QStringLiteral("Teşvik Kanun"),
    QStringLiteral("Doğum Tarihi"), QStringLiteral("Doğum Yeri"), QStringLiteral("Adres"), QStringLiteral("Adres İlçe"),
    QStringLiteral("Adres İl"), QStringLiteral("Ev Telefonu"), QStringLiteral("Cep telefonu"),
    QStringLiteral("Meslek Kodu"), QStringLiteral("İşkur Meslek Adı")};

bool isDateColumn(const QString& c) { return c == QLatin1String("giris_tarihi") || c == QLatin1String("cikis_tarihi") || c == QLatin1String("dogum_tarihi"); }
bool isMoneyColumn(const QString& c) { return c.startsWith(QLatin1String("aldigi_ucret")) || c == QLatin1String("ilavenetucret"); }

QString shown(const PersonRow& row, const QString& column)
{
    if (row.isEmpty(column))
        return {};
    if (isDateColumn(column))
        return row.date(column).toString(kDateShown);
    if (isMoneyColumn(column))
        return formatMoney(row.number(column));
    return row.text(column);
}

QVariant typedValue(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    if (isDateColumn(column)) {
        const QDate d = QDate::fromString(t, kDateShown);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (isMoneyColumn(column) || column.startsWith(QLatin1String("mesai_katsay"))) {
        try {
            return StrToMoney(column.startsWith(QLatin1String("mesai")) ? QString(t).replace(QLatin1Char('.'), QLatin1Char(',')) : t);
        } catch (const ConversionError&) {
            return QVariant();
        }
    }
    return t;
}
} // namespace

void Tozluk::loadQuickGrid()
{
    m_loading = true;
    m_quickDirty.clear();
    m_quick->clear();
    m_quick->setColumnCount(kQuickColumns.size());
    m_quick->setHorizontalHeaderLabels(kQuickCaptions);
    m_quick->setColumnHidden(0, true);
    m_quick->setRowCount(m_pids.size());
    for (int r = 0; r < m_pids.size(); ++r) {
        const PersonRow p = saver().load(m_pids[r]);
        for (int c = 0; c < kQuickColumns.size(); ++c) {
            auto* item = new QTableWidgetItem(shown(p, kQuickColumns[c]));
            item->setData(Qt::UserRole, p.pid());
            if (c == 1 && !m_codeUnlocked)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_quick->setItem(r, c, item);
        }
    }
    m_loading = false;
}

void Tozluk::postQuickRow(int gridRow)
{
    if (gridRow < 0 || !m_quickDirty.contains(gridRow))
        return;
    m_quickDirty.removeAll(gridRow);
    const int pid = m_quick->item(gridRow, 0)->data(Qt::UserRole).toInt();
    PersonRow p = saver().load(pid);
    for (int c = 1; c < kQuickColumns.size(); ++c)
        p.set(kQuickColumns[c], typedValue(kQuickColumns[c], m_quick->item(gridRow, c)->text()));
    saver().post(p, false);
}

void Tozluk::fillEditors()
{
    m_loading = true;
    m_code->setText(m_row.pkod());
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        const QString& column = it.key();
        const Kind kind = m_kinds.value(column);
        if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            int i = c->findData(m_row.text(column));
            if (i < 0 && !m_row.isEmpty(column) && kind == Kind::Combo)
                i = c->findData(QString::number(m_row.number(column)));
            c->setCurrentIndex(i);
        } else if (auto* b = qobject_cast<QCheckBox*>(it.value())) {
            b->setChecked(column == QLatin1String("bosint2") ? m_row.text(column) == QLatin1String("1")
                                                              : m_row.text(column) == QLatin1String("E"));
        } else if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            QString t;
            if (!m_row.isEmpty(column)) {
                if (kind == Kind::Date)
                    t = m_row.date(column).toString(kDateShown);
                else if (kind == Kind::Money)
                    t = formatMoney(m_row.number(column));
                else if (kind == Kind::Real)
                    t = formatNumber(m_row.number(column), QStringLiteral("0.#####"));
                else if (column == QLatin1String("tesvik_toplam_ay"))
                    t = QString::number(m_row.number(column));
                else
                    t = m_row.text(column);
            }
            e->setText(t);
        }
    }
    m_loading = false;
    reloadChildren();
}

void Tozluk::editorChanged(const QString& column)
{
    if (m_loading)
        return;
    QWidget* w = m_editors.value(column);
    const Kind kind = m_kinds.value(column);
    QVariant v;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        v = c->currentData();
        if (column.startsWith(QLatin1String("mesai_katsay")) || column == QLatin1String("sakatlik_derecesi"))
            v = v.toString().isEmpty() ? QVariant() : QVariant(v.toString().toDouble());
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        v = column == QLatin1String("bosint2") ? QVariant(b->isChecked() ? 1 : 2)
                                               : QVariant(b->isChecked() ? QStringLiteral("E") : QStringLiteral("H"));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            v = QVariant();
        else if (kind == Kind::Date)
            v = QDate::fromString(t, kDateShown);
        else if (kind == Kind::Money || kind == Kind::Real) {
            try {
                v = StrToMoney(t);
            } catch (const ConversionError&) {
                v = QVariant();
            }
        } else if (column == QLatin1String("tesvik_toplam_ay"))
            v = t.toDouble();
        else
            v = t;
    }
    m_row.set(column, v);
    m_dirty = true;
    // Choosing "Emekli mi" E with a plain document type moves it to the support premium.
    if (column == pers::emekli && m_row.text(column) == QLatin1String("E")
        && (m_row.text(pers::belgeTuru) == QLatin1String("01") || m_row.text(pers::belgeTuru) == QLatin1String("00"))) {
        m_row.set(pers::belgeTuru, QStringLiteral("02"));
        fillEditors();
    }
}

std::optional<QDate> Tozluk::hideLeaversBefore() const
{
    if (!m_hideLeavers->isChecked())
        return std::nullopt;
    return leaverCutoff(session().period());
}

void Tozluk::loadCardOrder()
{
    m_pids.clear();
    // The same selection as the shared list's, by code: one rule for who has left.
    const SqlText s = listOrderedSql(QStringLiteral("pkod"), false, hideLeaversBefore());
    QSqlQuery q = exec(m_db, s.sql, s.values);
    while (q.next())
        m_pids << q.value(QStringLiteral("pid")).toInt();
}

void Tozluk::showList(const QString& orderField, bool descending)
{
    if (m_ozlukraporF)
        m_ozlukraporF->list().showOrdered(orderField, descending, hideLeaversBefore());
}

void Tozluk::sirala()
{
    if (m_bySurname->isChecked())
        showList(QStringLiteral("soyadi"), false);
    else if (m_byCode->isChecked())
        showList(QStringLiteral("pkod"), false);
    else
        showList(QStringLiteral("adi"), false);
}

void Tozluk::toggleListOrder()
{
    // The card's own direction; the list window's order stays as it was. By surname or by
    // name whatever title was clicked.
    m_sortDirection = m_sortDirection == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    showList(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"),
             m_sortDirection == QLatin1String("DESC"));
}

void Tozluk::applyListColumns()
{
    if (!m_ozlukraporF)
        return;
    const PersonnelList& list = m_ozlukraporF->list();
    QHeaderView* header = m_list->horizontalHeader();
    for (int k = 0; k < list.model()->columnCount(); ++k)
        m_list->setColumnHidden(k, !kListPanelFields.contains(list.model()->record().fieldName(k)));
    // The full name stands right after the code.
    const int code = list.column(QStringLiteral("pkod"));
    const int name = list.column(QStringLiteral("adsoyad"));
    if (code >= 0 && name >= 0 && header->visualIndex(name) != header->visualIndex(code) + 1)
        header->moveSection(header->visualIndex(name), header->visualIndex(code) + 1);
    if (code >= 0 && name >= 0) {
        header->resizeSection(code, 70);
        header->resizeSection(name, 160);
    }
}

void Tozluk::listLetterTyped(const QString& letter)
{
    if (!m_ozlukraporF)
        return;
    PersonnelList& list = m_ozlukraporF->list();
    int row = list.currentRow();
    const QString field = m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi");
    if (findNextByInitial(*list.model(), row, list.column(field), letter))
        list.setCurrentRow(row);
}

void Tozluk::attach(TozlukraporF* ozlukraporF, TmeslekanaF* meslekanaF)
{
    m_meslekanaF = meslekanaF;
    if (ozlukraporF == m_ozlukraporF)
        return;
    m_ozlukraporF = ozlukraporF;
    if (!m_ozlukraporF)
        return;
    m_ozlukraporF->list().bind(m_list);
    connect(&m_ozlukraporF->list(), &PersonnelList::reloaded, this, &Tozluk::applyListColumns);
    applyListColumns();
}

void Tozluk::fillDefinitionCombos()
{
    auto* workplace = static_cast<QComboBox*>(m_editors.value(QStringLiteral("isyeri")));
    auto* department = static_cast<QComboBox*>(m_editors.value(QStringLiteral("calistigi_bolum")));
    auto* duty = static_cast<QComboBox*>(m_editors.value(QStringLiteral("gorevi")));
    fillWorkplaceCombo(workplace, m_db, false);
    fillDepartmentCombo(department, m_db, false);
    fillDutyCombo(duty, m_db, false);
    for (QComboBox* c : {workplace, department, duty})
        namesAsValues(c);
}

void Tozluk::workplaceChosen()
{
    // The workplace's SGK hazard class goes with it, unless the workplace has none.
    const QString hazard = WorkplaceStore(m_db).hazardClass(m_row.text(QStringLiteral("isyeri")));
    if (hazard.isEmpty())
        return;
    m_row.set(QStringLiteral("tehlike_derecesi"), hazard);
    m_dirty = true;
    fillEditors();
}

void Tozluk::MeslekKodunuBul()
{
    if (!m_meslekanaF)
        return;
    m_meslekanaF->openForCard(m_row.text(QStringLiteral("bosnot1")), [this](const QString& code, const QString& name) {
        if (m_row.pid() <= 0 && !m_new)
            return false;
        m_row.set(QStringLiteral("bosnot1"), code);
        m_row.set(QStringLiteral("banka_subesi"), name);
        m_dirty = true;
        fillEditors();
        return true;
    });
}

void Tozluk::showPage(Page page)
{
    m_pages->setCurrentIndex(page == Page::QuickEntry ? 1 : 0);
}

void Tozluk::setHideLeavers(bool hide)
{
    m_hideLeavers->setChecked(hide);
}

Tozluk::Page Tozluk::page() const
{
    return m_pages->currentIndex() == 1 ? Page::QuickEntry : Page::Card;
}

void Tozluk::pageChanged(int index)
{
    // Whoever switches the page (the card's buttons or the list window), the quick-entry
    // grid is loaded on the way in and its last changed row posted on the way out.
    const int from = m_shownPage;
    m_shownPage = index;
    if (from == index)
        return;
    if (index == 1) {
        loadQuickGrid();
        return;
    }
    postQuickRow(m_quickRow);
    loadCardOrder();
    sirala();
    if (m_row.pid() > 0)
        showPerson(m_row.pid());
}

bool Tozluk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editors.value(QStringLiteral("bosnot1")) && event->type() == QEvent::MouseButtonDblClick) {
        MeslekKodunuBul();
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && isTurkishLetter(key->text())) {
            listLetterTyped(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tozluk::prepare()
{
    fillDefinitionCombos();
    loadCardOrder();
    sirala();
    if (m_row.pid() <= 0 && !m_pids.isEmpty() && !isEditing())
        m_row = saver().load(m_pids.first());
    fillEditors();
}

bool Tozluk::confirmLeave()
{
    if (!isEditing())
        return true;
    if (prompter().yesNoCancel(QString::fromUtf8(kMsgCikmadan)) != Answer::Yes)
        return false;
    m_new = m_dirty = false;
    return true;
}

bool Tozluk::showPerson(int pid)
{
    if (!confirmLeave())
        return false;
    m_row = saver().load(pid);
    m_new = m_dirty = false;
    fillEditors();
    return true;
}

void Tozluk::move(Move where)
{
    if (m_pids.isEmpty())
        loadCardOrder();
    if (m_pids.isEmpty())
        return;
    int at = m_pids.indexOf(m_row.pid());
    switch (where) {
    case Move::First: at = 0; break;
    case Move::Previous: at = std::max(0, at - 1); break;
    case Move::Next: at = std::min<int>(m_pids.size() - 1, at + 1); break;
    case Move::Last: at = m_pids.size() - 1; break;
    }
    showPerson(m_pids[at]);
}

void Tozluk::JvXPButton26Click()
{
    m_suppliedCode = false;
    m_tabs->setCurrentIndex(0);
    if (!confirmLeave())
        return;
    m_row = saver().newRow(m_suppliedCode);
    m_new = true;
    m_dirty = false;
    fillEditors();
}

SaveResult Tozluk::JvXPButton27Click()
{
    const bool wasNew = m_new;
    const SaveResult r = saver().save(m_row, m_new, m_dirty, options());
    if (r == SaveResult::Saved) {
        m_new = m_dirty = false;
        loadCardOrder();
        sirala();
        Q_UNUSED(wasNew);
    }
    fillEditors(); // the rules may have changed values (document type, wages, number)
    return r;
}

bool Tozluk::deleteCurrent()
{
    const int pid = m_row.pid();
    if (pid <= 0 || !saver().remove(pid))
        return false;
    const int at = m_pids.indexOf(pid);
    loadCardOrder();
    sirala();
    m_new = m_dirty = false;
    m_row = m_pids.isEmpty() ? PersonRow{} : saver().load(m_pids[std::clamp<int>(at, 0, m_pids.size() - 1)]);
    fillEditors();
    return true;
}

void Tozluk::cancelEdit()
{
    const int pid = m_row.pid();
    m_new = m_dirty = false;
    m_row = pid > 0 ? saver().load(pid) : (m_pids.isEmpty() ? PersonRow{} : saver().load(m_pids.first()));
    fillEditors();
}

void Tozluk::reloadChildren()
{
    if (!m_children)
        return;
    const auto kids = m_row.pkod().isEmpty() || m_row.pid() <= 0 ? std::vector<ChildRow>{}
                                                                  : ChildrenStore(m_db).childrenOf(m_row.pkod());
    m_children->setRowCount(int(kids.size()));
    for (int r = 0; r < int(kids.size()); ++r) {
        const ChildRow& c = kids[r];
        const QStringList cells{c.cocuk_adi, c.cinsiyeti, c.dogumtarihi.toString(kDateShown), c.okuyormu,
                                c.evlimi, c.calisiyormu, c.okulturu, c.okul_adi};
        for (int k = 0; k < cells.size(); ++k)
            m_children->setItem(r, k, new QTableWidgetItem(cells[k]));
    }
}

void Tozluk::cocukhesaplaTEK()
{
    if (m_row.pid() <= 0)
        return;
    const WorkingPeriod month = session().period().isValid() ? session().period() : WorkingPeriod::fromDate(QDate::currentDate());
    const ChildCounts c = ChildrenStore(m_db).recountPerson(m_row.pkod(), month);
    m_row.set(QStringLiteral("cocuksayisi"), c.children > 0 ? QVariant(c.children) : QVariant());
    m_row.set(QStringLiteral("cocuk3_adi"), c.underSix > 0 ? QVariant(QString::number(c.underSix)) : QVariant());
    m_row.set(QStringLiteral("bosint1"), c.educationAid > 0 ? QVariant(c.educationAid) : QVariant());
    const bool dirty = m_dirty;
    fillEditors();
    m_dirty = dirty;
}

void Tozluk::netExit()
{
    if (!isEditing() || !m_loader)
        return;
    const auto params = m_loader();
    if (!params)
        return;
    const auto gross = netExitGross(m_row, *params);
    if (!gross)
        return;
    const QString question = wageLevelQuestion(wageLevel(*gross, *params));
    if (!question.isEmpty() && prompter().yesNoCancel(question) != Answer::Yes)
        return;
    m_row.set(pers::brut, *gross);
    fillEditors();
}

void Tozluk::incentiveStartExit()
{
    if (const auto refusal = checkIncentiveStart(m_row.text(QStringLiteral("tesvik_basla_yilay")))) {
        prompter().info(*refusal);
        m_row.clear(QStringLiteral("tesvik_basla_yilay"));
        m_dirty = true;
    }
    incentiveEndRecompute();
}

void Tozluk::incentiveEndRecompute()
{
    const QString end = incentiveEndMonth(m_row.text(QStringLiteral("tesvik_basla_yilay")),
                                          m_row.number(QStringLiteral("tesvik_toplam_ay")));
    if (end != m_row.text(QStringLiteral("tesvik_bitis_yilay"))) {
        m_row.set(QStringLiteral("tesvik_bitis_yilay"), end.isEmpty() ? QVariant() : QVariant(end));
        m_dirty = true;
    }
    fillEditors();
}

void Tozluk::incentiveLawExit()
{
    if (!incentiveLawAllowed(m_row.text(QStringLiteral("tesvik_kanun")), m_row.date(QStringLiteral("giris_tarihi")))) {
        prompter().info(QString::fromUtf8(kMsgTesvik2018));
        m_row.clear(QStringLiteral("tesvik_kanun"));
        fillEditors();
    }
}

// ---- the child dialog ----

TcocukF::TcocukF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cocukF"));
    setWindowTitle(QStringLiteral("Velmora - Çocuklar"));
    auto* form = new QFormLayout(this);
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
    for (const char* n : {"cocuk_adi", "okul_adi", "dogumyeri"}) {
        auto* e = static_cast<QLineEdit*>(m_edits.value(QString::fromLatin1(n)));
        connect(e, &QLineEdit::textEdited, this, [e, capitals](const QString& t) {
            if (capitals->isChecked() && capitalizeWords(t) != t) {
                const int pos = e->cursorPosition();
                e->setText(capitalizeWords(t));
                e->setCursorPosition(pos);
            }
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
    connect(yeniBtn, &QPushButton::clicked, this, &TcocukF::yeni);
    connect(saveBtn, &QPushButton::clicked, this, &TcocukF::saveRequested);
    connect(countBtn, &QPushButton::clicked, this, &TcocukF::recountRequested);
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::hide);
    yeni();
}

void TcocukF::yeni()
{
    ChildRow blank;
    blank.dogumtarihi = QDate::currentDate().addDays(-365);
    fill(blank);
    recordNumber = 0;
}

void TcocukF::fill(const ChildRow& c)
{
    const auto set = [this](const char* n, const QString& v) {
        QWidget* w = m_edits.value(QString::fromLatin1(n));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v);
        else if (auto* b = qobject_cast<QComboBox*>(w))
            b->setCurrentIndex(b->findText(v));
    };
    set("cocuk_adi", c.cocuk_adi);
    set("dogumtarihi", c.dogumtarihi.toString(kDateShown));
    set("cinsiyeti", c.cinsiyeti);
    set("okuyormu", c.okuyormu);
    set("evlimi", c.evlimi);
    set("calisiyormu", c.calisiyormu);
    set("okul_adi", c.okul_adi);
    set("okulturu", c.okulturu);
    set("tckimlikno", c.tckimlikno);
    set("uyrugu", c.uyrugu);
    set("dogumyeri", c.dogumyeri);
    recordNumber = c.aileid;
}

ChildRow TcocukF::child() const
{
    const auto get = [this](const char* n) {
        QWidget* w = m_edits.value(QString::fromLatin1(n));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text().trimmed();
        return static_cast<QComboBox*>(w)->currentText();
    };
    ChildRow c;
    c.aileid = recordNumber;
    c.cocuk_adi = get("cocuk_adi");
    c.dogumtarihi = QDate::fromString(get("dogumtarihi"), kDateShown);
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
