#include "shell/relabel.h"

#include "shell/settings_file.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <memory>

namespace velmora::shell {

namespace {
enum Allowance { Family, Meal, Travel, Fuel, WorkRisk };

const char* const kMunicipal[] = {"A.H.Z", "İaş.Tut.", "Serv.Tut.", "B.S.Y.Z", "Lojman"};
const char* const kStandard[] = {"Aile Yardımı", "Yemek Yardımı", "Yol Parası", "Yakacak Parası", "İş Riski"};

struct AllowanceTarget {
    const char* key;
    Allowance item;
};
// Every caption that shows an allowance name.
constexpr AllowanceTarget kAllowanceTargets[] = {
    {"genelbilf.Label37", Family}, {"genelbilf.Label100", Meal}, {"genelbilf.Label70", Travel},
    {"genelbilf.Label71", Fuel}, {"genelbilf.Label84", WorkRisk},
    {"ozluk.DBCheckBox9", Family}, {"ozluk.DBCheckBox5", Meal}, {"ozluk.DBCheckBox1", Travel},
    {"ozluk.DBCheckBox3", Fuel}, {"ozluk.Label70", WorkRisk},
    {"BordroFor.hizligir:aile_yardimi", Family}, {"BordroFor.hizligir:bos_tutar3", Meal},
    {"BordroFor.hizligir:yol_parasi", Travel}, {"BordroFor.hizligir:yakacak_parasi", Fuel},
    {"BordroFor.hizligir:is_riski", WorkRisk},
    {"BordroFor.bordroTable:aile_yardimi", Family}, {"BordroFor.bordroTable:bos_tutar3", Meal},
    {"BordroFor.bordroTable:yol_parasi", Travel}, {"BordroFor.bordroTable:yakacak_parasi", Fuel},
    {"BordroFor.bordroTable:is_riski", WorkRisk},
};

// The captions of the payroll print templates that show an allowance name ("<template>:<object>"
// of the shipped templates): prefix + name + suffix under the municipal names; the standard
// names give the key up, so the template prints its own caption again.
struct TemplateTarget {
    const char* key;
    Allowance item;
    const char* prefix;
    const char* suffix;
};
constexpr TemplateTarget kAllowanceTemplateTargets[] = {
    {"BordroFor.frReport28:S54", Family, "", ""}, {"BordroFor.frReport28:S66", Meal, "", ""},
    {"BordroFor.frReport28:S56", Travel, "", ""}, {"BordroFor.frReport28:S58", Fuel, "", ""},
    {"BordroFor.frReport28:S52", WorkRisk, "", ""},
    {"BordroFor.frReport29:S53", Family, "", ""}, {"BordroFor.frReport29:S65", Meal, "", ""},
    {"BordroFor.frReport29:S55", Travel, "", ""}, {"BordroFor.frReport29:S57", Fuel, "", ""},
    {"BordroFor.frReport29:S51", WorkRisk, "", ""},
    {"BordroFor.pusulaReport:S63", Family, "", ""}, {"BordroFor.pusulaReport:S75", Meal, "", ""},
    {"BordroFor.pusulaReport:S65", Travel, "", ""}, {"BordroFor.pusulaReport:S67", Fuel, "", ""},
    {"BordroFor.pusulaReport:S61", WorkRisk, "", ""},
    {"BordroFor.frReport18:Caption10", Family, "", "/\nNET ÜCRETİ"}, {"BordroFor.frReport18:Caption12", Travel, "", "/\nNET ÖDEME"},
    {"BordroFor.frReport18:Caption2", Fuel, "BRÜT ÜC./\n", ""}, {"BordroFor.frReport18:Caption11", WorkRisk, "", "/\nAVANS"},
    {"BordroFor.frReport21:Caption10", Family, "", "/\nNET ÜCRETİ"}, {"BordroFor.frReport21:Caption12", Travel, "", "/\nNET ÖDEME"},
    {"BordroFor.frReport21:Caption2", Fuel, "BRÜT ÜC./\n", ""}, {"BordroFor.frReport21:Caption11", WorkRisk, "", "/\nAVANS\n+BES"},
};

// The attendance sheet's allowance header cells, columns 25 to 30: rows 0 and 1.
struct HeaderCells {
    int column;
    const char* municipal[2];
    const char* standard[2];
};
constexpr HeaderCells kSheetCells[] = {
    {25, {"Lojman", "Ücreti"}, {"İş Riski", "Ücreti"}},  {26, {"Lojman", "Hakediş"}, {"İş Riski", "Hakediş"}},
    {27, {"", "İaş.Tut."}, {"Yemek", "Yardımı"}},        {28, {"", "A.H.Z"}, {"Aile", "Yardımı"}},
    {29, {"Serv.", "Tut."}, {"Yol", "Parası"}},          {30, {"", "B.S.Y.Z"}, {"Yakacak", "Parası"}},
};

QString cellKey(int column, int row) { return QStringLiteral("aylikpunajF.StringGrid1:%1,%2").arg(column).arg(row); }

// The extra-wage name N1 as each caption shows it: prefix + N1 + suffix; and the standard text.
struct NameTarget {
    const char* key;
    const char* suffix;
    const char* standard; // nullptr: the standard names leave it as it is
};
constexpr NameTarget kExtraWageTargets[] = {
    {"aktarF.Label3", " Ücret", "İlave Ücret"},
    {"ozluk.Label79", "", "İlave Ücret"},
    {"ozluk.Label80", " Günlük Ücrettenmi (E/H)", "İlave Ücret Günlük Ücrettenmi (E/H)"},
    {"ozluk.DBGrid1:ilavenetucret", "", "İlave Ücret"},
    {"ozluk.ffTable1:ilavenetucret", "", "İlave Ücret"},
    {"genelbilf.Label108", "", "İlave Ücret"},
    {"aylikpunajF.StringGrid1:23,0", "", "İlave"},
    {"aylikpunajF.StringGrid1:24,0", "", "İlave"},
    {"BordroFor.ilaveucretCheck", " Ücreti Dahil Et", "İlave Ücreti Dahil Et"},
    {"BordroFor.hizligir:ilave_ucret", " Ücret", "İlave Ücret"},
    {"BordroFor.frReport28:S70", "", "İLAVE ÜCRET"},
    {"BordroFor.frReport29:S69", "", "İLAVE ÜCRET"},
    {"BordroFor.pusulaReport:S79", "", "İLAVE ÜCRET"},
    {"BordroFor.pusula2surekliReport:S28", "", "İLAVE ÜCR."},
};
constexpr NameTarget kWorkRiskTargets[] = {
    {"ozluk.Label70", "", "İş Riski Ücreti"},
    {"genelbilf.Label84", "", "İş Riski"},
    {"aylikpunajF.StringGrid1:25,0", "", "İş Riski"},
    {"aylikpunajF.StringGrid1:26,0", "", "İş Riski"},
    {"BordroFor.isriskiCheck", " Ücreti Dahil Et", "İş Riski Ücretini Dahil Et"},
    {"BordroFor.hizligir:is_riski", "", "İş Riski"},
    {"BordroFor.frReport28:S52", "", "İŞ RİSKİ"},
    {"BordroFor.frReport29:S51", "", "İŞ RİSKİ"},
    {"BordroFor.pusulaReport:S61", "", "İŞ RİSKİ"},
    {"BordroFor.frReport18:Caption11", "/\nAVANS", "İŞ RİSKİ/\nAVANS"},
    {"BordroFor.frReport21:Caption11", "/\nAVANS\n+BES", "İŞ RİSKİ/\nAVANS\n+BES"},
};

// The sheet's posting choices after the first two.
const char* const kFixedChoices[] = {"Ücret Tutarını", "Mesai Tutarını", "Yemek Ücretini", "Prim/İkramiye",
                                     "Yol Parasını", "Aile Yardımını", "Tüm Ücretini"};

QStringList choices(const QString& first, const QString& second)
{
    QStringList out{first, second};
    for (const char* c : kFixedChoices)
        out << QString::fromUtf8(c);
    return out;
}

std::unique_ptr<RelabelService>& holder()
{
    static std::unique_ptr<RelabelService> s;
    return s;
}

// Keys of the form "<window>.<objectName>" name a widget; the others are parts of grids and reports.
bool isWidgetKey(const QString& component) { return !component.contains(u':'); }
} // namespace

RelabelService& RelabelService::instance()
{
    if (!holder()) {
        holder().reset(new RelabelService);
        if (workingSettings().municipalNames)
            holder()->BaslikAyarla();
    }
    return *holder();
}

void RelabelService::resetForTests()
{
    holder().reset();
    forgetWorkingSettings();
}

RelabelService::Texts RelabelService::textsOf(const QString& window) const
{
    const QString prefix = window + u'.';
    Texts out;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (it.key().startsWith(prefix))
            out.insert(it.key().mid(prefix.size()), it.value());
    return out;
}

void RelabelService::set(const QString& key, const QString& text)
{
    m_texts.insert(key, text);
    m_pending << key;
}

void RelabelService::finish()
{
    const QStringList keys = m_pending;
    m_pending.clear();
    QSet<QString> windows;
    for (const QString& k : keys)
        windows.insert(k.section(u'.', 0, 0));
    for (std::size_t i = 0; i < m_subscribers.size(); ++i) {
        const Subscriber s = m_subscribers[i];
        if (s.window && windows.contains(s.name))
            s.apply(textsOf(s.name));
    }
    emit changed(keys);
}

void RelabelService::BaslikAyarla()
{
    for (const AllowanceTarget& t : kAllowanceTargets)
        set(QString::fromLatin1(t.key), QString::fromUtf8(kMunicipal[t.item]));
    for (const TemplateTarget& t : kAllowanceTemplateTargets)
        set(QString::fromLatin1(t.key), QString::fromUtf8(t.prefix) + QString::fromUtf8(kMunicipal[t.item]) + QString::fromUtf8(t.suffix));
    for (const HeaderCells& c : kSheetCells)
        for (int row = 0; row < 2; ++row)
            set(cellKey(c.column, row), QString::fromUtf8(c.municipal[row]));
    finish();
}

void RelabelService::BaslikGeriAyarla()
{
    for (const AllowanceTarget& t : kAllowanceTargets)
        set(QString::fromLatin1(t.key), QString::fromUtf8(kStandard[t.item]));
    for (const TemplateTarget& t : kAllowanceTemplateTargets) {
        m_texts.remove(QString::fromLatin1(t.key));
        m_pending << QString::fromLatin1(t.key);
    }
    for (const HeaderCells& c : kSheetCells)
        for (int row = 0; row < 2; ++row)
            set(cellKey(c.column, row), QString::fromUtf8(c.standard[row]));
    finish();
}

void RelabelService::ilaveAyarla(const QString& extraWage, bool extraApplies, const QString& workRisk, bool riskApplies)
{
    if (extraApplies)
        for (const NameTarget& t : kExtraWageTargets)
            set(QString::fromLatin1(t.key), extraWage + QString::fromUtf8(t.suffix));
    if (riskApplies)
        for (const NameTarget& t : kWorkRiskTargets)
            set(QString::fromLatin1(t.key), workRisk + QString::fromUtf8(t.suffix));
    m_postingChoices = choices(extraApplies ? extraWage : QStringLiteral("İlave Ücreti"),
                               riskApplies ? workRisk : QStringLiteral("İş Riskini"));
    m_pending << QStringLiteral("aylikpunajF.perscariRadio");
    finish();
}

void RelabelService::ilaveGeriAyarla(bool extraApplies, bool riskApplies)
{
    if (!extraApplies)
        for (const NameTarget& t : kExtraWageTargets)
            if (t.standard)
                set(QString::fromLatin1(t.key), QString::fromUtf8(t.standard));
    if (!riskApplies)
        for (const NameTarget& t : kWorkRiskTargets)
            if (t.standard)
                set(QString::fromLatin1(t.key), QString::fromUtf8(t.standard));
    m_postingChoices = choices(QStringLiteral("İlave Ücreti"), QStringLiteral("İş Riski Tutarını"));
    m_pending << QStringLiteral("aylikpunajF.perscariRadio");
    finish();
}

void RelabelService::subscribe(QWidget* window, const Apply& apply)
{
    if (!window || !apply)
        return;
    const QString name = window->objectName();
    m_subscribers.push_back(Subscriber{window, name, apply});
    // Forget a window once it is gone.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        std::erase_if(m_subscribers, [gone](const Subscriber& s) { return s.window.isNull() || s.window == gone; });
        m_byName.remove(gone);
    });
    apply(textsOf(name));
}

void RelabelService::subscribeByName(QWidget* window)
{
    if (!window || m_byName.contains(window))
        return;
    m_byName.insert(window);
    QPointer<QWidget> w(window);
    subscribe(window, [w](const Texts& texts) {
        if (w)
            applyByName(w, texts);
    });
}

void RelabelService::applyByName(QWidget* window, const Texts& texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!isWidgetKey(it.key()))
            continue;
        QWidget* target = window->objectName() == it.key() ? window : window->findChild<QWidget*>(it.key());
        if (auto* l = qobject_cast<QLabel*>(target))
            l->setText(it.value());
        else if (auto* b = qobject_cast<QAbstractButton*>(target))
            b->setText(it.value());
        else if (auto* g = qobject_cast<QGroupBox*>(target))
            g->setTitle(it.value());
    }
}

} // namespace velmora::shell
