#include "payroll/payroll_run.h"

#include "accounts/payments.h"
#include "attendance/sheet_build.h"
#include "attendance/sheet_postings.h"
#include "attendance/sheet_sources.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "payroll/bordro_schema.h"
#include "payroll/gross_to_net.h"
#include "payroll/incentives.h"
#include "payroll/net_rounding.h"
#include "payroll/net_to_gross.h"
#include "payroll/sheet_wages.h"
#include "payroll_exports/payroll_postings.h"
#include "personnel/children.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_saver.h"
#include "personnel/union_dues.h"
#include "rates/legal_periods.h"
#include "shell/working_year.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace velmora::payroll {

namespace {

const QString kBreak = QStringLiteral("\n\r");
const QString kE = QStringLiteral("E");
inline QString S(const char* s) { return QString::fromUtf8(s); }

QString nameOf(const Row& r, const char* adi, const char* soyadi);

// A literal's place in one list of names (numbered by `listNumber`), kept by the literal's
// address in a direct-mapped table: a literal that shares a slot with another, or a list
// numbered anew, is looked up again. The run reads some hundreds of literals from two or three
// lists in turn: the table is several times larger, so that few of them share a slot.
quint64 listNumber()
{
    thread_local quint64 last = 0;
    return ++last;
}

template <class Lookup>
int literalPlace(quint64 list, const char* f, Lookup&& lookup)
{
    struct Slot {
        quint64 list = 0;
        const char* name = nullptr;
        int at = -1;
    };
    thread_local Slot table[4096];
    // The list takes part in the slot: one literal read from two lists in turn (a card's column
    // and the month row's of the same name) keeps a slot in each.
    Slot& s = table[((reinterpret_cast<quintptr>(f) >> 2) ^ (list * 0x9E3779B1u)) % 4096];
    if (s.name != f || s.list != list)
        s = Slot{list, f, lookup()};
    return s.at;
}

// The place of a `bordro` column in the row, by the literal naming it: each name is looked up
// once per table, then every person's row is written and read by position.
int placeOf(const Row& r, const char* f)
{
    // Each table met keeps its number while the run goes from one table's rows to another's
    // (a card, then the month's row): kept, so no other table takes its address meanwhile.
    struct Met {
        std::shared_ptr<const RowColumns> table;
        quint64 number = 0;
    };
    thread_local std::vector<Met> met;
    thread_local const RowColumns* table = nullptr;
    thread_local quint64 number = 0;
    if (table != r.columns()) {
        auto it = std::find_if(met.begin(), met.end(), [&](const Met& m) { return m.table.get() == r.columns(); });
        if (it == met.end()) {
            if (met.size() >= 8)
                met.clear(); // forgotten tables' numbers are never used again
            met.push_back(Met{r.sharedColumns(), listNumber()});
            it = met.end() - 1;
        }
        table = it->table.get();
        number = it->number;
    }
    return literalPlace(number, f, [&] { return r.column(QString::fromUtf8(f)); });
}

// A reading of a row's column named by a literal: by place for a row of a table.
template <class T>
T readOf(const Row& r, const char* f, T (Row::*atPlace)(int) const, T (Row::*byName)(const QString&) const)
{
    const int at = r.columns() ? placeOf(r, f) : -1;
    return at >= 0 ? (r.*atPlace)(at) : (r.*byName)(QString::fromUtf8(f));
}
double numberOf(const Row& r, const char* f) { return readOf(r, f, &Row::numberAt, &Row::number); }
qint64 integerOf(const Row& r, const char* f) { return readOf(r, f, &Row::integerAt, &Row::integer); }
QString textOf(const Row& r, const char* f) { return readOf(r, f, &Row::textAt, &Row::text); }
bool emptyOf(const Row& r, const char* f) { return readOf(r, f, &Row::isEmptyAt, &Row::isEmpty); }

// Whether two values of a column are stored the same; values of the same type and equal are,
// without converting them.
bool sameStored(const ColumnDef& column, const QVariant& a, const QVariant& b)
{
    if (a.data_ptr().is_null || b.data_ptr().is_null) {
        if (typeOf(a) == QMetaType::UnknownType && typeOf(b) == QMetaType::UnknownType)
            return true; // both unset
    } else if (typeOf(a) == typeOf(b)) {
        switch (typeOf(a)) {
        case QMetaType::Double:
            if (*static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData()))
                return true;
            break;
        case QMetaType::LongLong:
            if (*static_cast<const qint64*>(a.constData()) == *static_cast<const qint64*>(b.constData()))
                return true;
            break;
        case QMetaType::QString:
            if (*static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData()))
                return true;
            break;
        case QMetaType::QDate:
            // Two dates of a date column are stored as their ISO texts: the same exactly when equal.
            if (const QDate &x = *static_cast<const QDate*>(a.constData()), &y = *static_cast<const QDate*>(b.constData());
                column.type == ColumnType::Date && x.isValid() && y.isValid())
                return x == y;
            break;
        default: break;
        }
    }
    // Whole numbers of a whole-number column are stored as such, whatever their width.
    const auto whole = [](const QVariant& v) { return typeOf(v) == QMetaType::Int || typeOf(v) == QMetaType::LongLong; };
    if (column.type == ColumnType::Integer && whole(a) && whole(b))
        return a.toLongLong() == b.toLongLong();
    return RowStore::toStored(column, a) == RowStore::toStored(column, b);
}

// The stored value of every column the run changes in a stored row, noted at its first change
// while the run works on that row, so the store writes only the columns that changed (a column
// set again to a value stored the same is no change).
struct Changes {
    const std::vector<ColumnDef>* columns = nullptr; // the table's declaration
    std::vector<std::pair<int, QVariant>> was;
    std::vector<quint64> noted; // a bit per column
};

// The row the run is working on and its notes (none for a new row).
struct NotingNow {
    const Row* row = nullptr;
    Changes* changes = nullptr;
};
thread_local NotingNow t_noting;

struct Noting {
    Noting(const Row& r, Changes* c) : previous(t_noting)
    {
        t_noting = {&r, c};
        if (c && c->noted.empty() && r.columns())
            c->noted.assign(size_t(r.columns()->size() + 63) / 64, 0);
    }
    ~Noting() { t_noting = previous; }
    Noting(const Noting&) = delete;
    Noting& operator=(const Noting&) = delete;

    NotingNow previous;
};

// Whether a stored row holds, in the kind the file gave it, a value the file stores exactly as
// `v`: a whole number given as an int, a number of a money or real column given whole, an
// empty value where the file holds NULL (not in a text column whose empty value is '').
bool heldAlike(const Row& r, int at, const ColumnDef& column, const QVariant& v)
{
    switch (typeOf(v)) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 n = v.toLongLong();
        if (column.type == ColumnType::Integer)
            return r.holdsAt(at, QVariant(n));
        if (column.type == ColumnType::Money || column.type == ColumnType::Real)
            return r.holdsAt(at, QVariant(double(n)));
        return false;
    }
    case QMetaType::UnknownType:
    case QMetaType::QString: {
        if (typeOf(v) == QMetaType::QString && !static_cast<const QString*>(v.constData())->isNull())
            return false;
        const QVariant& d = column.defaultValue;
        const bool emptyTextDefault = column.type == ColumnType::Text && typeOf(d) == QMetaType::QString && !d.toString().isNull();
        return !emptyTextDefault && r.holdsAt(at, QVariant());
    }
    default: return false;
    }
}

void putAt(Row& r, int at, const QVariant& v)
{
    if (r.holdsAt(at, v))
        return; // no change
    if (Changes* c = t_noting.changes; c && t_noting.row == &r) {
        // Stored the same: the row keeps what the file gave, nothing to note.
        if (heldAlike(r, at, (*c->columns)[size_t(at)], v))
            return;
        quint64& bits = c->noted[size_t(at) / 64];
        const quint64 bit = quint64(1) << (at % 64);
        if (!(bits & bit)) {
            // Its stored value, compared with the last one set when the row is stored.
            c->was.emplace_back(at, r.at(at));
            bits |= bit;
        }
    }
    r.setAt(at, v);
}

void put(Row& r, const char* f, const QVariant& v)
{
    if (const int at = r.columns() ? placeOf(r, f) : -1; at >= 0)
        putAt(r, at, v);
    else
        r.set(QString::fromUtf8(f), v);
}
void clear(Row& r, const char* f) { put(r, f, QVariant()); }

// A row the run is building anew (not a stored row whose changes it notes): a number or a text
// goes straight into its place, with nothing to compare.
bool buildingAnew(const Row& r) { return !(t_noting.changes && t_noting.row == &r); }
void put(Row& r, const char* f, double v)
{
    if (const int at = r.columns() ? placeOf(r, f) : -1; at >= 0 && buildingAnew(r))
        r.setNumberAt(at, v);
    else
        put(r, f, QVariant(v));
}
void put(Row& r, const char* f, qint64 v)
{
    if (const int at = r.columns() ? placeOf(r, f) : -1; at >= 0 && buildingAnew(r))
        r.setWholeAt(at, v);
    else
        put(r, f, QVariant(v));
}
void put(Row& r, const char* f, int v) { put(r, f, QVariant(v)); }
void put(Row& r, const char* f, const QString& v)
{
    if (const int at = r.columns() ? placeOf(r, f) : -1; at >= 0 && buildingAnew(r))
        r.setTextAt(at, v);
    else
        put(r, f, QVariant(v));
}

QString nameOf(const Row& r, const char* adi, const char* soyadi)
{
    return textOf(r, adi) + QLatin1Char(' ') + textOf(r, soyadi);
}

// The card columns the run reads.
const char* const kCardColumns[] = {
    "pid", "pkod", "perno", "adi", "soyadi", "cinsiyeti", "calistigi_bolum", "kizlik_soyadi", "tckimlik", "sskno", "vergino",
    "aldigi_ucret_brut", "aldigi_ucret_net", "ucret_bruttenmi", "gunluk_ucret", "gunluk_ucrettenmi", "SSKbelgeturu",
    "SSKkanunno", "emekli", "banka_adi", "banka_subesi", "banka_sube_kodu", "banka_hesap_no", "tesvik_kanun",
    "tesvik_basla_yilay", "tesvik_bitis_yilay", "diger", "bes_oran", "bes_tutar", "isyeri", "bosnot1", "escalisiyor",
    "medeni_hali", "cocuksayisi", "giris_tarihi", "cikis_tarihi", "odenen_ihbar_tutari", "ihbar_tazminati_dv",
    "ihbar_tazminati_gv", "odenen_kidem_tazminati", "kidem_tazminati_dv", "istencikisnedeni", "sakatlik_derecesi",
    "bosnot3", "bosint2", "diger_tutar", "tehlike_derecesi", "oncekiisyeriyil", "oncekiisyeribrut", "bostutar3",
    "bostutar2", "ilavenetucret", "ilevenetgunlukmu", "is_riski", "aile_yardimi", "yol_parasi", "yakacak_parasi",
    "aile_yardimi_tutar", "yol_parasi_tutar", "yakacak_parasi_tutar", "yemek_yardimi", "yemek_yardimi_tutar",
    "egitim_yardimi", "bosint1", "egitim_yardimi_tutar", "cocuk_yardimi", "cocuk3_adi"};

// Every card in code order with the columns above, each read straight from the statement into
// a row of the card table made for that card alone (no map, nothing kept per card); a column
// is found by the literal naming it, its place looked up once.
class Cards {
public:
    class Card {
    public:
        template <class N> QString text(const N& n) const { const int at = m_of->place(n); return at >= 0 ? m_row->textAt(at) : QString(); }
        template <class N> double number(const N& n) const { const int at = m_of->place(n); return at >= 0 ? m_row->numberAt(at) : 0.0; }
        template <class N> qint64 integer(const N& n) const { const int at = m_of->place(n); return at >= 0 ? m_row->integerAt(at) : 0; }
        template <class N> QDate date(const N& n) const { const int at = m_of->place(n); return at >= 0 ? m_row->dateAt(at) : QDate(); }
        template <class N> bool isEmpty(const N& n) const { const int at = m_of->place(n); return at < 0 || m_row->isEmptyAt(at); }

    private:
        friend class Cards;
        const Cards* m_of = nullptr;
        const Row* m_row = nullptr;
    };

    explicit Cards(const RowStore& pers) : m_pers(pers), m_asked(size_t(pers.columns()->size()), false)
    {
        for (const char* name : kCardColumns)
            if (const int at = pers.columns()->find(QString::fromLatin1(name)); at >= 0) {
                m_names << QString::fromLatin1(name);
                m_places.push_back(at);
                m_asked[size_t(at)] = true;
            }
    }
    // Calls `onCard` for each card in code order; the card's values last until the next one.
    void each(const std::function<void(const Card&)>& onCard)
    {
        Row row = m_pers.newRow();
        m_pers.read(m_names, {}, {Order{QStringLiteral("pkod"), false, true}}, [&](const ColumnReader& r) {
            row.dropAll();
            for (size_t i = 0; i < m_places.size(); ++i)
                r.into(int(i), row, m_places[i]);
            Card card;
            card.m_of = this;
            card.m_row = &row;
            onCard(card);
            return true;
        });
    }

private:
    // The place of an asked column in the card table's rows, -1 when it was not asked.
    int lookUp(const QString& name) const
    {
        const int at = m_pers.columns()->find(name);
        return at >= 0 && m_asked[size_t(at)] ? at : -1;
    }
    int place(const QString& name) const
    {
        // The few names asked again and again (the wage columns) are kept in a small table by
        // where their text lies, each checked against a copy of the name kept.
        Named& n = m_named[(quintptr(name.constData()) >> 4) % m_named.size()];
        if (!n.known || n.name != name)
            n = Named{QString(name.constData(), name.size()), lookUp(name), true};
        return n.at;
    }
    int place(const char* name) const
    {
        return literalPlace(m_number, name, [&] { return lookUp(QString::fromLatin1(name)); });
    }

    const RowStore& m_pers;
    QStringList m_names;
    std::vector<int> m_places; // of the asked columns in the card table's rows
    std::vector<bool> m_asked; // by place in the card table's rows
    struct Named {
        QString name;
        int at = -1;
        bool known = false;
    };
    mutable std::array<Named, 32> m_named;
    const quint64 m_number = listNumber();
};
using Card = Cards::Card;

// A card number that is empty fails every comparison.
template <class N>
bool above(const Card& c, const N& f, double v) { return !c.isEmpty(f) && c.number(f) > v; }

// The previous employer of the same year (base, exemption total, exemption of the hire month).
struct PreviousEmployer {
    double taxBase = 0, exemptionTotal = 0;
    std::optional<double> hireMonthExemption;
};
PreviousEmployer previousEmployer(const Card& c, const WorkingPeriod& month)
{
    PreviousEmployer pe;
    if (c.integer("oncekiisyeriyil") != month.year())
        return pe;
    if (above(c, "oncekiisyeribrut", 0))
        pe.taxBase = c.number("oncekiisyeribrut");
    if (above(c, "bostutar3", 0))
        pe.exemptionTotal = c.number("bostutar3");
    const QDate hire = c.date("giris_tarihi");
    if (hire.isValid() && hire.month() == month.month() && above(c, "bostutar2", 0))
        pe.hireMonthExemption = c.number("bostutar2");
    return pe;
}

// Paid days of a card in the period, the exit written when it lies in the period.
int workedDays(const Card& c, const RunPeriod& per, const PayrollParams& p, bool& exitInPeriod)
{
    const QDate hire = c.date("giris_tarihi");
    const QDate exit = c.date("cikis_tarihi");
    const int W = per.prorationDays;
    if (per.periodDay > 0) {
        exitInPeriod = exit.isValid() && exit >= per.first && exit <= per.last;
        const bool hired = hire.isValid() && hire > per.first;
        const bool leaves = exit.isValid() && exit < per.last;
        if (!hired && !leaves)
            return W;
        const QDate from = hired ? hire : per.first;
        const QDate to = leaves ? exit : per.last;
        return std::clamp(int(from.daysTo(to)) + 1, 0, W);
    }
    const int Y = per.month.year(), M = per.month.month();
    exitInPeriod = exit.isValid() && exit.year() == Y && exit.month() == M;
    int G = W;
    const bool hiredInMonth = hire.isValid() && hire.year() == Y && hire.month() == M;
    if (hiredInMonth) {
        G = per.length - hire.day() + 1;
        if (hire.day() == 1 && G == per.month.firstDay().daysInMonth() && p.aydakigunuygula)
            G = 30;
    }
    if (exitInPeriod) {
        if (exit.day() < W)
            G = exit.day();
        if (hiredInMonth)
            G = exit.day() - hire.day() + 1;
    }
    if (p.aydakigunuygula)
        G = std::min(G, 30);
    return std::max(G, 0);
}

// The row of one card (building the rows from the cards).
void buildRow(Row& r, const Card& c, const PayrollParams& p, const RunPeriod& per, const RunOptions& o, const QString& monthText)
{
    const WorkingPeriod& month = per.month;
    const int W = per.prorationDays;
    put(r, "bordroyil", month.year());
    put(r, "bordro_ay", monthText);
    put(r, "perno", c.integer("perno"));
    put(r, "personel_kodu", c.text("pkod"));
    put(r, "personel_adi", c.text("adi"));
    put(r, "personel_soyadi", c.text("soyadi"));
    put(r, "cinsiyeti", c.text("cinsiyeti"));
    put(r, "calis_bolum", c.text("calistigi_bolum"));
    put(r, "personel_kiz_soyad", c.text("kizlik_soyadi"));
    put(r, "tc_kimlik_no", c.text("tckimlik").trimmed());
    put(r, "ssk_sicil_no", c.text("sskno").trimmed());
    put(r, "vergi_kimlik", c.text("vergino").trimmed());
    put(r, "asgari_gecim_onceki_ay", 0.0);
    const QString kind = c.text(pers::bruttenmi);
    const bool minimumWage = kind == QLatin1String("B");
    const QString rowKind = minimumWage ? kE : kind;
    put(r, "ucret_bruttenmi", rowKind);
    put(r, "brut_ucreti", minimumWage ? p.asgariucret : c.number(pers::brut));
    const bool net = rowKind == QLatin1String("H") || rowKind == QLatin1String("A");
    if (net)
        put(r, "sicil_net_ucret", c.number(pers::net));
    else
        clear(r, "sicil_net_ucret");
    for (const char* f : {"banka_adi", "banka_subesi", "banka_sube_kodu", "banka_hesap_no"})
        put(r, f, c.text(f));
    // Incentive law, within its months unless the date check is off.
    const QString law = c.text("tesvik_kanun");
    if (law.isEmpty() || law == QLatin1String("Yok"))
        clear(r, "tesvik_kanun");
    else if (o.tesvikTarihYok
             || (StrToMoney(c.text("tesvik_basla_yilay")) <= month.number()
                 && month.number() <= StrToMoney(c.text("tesvik_bitis_yilay"))))
        put(r, "tesvik_kanun", law.left(5));
    else
        clear(r, "tesvik_kanun");
    for (const char* f : {"tesvik_vergi", "tesvik_SGK", "tesvik_DV"})
        clear(r, f);
    // Private pension.
    if (c.text("diger") != kE) {
        put(r, "bes_oran", 0.0);
        put(r, "bes_sabit_tutar", 0.0);
    } else {
        put(r, "bes_oran", above(c, "bes_oran", 0) ? c.number("bes_oran") : p.besoran);
        if (above(c, "bes_tutar", 0)) {
            put(r, "bes_sabit_tutar", c.number("bes_tutar"));
            put(r, "bes_oran", 0.0);
        } else {
            put(r, "bes_sabit_tutar", 0.0);
        }
    }
    put(r, "isyeri", c.text("isyeri"));
    for (const char* f : {"mesai_tutari", "aile_yardimi", "yol_parasi", "bos_tutar3", "kes3", "yakacak_parasi", "cocuk_yardimi",
                          "cocuk_sayisi", "sakatlik_indirimi", "sendika_aidati", "ozel_indirim", "ucretsizizin", "eksikgunnedeni"})
        clear(r, f);
    if (!c.isEmpty("bosnot1"))
        put(r, "muh_kodu", c.text("bosnot1"));
    // AGİ, paid up to 2021.
    double agiRate = 0, agi = 0, agiTax = 0;
    if (agiPaid(month) && p.asgarigecimind && c.text("escalisiyor") != QLatin1String("A")) {
        double R = p.agimukkendisi;
        if (c.text("medeni_hali") == QLatin1String("Evli") && c.text("escalisiyor") == QLatin1String("H"))
            R += p.agiesi;
        const int C = int(c.integer("cocuksayisi"));
        if (C > 0) {
            if (C > p.agicocuk1say) {
                R += p.agicocuk1say * p.agicocuk1 + (C - p.agicocuk1say) * p.agicocuk2;
                if (C > 2 && month.number() >= 201505)
                    R += 5;
            } else {
                R += C * p.agicocuk1;
            }
        }
        R = std::min(R, 85.0);
        agiRate = R;
        agi = std::nearbyint(R * p.agimax) / 100;
        agiTax = std::nearbyint(R * p.agimax * p.oran[0] / 100 + 0.01) / 100;
    }
    put(r, "agi_oran", agiRate);
    put(r, "asgari_gecim_indirimi", agi);
    put(r, "agi_gelir_vergisi", agiTax);
    const QDate hire = c.date("giris_tarihi");
    if (hire.isValid())
        put(r, "giris_tarihi", hire);
    // Exit, severance and notice.
    bool exitInPeriod = false;
    const int G = workedDays(c, per, p, exitInPeriod);
    if (exitInPeriod) {
        put(r, "cikis_tarihi", c.date("cikis_tarihi"));
        const auto amount = [&](const char* card) {
            return above(c, card, 0) ? c.number(card) : 0.0;
        };
        put(r, "ihbar_tazminati", amount("odenen_ihbar_tutari"));
        put(r, "ihbar_tazminati_dv", amount("ihbar_tazminati_dv"));
        put(r, "ihbar_tazminati_gv", amount("ihbar_tazminati_gv"));
        put(r, "kidem_tazminati", amount("odenen_kidem_tazminati"));
        put(r, "kidem_tazminati_dv", amount("kidem_tazminati_dv"));
        if (!c.isEmpty("istencikisnedeni"))
            put(r, "istencikisnedeni", c.text("istencikisnedeni"));
    } else {
        clear(r, "cikis_tarihi");
        for (const char* f : {"ihbar_tazminati", "ihbar_tazminati_dv", "ihbar_tazminati_gv", "kidem_tazminati", "kidem_tazminati_dv"})
            put(r, f, 0.0);
    }
    const int sakat = int(c.integer("sakatlik_derecesi"));
    put(r, "sakat", sakat);
    if (sakat >= 1 && sakat <= 3)
        put(r, "sakatlik_indirimi", sakat == 1 ? p.sakat1 : sakat == 2 ? p.sakat2 : p.sakat3);
    put(r, "emekli", c.text(pers::emekli));
    put(r, "SSKbelgeturu", c.text(pers::belgeTuru));
    put(r, "SSKkanunno", c.text(pers::kanunNo));
    const QString exemption = c.text("bosnot3");
    put(r, "bos_integ3", exemption == QLatin1String("E") ? 1 : exemption == QLatin1String("H") ? 2
                         : exemption == QLatin1String("D") ? 3 : exemption == QLatin1String("Y") ? 4 : 0);
    put(r, "kes1", c.integer("bosint2") == 1 ? 1.0 : 0.0);
    put(r, "kes2", above(c, "diger_tutar", 0) ? c.number("diger_tutar") : 0.0);
    put(r, "tehlike_derecesi", c.text("tehlike_derecesi"));
    const PreviousEmployer pe = previousEmployer(c, month);
    put(r, "onceki_aylarGVmatrahi", pe.taxBase);
    put(r, "onceki_aylarNETtoplami", pe.exemptionTotal);
    if (pe.hireMonthExemption)
        put(r, "ozel_indirim", *pe.hireMonthExemption);
    put(r, "calis_gun", double(G));
    // Gross earned and daily wage.
    const double wage = c.number(pers::brut);
    put(r, "brut_hakedis", R2((minimumWage ? p.asgariucret : wage) / W * G));
    put(r, "yevmiye", above(c, pers::gunluk, 0) ? c.number(pers::gunluk) : R3(wage / W));
    if (c.text(pers::gunluktenmi) == kE) {
        put(r, "brut_hakedis", G * c.number(pers::gunluk));
        put(r, "brut_ucreti", W * c.number(pers::gunluk));
    }
    // Extra net wage and work-risk pay.
    if (!c.isEmpty("ilavenetucret")) {
        const double extra = c.number("ilavenetucret");
        if (!o.ilaveucret)
            clear(r, "ilave_ucret");
        else
            put(r, "ilave_ucret", c.text("ilevenetgunlukmu") == kE ? R2(G * extra) : R2(extra / W * G));
    }
    if (!c.isEmpty("is_riski")) {
        if (!o.isriski)
            clear(r, "is_riski");
        else
            put(r, "is_riski", R2(c.number("is_riski") / W * G));
    }
    // Allowances.
    // The amount and daily switch come from the month's rates; the card switches it on and may
    // take a share of it.
    const auto allowance = [&](const char* field, double amount, bool perDay, const char* share) {
        if (c.text(field) != kE)
            return;
        double v = perDay ? amount * G : amount / W * G;
        if (!c.isEmpty(share))
            v *= c.number(share) / 100;
        put(r, field, v);
    };
    allowance("aile_yardimi", p.aile_yardimi, p.aile_yardimi_gunluk, "aile_yardimi_tutar");
    allowance("yol_parasi", p.yol_parasi, p.yol_parasi_gunluk, "yol_parasi_tutar");
    allowance("yakacak_parasi", p.yakacak_parasi, p.yakacak_parasi_gunluk, "yakacak_parasi_tutar");
    if (c.text("yemek_yardimi") == kE) {
        double v = std::min(p.yemekgun, G) * p.yemek_yardimi;
        if (!c.isEmpty("yemek_yardimi_tutar"))
            v *= c.number("yemek_yardimi_tutar") / 100;
        put(r, "bos_tutar3", v);
    }
    if (p.diger_yardim > 0 && c.text("egitim_yardimi") == kE && !c.isEmpty("bosint1")) {
        const double n = std::min<double>(c.integer("bosint1"), p.cocuk_yard_cocuk_say);
        put(r, "kes3", above(c, "egitim_yardimi_tutar", 0) ? c.number("egitim_yardimi_tutar")
                       : p.diger_yardim_gunluk                            ? p.diger_yardim * G * n
                                                                          : p.diger_yardim / W * G * n);
    }
    // Children.
    const qint64 children = c.integer("cocuksayisi");
    put(r, "cocuk_sayisi", children);
    if (!c.isEmpty("cocuk_yardimi")) {
        const double b = above(c, "cocuk3_adi", 0) ? c.number("cocuk3_adi") : 0;
        put(r, "bos_tutar2", b);
        const double n = (p.cocuk_yard_cocuk_say > 0 && children > p.cocuk_yard_cocuk_say) ? p.cocuk_yard_cocuk_say : double(children);
        if (c.text("cocuk_yardimi") == kE && !c.isEmpty("cocuksayisi")) {
            const double A = p.cocuk_parasi, A6 = p.cocukistisna6, A7 = p.cocukistisnadiger;
            double v;
            if (p.cocuk_parasi_gunluk)
                v = p.cocukparaal ? G * A6 * b + G * A7 * (n - b) : G * A * n;
            else if (o.cocukTam)
                v = p.cocukparaal ? b * A6 + (n - b) * A7 : A * n;
            else
                v = p.cocukparaal ? A6 / W * G * b + A7 / W * G * (n - b) : A / W * G * n;
            put(r, "cocuk_yardimi", v);
        }
        if (n == 0)
            clear(r, "cocuk_yardimi");
    }
}

// One step of a gross-up: an amount turned into the gross that adds its net to the row, or
// (when it does not run) an amount taken as it stands.
struct GrossStep {
    double BordroInput::*field;
    double net = 0;   // the net amount when the step runs
    double kept = 0;  // the amount the row keeps when it does not
    bool runs = false;
};

// Grosses up the wage for `baseTarget` on a row that holds none of the steps' amounts, then
// adds the steps in order, each aiming at the net reached so far plus its own net.
double grossUp(BordroInput& x, const PayrollParams& p, const RowContext& ctx, double baseTarget,
               const std::vector<GrossStep>& steps)
{
    for (const GrossStep& s : steps)
        x.*(s.field) = 0;
    const double G = netToGross(x, p, ctx, baseTarget);
    x.brut_hakedis = G;
    double target = baseTarget;
    for (const GrossStep& s : steps) {
        if (s.runs && s.net > 0) {
            target = R4(target + s.net);
            x.*(s.field) = grossUpExtra(x, p, ctx, s.field, target);
        } else if (s.kept != 0) {
            const double before = computeRow(x, p, ctx).w.net;
            x.*(s.field) = s.kept;
            target = R4(target + computeRow(x, p, ctx).w.net - before);
        }
    }
    return G;
}

// The computed fields into the row by position, each change noted (as storeResult writes them).
void storeComputed(const BordroResult& result, Row& r)
{
    const std::vector<Field<BordroResult>>& fields = bordroResultFields();
    const std::vector<int>& places = detail::fieldPlaces<BordroResult>(fields, r.sharedColumns());
    const bool anew = buildingAnew(r);
    for (size_t i = 0; i < fields.size(); ++i)
        std::visit([&](auto member) {
            using V = std::remove_cvref_t<decltype(result.*member)>;
            if constexpr (std::is_same_v<V, double>) {
                if (anew && places[i] >= 0) {
                    r.setNumberAt(places[i], result.*member);
                    return;
                }
            }
            if (places[i] >= 0)
                putAt(r, places[i], detail::fieldVariant(result.*member));
            else
                r.set(fields[i].column, detail::fieldVariant(result.*member));
        }, fields[i].member);
}

void writeMoney(Row& r, const char* column, double v)
{
    if (v != 0 || !emptyOf(r, column))
        put(r, column, v);
}

void writeExtras(Row& r, const BordroInput& x)
{
    writeMoney(r, "ilave_ucret", x.ilave_ucret);
    writeMoney(r, "is_riski", x.is_riski);
    writeMoney(r, "aile_yardimi", x.aile_yardimi);
    writeMoney(r, "yol_parasi", x.yol_parasi);
    writeMoney(r, "yakacak_parasi", x.yakacak_parasi);
    writeMoney(r, "bos_tutar3", x.bos_tutar3);
    writeMoney(r, "ikramiye", x.ikramiye);
    writeMoney(r, "mesai_tutari", x.mesai_tutari);
    writeMoney(r, "izinodemesi", x.izinodemesi);
}

// The gross a net-paid card keeps: the monthly gross of the paid days found.
std::optional<double> cardGross(double G, double days)
{
    if (G <= 0 || days <= 0)
        return std::nullopt; // no paid day: nothing to scale the card's wage from
    return days == 30 ? R2(G) : R2(G / days * 30);
}

// The pay of the hours (`mucret`) of each person whose saved hourly sheet of the month holds one:
// the sheet's "Saatlik Puantaj Veri Al" may have set his daily wage from it, not from the card.
QHash<QString, double> hourlySheetPays(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QHash<QString, double> out;
    if (!presentTables(db).contains(QStringLiteral("saatpuantaj"), Qt::CaseInsensitive))
        return out;
    QSqlQuery q = exec(db, QStringLiteral("SELECT personel_kodu, mucret FROM saatpuantaj WHERE bordro_ay = ? AND mucret > 0"), {month.text()});
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toDouble());
    return out;
}

// The columns only the saved sheet fills in a month's row (the row's build from the card leaves
// them as they are): a row that holds them was last computed over the person's sheet row.
const char* const kSheetOnlyColumns[] = {"isgunu",  "haftasonu", "yillik_izinli_gun", "bos_integ1", "bos_integ2", "ikramiye",
                                         "ilave_ucret", "is_riski", "ucretten_kesinti_saat", "ucretten_kesinti_tutar"};
// Whether the stored row was last computed over a saved sheet row: the sheet's working days are
// written by that intake alone.
bool tookSheetRow(const Row& r) { return !emptyOf(r, "isgunu"); }

// The members of a saved sheet row the run reads (the rest are left empty).
const std::vector<Field<attendance::SheetRow>>& sheetFieldsRead()
{
    static const std::vector<Field<attendance::SheetRow>> fields = [] {
        const QStringList names{QStringLiteral("personel_kodu"), QStringLiteral("gucret"), QStringLiteral("normal_gun"),
                                QStringLiteral("normal_ucret"), QStringLiteral("tatil_gun"), QStringLiteral("ucizinli"),
                                QStringLiteral("toplam_gun"), QStringLiteral("toplam_ucret"), QStringLiteral("tmucret"),
                                QStringLiteral("ucretsizizin"), QStringLiteral("ntoplam"), QStringLiteral("htoplam"),
                                QStringLiteral("eksikgunnedeni"), QStringLiteral("ikramiye"), QStringLiteral("ilaveucret"),
                                QStringLiteral("isriski"), QStringLiteral("yemekparasi"), QStringLiteral("aileyardimi"),
                                QStringLiteral("yolparasi"), QStringLiteral("yakacakparasi"),
                                QStringLiteral("ucretten_kesinti_saat"), QStringLiteral("ucretten_kesinti_tutar"),
                                QStringLiteral("ucret_bruttenmi"), QStringLiteral("pid"), QStringLiteral("nmucret"),
                                QStringLiteral("hmucret"), QStringLiteral("ucret_kaynagi"), QStringLiteral("kart_ucreti"),
                                QStringLiteral("kart_ucret_turu"), QStringLiteral("saatlik_puantaj")};
        std::vector<Field<attendance::SheetRow>> out;
        for (const Field<attendance::SheetRow>& f : attendance::sheetFields())
            if (names.contains(f.column))
                out.push_back(f);
        if (out.size() != size_t(names.size()))
            qFatal("a sheet column the payroll run reads is not in the sheet's table");
        return out;
    }();
    return fields;
}

// The overtime a sheet row pays: the two amounts the sheet sums into its total (the correction
// window may have changed either), their sum where a row holds only that.
double sheetOvertime(const attendance::SheetRow& s)
{
    return s.nmucret > 0 || s.hmucret > 0 ? R4(s.nmucret + s.hmucret) : s.tmucret;
}

struct Work {
    size_t at = 0; // the person's row in the month's rows
    QString code, name;
    std::optional<double> newCardGross;
};

// The 2017 shortfall of each person: what the nets of September to November 2017 (with the
// AGİ) fell short of 1,404.06 in whole months; months and amounts are bound values.
QHash<QString, double> shortfall2017(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QHash<QString, double> out;
    if (month != WorkingPeriod(2017, 11) && month != WorkingPeriod(2017, 12))
        return out;
    const RowStore rows(db, QStringLiteral("bordro"));
    const auto c = [&](const char* name) { return rows.columnSql(QString::fromLatin1(name)); };
    const double floor = 140406.0 / 100;
    QString sql = QStringLiteral("SELECT %1, SUM(? - (%2 + %3)) FROM %4 WHERE ((%5 = ? OR %5 = ?) AND %6 = 30 AND %3 + %2 < ?)")
                      .arg(c("personel_kodu"), c("net_hakedis"), c("agi_gelir_vergisi"), rows.tableSql(), c("bordro_ay"), c("ssk_gun"));
    QVariantList values{floor, QStringLiteral("201709"), QStringLiteral("201710"), floor};
    if (month.month() == 12) {
        sql += QStringLiteral(" OR (%1 = ? AND %2 = 30 AND %3 + %4 * 15 / 100 < ?)")
                   .arg(c("bordro_ay"), c("ssk_gun"), c("net_hakedis"), c("asgari_gecim_indirimi"));
        values << QStringLiteral("201711") << floor;
    }
    sql += QStringLiteral(" GROUP BY %1").arg(c("personel_kodu"));
    QSqlQuery q = exec(db, sql, values);
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toDouble());
    return out;
}

} // namespace

QString childrenMessage(const QString& names)
{
    return S("Aşağıdaki çalışan personelin çocukları kayıtlarda 18 yaş üzeri ve okuyor gözüküyor!\n\rKayıtlarda okuyor "
             "gözüktükleri için asgari geçim indirimi hesaplamasında dikkate alındılar!\n\rBu çocukların eğitimlerinin devam "
             "edip etmediğini kontrol ediniz!\n\r")
        + names;
}

QString runFailedText(const WorkingPeriod& month, const QString& monthName)
{
    return QString::number(month.year()) + QLatin1Char(' ') + monthName
           + S(" Ay'ı bordrosu hesaplanamadı; ayın hiçbir kaydı değiştirilmedi");
}

namespace {
// The names of the last recount of the children, kept for the program's run with the file
// they were counted in: a declined run still reminds of them, in that company and year only.
struct CountedChildren {
    QString file;
    QString names;
};
CountedChildren& countedChildren()
{
    static CountedChildren kept;
    return kept;
}
QString waitingChildrenNames(const QSqlDatabase& db)
{
    const CountedChildren& kept = countedChildren();
    return kept.file == databasePath(db) ? kept.names : QString();
}
// Adult students counted for the minimum living allowance, which applied before 2022.
void warnAdultStudents(const QString& names, const WorkingPeriod& month)
{
    if (names.size() > 1 && month.year() < 2022)
        prompter().info(childrenMessage(names));
}
} // namespace

PayrollRun::PayrollRun(RunSetup setup) : m_s(std::move(setup)) {}

RunOutcome PayrollRun::yukle()
{
    RunOutcome out;
    const QSqlDatabase& db = m_s.db;
    const WorkingPeriod month = m_s.month;
    const RunRestriction& rs = m_s.restriction;
    const RunOptions& o = m_s.options;
    shell::WorkingYear year(db);

    // Questions and messages, every one before anything is written.
    const QString rtext = rs.text();
    if (!rtext.isEmpty())
        prompter().info(rtext + S("KISITLAMASI İLE BORDRO HESAPLANACAKTIR.") + kBreak + kBreak
                        + S("DİĞER PERSONELLER İÇİN AYRICA HESAPLAMA YAPTIRMANIZ GEREKLİDİR!"));
    const QString refusal = followingMonthRefusal(db, month);
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        out.status = RunOutcome::Status::Refused;
        return out;
    }
    const auto thisRow = year.month(month);
    const QString monthName = thisRow ? thisRow->name : month.monthName();
    if (month.month() > 1) {
        const auto prev = year.month(month.previous());
        if (prev && prev->note.isEmpty())
            prompter().warning(S("UYARI!! DİKKAT!!!\n\r\n\r") + prev->name + S(" Ay'ı bordrosu hesaplanmamış!") + kBreak
                               + S("Hesaplama sonucu kümülatif toplamlar") + kBreak
                               + S("ve vergi hesaplaması hatalı olabilir! ") + kBreak + kBreak + monthName
                               + S(" ayının bordrosu hesaplanacak") + kBreak
                               + S("ancak kümülatif toplamları kontrol edin!"));
    }
    if (prompter().yesNo(S("Bordro hesaplama işlemi yapılacaktır!\n\rDevam edilsinmi?"), Icon::None) != Answer::Yes) {
        out.status = RunOutcome::Status::Declined;
        warnAdultStudents(waitingChildrenNames(db), month);
        return out;
    }
    if (m_s.periodDay > 0)
        prompter().info(attendance::periodNotice(m_s.periodDay));
    const rates::MonthParams loaded = m_s.params ? m_s.params(month) : rates::loadPayrollParams(month);
    if (!loaded.ok()) {
        prompter().warning(loaded.failure().message());
        out.status = RunOutcome::Status::NoRates;
        return out;
    }
    const PayrollParams& p = loaded.params();
    const RunPeriod per = runPeriod(month, p.aydakigunuygula, m_s.periodDay);
    const int W = per.prorationDays;

    // The following month's lock, read again inside the run's transaction: a run of it that
    // another copy finished after the question is not undone by this one.
    struct FollowingMonthLocked {
        QString text;
    };
    // A sheet saved before the cards' wages changed: found from the run's own reading of the cards
    // and the sheet; the run is then given up with nothing written, every such person is named with
    // both figures, and on Yes the month is run again. It goes on only over differences the clerk
    // answered (another copy may change a sheet or card while the question is open).
    struct WageQuestion {
        std::vector<SheetWageDifference> differences;
    };
    std::vector<SheetWageDifference> answered;
    // Persons due without a saved sheet row in a month that has a saved sheet: named and asked
    // about before anything is computed, in the same way.
    struct MissingSheetQuestion {
        std::vector<PersonWithoutSheet> persons;
    };
    std::vector<PersonWithoutSheet> answeredMissing;
    // Rows fed from the hourly sheet, which holds other figures now: asked about the same way.
    struct HourlyQuestion {
        std::vector<HourlySheetChange> changes;
    };
    std::vector<HourlySheetChange> answeredHourly;
    // A month whose whole saved sheet this copy saw and another copy deleted since: named and
    // asked about the same way (the persons would be paid from their cards alone).
    struct DeletedSheetQuestion {
        std::vector<PersonWithoutSheet> rows;
    };
    bool deletedSheetAnswered = false;
    QSet<QString> deletedSheetNamed; // the persons that question named, not asked about again
    // The month's own row gone (another copy deleted the working year): refused, nothing written,
    // since no lock could be set on it and a login would make it again as open.
    struct MonthDeleted {};
    // A question the run gave itself up for: Yes runs the month again, No ends it with nothing written.
    const auto agreed = [&out](const QString& question) {
        out = RunOutcome{};
        if (prompter().yesNo(question, Icon::Warning) == Answer::Yes)
            return true;
        out.status = RunOutcome::Status::Declined;
        return false;
    };
    // The days the sheet divided a monthly wage by, and those a whole month pays by the day.
    const SheetMonthDays sheetDays{p.aydakigunuygula ? 30 : month.firstDay().daysInMonth(), per.length};
    for (;;) try {
        Transaction tx(db);
        if (const QString again = followingMonthRefusal(db, month); !again.isEmpty())
            throw FollowingMonthLocked{again};
        if (!year.month(month))
            throw MonthDeleted{};
        // Children counts first: the rows read them from the cards.
        out.childrenNames = ChildrenStore(db).recountAll(month, m_s.periodDay);

        // Run input, read once.
        RowStore persStore(db, pers::table);
        RowStore bordro(db, QStringLiteral("bordro"));
        std::vector<Row> monthRows = bordro.list(Where(QStringLiteral("bordroyil"), month.year()).and_(QStringLiteral("bordro_ay"), month.text()),
                                                 {Order{QStringLiteral("personel_kodu"), false, true}});
        const QHash<QString, EarlierMonths> earlier = SQLBordroRaporu(db, month);
        const QHash<QString, accounts::PayrollPayments> payments = accounts::payrollPaymentsOfMonth(db, month.text());
        const std::vector<attendance::SheetRow> sheetRows = attendance::SheetStore(db).monthFields(month, sheetFieldsRead());
        QHash<QString, const attendance::SheetRow*> sheet; // the later row of a code wins
        sheet.reserve(qsizetype(sheetRows.size()));
        for (const attendance::SheetRow& s : sheetRows)
            sheet.insert(s.personel_kodu, &s);
        if (sheetRows.empty() && !deletedSheetAnswered)
            if (const QMap<QString, QString> seen = attendance::sheetRowsSeen(db, month); !seen.isEmpty()) {
                std::vector<PersonWithoutSheet> rows;
                for (auto [code, name] : seen.asKeyValueRange())
                    rows.push_back({code, name});
                throw DeletedSheetQuestion{std::move(rows)};
            }
        // Persons whose saved row was deleted (here, after a restart or by another copy) and not
        // saved again: asked about as persons without a row, also when the month has none left.
        const QMap<QString, QString> rowsDeleted = attendance::deletedSheetRows(db, month);
        const QHash<QString, double> hourlyPays = hourlySheetPays(db, month);
        // The month had a saved sheet though none of its rows is left: its last run took one in.
        bool sheetOnceTaken = false;
        for (const Row& r : monthRows)
            sheetOnceTaken = sheetOnceTaken || tookSheetRow(r);
        const QHash<QString, double> shortfalls = p.agiTamamla ? shortfall2017(db, month) : QHash<QString, double>{};
        QHash<QString, Row> members; // the later row of a person wins
        if (p.sendika_yap)
            for (const Row& m : RowStore(db, QStringLiteral("sendikalilar")).list())
                members.insert(m.text(QStringLiteral("sperkodu")), m);

        // Row building for the persons due, in place; the run notes the stored value of each
        // column it changes in a stored row, so the store writes only the columns that changed.
        const size_t storedCount = monthRows.size();
        std::vector<Changes> changes(storedCount);
        for (Changes& c : changes)
            c.columns = &bordro.table().columns;
        const auto changesOf = [&](size_t at) { return at < storedCount ? &changes[at] : nullptr; };
        QHash<qint64, int> byPerno;
        byPerno.reserve(qsizetype(monthRows.size()));
        for (int i = 0; i < int(monthRows.size()); ++i)
            byPerno.insert(integerOf(monthRows[size_t(i)], "perno"), i);
        std::vector<Work> work;
        QSet<QString> built;
        QHash<QString, PreviousEmployer> employerOf; // by person code; the later card wins
        QHash<QString, QString> due;                 // the persons due: code -> name
        std::vector<std::pair<qint64, QString>> minimumWageCards; // key and code
        const QSet<QString> computedLater = personsComputedAfter(db, month);
        std::unordered_map<qint64, std::optional<double>> grossOnCard; // the gross a net-paid card holds, by number
        QSet<QString> sheetWageStale; // codes whose saved sheet was built from another wage than the card's
        struct KeptWage {
            qint64 pid;
            CardRecord card;
            QString kind;
        };
        std::vector<KeptWage> keptWages; // their sheet rows, as a Yes keeps them
        std::vector<SheetWageDifference> wageDifferences; // the same, with the name and both figures
        const QString monthText = month.text();
        Cards(persStore).each([&](const Card& c) {
            const QString code = c.text("pkod");
            // Only an earlier employer with figures is kept: any other reads as none.
            if (const PreviousEmployer pe = previousEmployer(c, month); pe.taxBase != 0 || pe.exemptionTotal != 0 || pe.hireMonthExemption)
                employerOf.insert(code, pe);
            else if (!employerOf.isEmpty())
                employerOf.remove(code);
            const QDate hire = c.date("giris_tarihi");
            const QDate exit = c.date("cikis_tarihi");
            if (!dueIn(hire, exit, per))
                return;
            due.insert(code, c.text("adi") + QLatin1Char(' ') + c.text("soyadi"));
            if (rs.workplaceApplies() && c.text("isyeri") != rs.workplace)
                return;
            if (rs.departmentApplies() && c.text("calistigi_bolum") != rs.department)
                return;
            if (rs.single() && c.integer("perno") != rs.singlePerno)
                return;
            const qint64 perno = c.integer("perno");
            size_t at;
            if (auto it = byPerno.constFind(perno); it != byPerno.constEnd()) {
                at = size_t(*it);
            } else {
                at = monthRows.size();
                byPerno.insert(perno, int(at));
                monthRows.push_back(bordro.newRow());
            }
            const Noting noting(monthRows[at], changesOf(at));
            // Computed from the card alone where the month's sheet holds no row of his: nothing of
            // a sheet row taken in before (a row deleted since) stays in his row.
            if (!sheet.contains(code) && tookSheetRow(monthRows[at]))
                for (const char* f : kSheetOnlyColumns)
                    clear(monthRows[at], f);
            buildRow(monthRows[at], c, p, per, o, monthText);
            if (const QString kind = c.text(pers::bruttenmi); kind == QLatin1String("H") || kind == QLatin1String("A"))
                grossOnCard[perno] = c.isEmpty(pers::brut) ? std::nullopt : std::optional<double>(c.number(pers::brut));
            built.insert(code);
            // The sheet's wage against what its own source builds from the card; a wage the sheet
            // took from the hourly sheet is its own, built from the hours and not from the card.
            if (const auto s = sheet.constFind(code); s != sheet.constEnd()) {
                const CardWage wage{c.text(pers::bruttenmi), c.number(pers::brut), c.number(pers::net), c.text(pers::gunluktenmi) == kE,
                                    c.isEmpty(pers::gunluk) ? std::nullopt : std::optional<double>(c.number(pers::gunluk))};
                const WageKind cardKind = wageKindOfCard(wage);
                const SavedSheetWage saved{(*s)->gucret, (*s)->ucret_bruttenmi, (*s)->ucret_kaynagi,
                                           {(*s)->kart_ucreti, (*s)->kart_ucret_turu}, (*s)->toplam_gun, (*s)->tatil_gun};
                const auto hours = hourlyPays.constFind(code);
                const bool fromHours = hours != hourlyPays.constEnd() && wageFromHourlySheet(saved, *hours, sheetDays);
                // The kind the row's wage is paid in, the card's of now where the row keeps none.
                const QString paidKind = paidSheetKind((*s)->ucret_bruttenmi, wage);
                if (!fromHours && sheetWageAsked(saved, wage, p.asgariucret, sheetDays)) {
                    sheetWageStale.insert(code);
                    // The row's figure in the kind Yes pays it: the day's by the day, the month's
                    // otherwise.
                    const std::optional<WageKind> kept = savedWageKind(saved);
                    const WageKind kind = kept ? *kept
                                          : cardKind == WageKind::Daily ? WageKind::Daily
                                          : paidKind == QLatin1String("H") ? WageKind::Net
                                                                           : WageKind::Gross;
                    const double figure = kind == WageKind::Daily ? R2((*s)->gucret) : sheetMonthlyWage((*s)->gucret, kind, sheetDays);
                    const CardRecord now = cardRecordOf(wage, p.asgariucret);
                    const double card = cardKind == WageKind::Daily ? R2(now.figure) : now.figure;
                    wageDifferences.push_back({code, due.value(code), figure, card, kind, cardKind, kept.has_value(), R2((*s)->gucret)});
                    // Kept by the clerk's Yes: the row's wage is his, beside the card of now.
                    keptWages.push_back({(*s)->pid, now, paidKind});
                }
                // The sheet's figure is paid in the kind its row was built in: a row built on a net
                // is grossed up, one built on a gross is paid as that gross.
                const QString rowKind = textOf(monthRows[at], "ucret_bruttenmi");
                const bool builtNet = paidKind == QLatin1String("H");
                if (builtNet != (rowKind == QLatin1String("H") || rowKind == QLatin1String("A"))) {
                    put(monthRows[at], "ucret_bruttenmi", builtNet ? QStringLiteral("H") : kE);
                    if (builtNet)
                        put(monthRows[at], "sicil_net_ucret", sheetMonthlyWage((*s)->gucret, WageKind::Net, sheetDays));
                    else
                        clear(monthRows[at], "sicil_net_ucret");
                }
            }
            // A minimum-wage card follows the month's minimum wage (written once the cards are read),
            // unless a later month of the person is computed: its wage stays.
            if (c.text(pers::bruttenmi) == QLatin1String("B") && toKurus(c.number(pers::brut)) != toKurus(p.asgariucret)
                && !computedLater.contains(code))
                minimumWageCards.emplace_back(c.integer("pid"), code);
        });
        if (!std::all_of(wageDifferences.begin(), wageDifferences.end(), [&](const SheetWageDifference& d) {
                return std::find(answered.begin(), answered.end(), d) != answered.end();
            }))
            throw WageQuestion{std::move(wageDifferences)};
        // The rows computed from the sheet that were fed from the hourly sheet, beside its figures of now.
        std::vector<HourlySheetChange> hourlyChanges;
        {
            bool fed = false;
            for (const attendance::SheetRow& s : sheetRows)
                fed = fed || !s.saatlik_puantaj.isEmpty();
            const std::optional<attendance::HourlyFigures> hourlyNow =
                fed ? attendance::hourlyFigures(db, month) : std::nullopt;
            if (hourlyNow)
                for (const QString& code : std::as_const(built))
                    if (const auto s = sheet.constFind(code); s != sheet.constEnd() && !(*s)->saatlik_puantaj.isEmpty()) {
                        const QString now = hourlyNow->value(code, attendance::kHourlyRowGone);
                        if (now != (*s)->saatlik_puantaj)
                            hourlyChanges.push_back({code, due.value(code), (*s)->saatlik_puantaj, now});
                    }
            std::sort(hourlyChanges.begin(), hourlyChanges.end(),
                      [](const HourlySheetChange& a, const HourlySheetChange& b) { return a.code < b.code; });
            if (!hourlyChanges.empty()) {
                if (hourlyChanges != answeredHourly)
                    throw HourlyQuestion{std::move(hourlyChanges)};
                // Answered for: the rows are taken as saved beside the hourly sheet of now, and not
                // asked about again until it changes again.
                RowStore sheetStore(db, attendance::kTable);
                for (const HourlySheetChange& c : hourlyChanges)
                    sheetStore.update(Row{{QStringLiteral("pid"), sheet.value(c.code)->pid}, {QStringLiteral("saatlik_puantaj"), c.now}});
            }
        }
        if (!keptWages.empty()) {
            // The wages the clerk kept with his Yes are his from now on: the sheet opens with them
            // and the run pays them unasked until the card changes again.
            RowStore sheetStore(db, attendance::kTable);
            for (const KeptWage& k : keptWages)
                sheetStore.update(Row{{QStringLiteral("pid"), k.pid},
                                      {QStringLiteral("ucret_kaynagi"), attendance::kWageChosen},
                                      {QStringLiteral("kart_ucreti"), k.card.figure},
                                      {QStringLiteral("kart_ucret_turu"), k.card.kind},
                                      {QStringLiteral("ucret_bruttenmi"), k.kind}});
        }
        countedChildren() = CountedChildren{databasePath(db), out.childrenNames};
        for (const auto& [key, code] : minimumWageCards) {
            const std::optional<Row> whole = persStore.load(key);
            if (!whole)
                throw DbError(S("Personel kartı güncellenemedi: ") + code);
            PersonRow card(*whole);
            card.set(pers::brut, p.asgariucret);
            PersonnelSaver saver(db, [&loaded]() { return loaded; });
            if (!saver.post(card, false))
                throw DbError(S("Personel kartı güncellenemedi: ") + code);
        }

        // Nobody selected: nothing is written, the month's lock included.
        if (built.isEmpty()) {
            prompter().warning(S(kNobodyToCompute));
            out.status = RunOutcome::Status::Nobody;
            return out;
        }

        // The rows the later steps touch: only those rebuilt from a card now. A row the run did
        // not rebuild (its person no longer due, or outside the restriction) keeps every figure
        // as stored: computed again, its stored exemption would be read as an earlier employer's.
        for (size_t at = 0; at < monthRows.size(); ++at) {
            const Row& r = monthRows[at];
            const QString code = textOf(r, "personel_kodu");
            if (!built.contains(code))
                continue;
            if (rs.single() && code != rs.singlePkod)
                continue;
            if (rs.workplaceApplies() && textOf(r, "isyeri") != rs.workplace)
                continue;
            if (rs.departmentApplies() && textOf(r, "calis_bolum") != rs.department)
                continue;
            work.push_back(Work{at, code, nameOf(r, "personel_adi", "personel_soyadi"), {}});
        }

        // Paid days beyond the month stop the run before anything is kept.
        // A whole month of W days (30 under `aydakigunuygula`) is always payable.
        const int dayBound = std::min(31, std::max(W, per.periodDay > 0 ? per.length : month.firstDay().daysInMonth()));
        QStringList tooMany;
        for (const Work& w : work) {
            const auto s = sheet.constFind(w.code);
            const double days = s != sheet.constEnd() ? (*s)->toplam_gun : numberOf(monthRows[w.at], "calis_gun");
            if (days > dayBound)
                tooMany << w.name + QStringLiteral(" (") + QString::number(days) + QStringLiteral(" gün)");
        }
        if (!tooMany.isEmpty()) {
            prompter().warning(S("Aşağıdaki personelin ödenen gün sayısı ayın gün sayısından (") + QString::number(dayBound)
                               + S(") fazla! Bordro hesaplanmadı.") + kBreak + tooMany.join(kBreak));
            out.status = RunOutcome::Status::TooManyDays;
            return out;
        }

        // Persons computed from their cards alone though the month has a saved sheet, also where
        // none of its rows is left (a deletion by another copy was asked about on its own), and
        // those whose own row was deleted.
        const bool sheetOfTheMonth = !sheet.isEmpty() || (sheetOnceTaken && !deletedSheetAnswered);
        QStringList deletedComputed; // persons with a deleted row computed from their cards
        for (const Work& w : work)
            if (!sheet.contains(w.code) && rowsDeleted.contains(w.code))
                deletedComputed << w.code;
        if (sheetOfTheMonth || !deletedComputed.isEmpty()) {
            std::vector<PersonWithoutSheet> missing;
            for (const Work& w : work)
                if (!sheet.contains(w.code)
                    && (sheetOfTheMonth || (rowsDeleted.contains(w.code) && !deletedSheetNamed.contains(w.code))))
                    missing.push_back({w.code, w.name});
            if (!std::all_of(missing.begin(), missing.end(), [&](const PersonWithoutSheet& m) {
                    return std::find(answeredMissing.begin(), answeredMissing.end(), m) != answeredMissing.end();
                }))
                throw MissingSheetQuestion{std::move(missing)};
        }

        const bool sheetHasRows = !sheet.isEmpty();
        int done = 0;
        const std::vector<ColumnDef>& bordroColumns = bordro.table().columns;
        const int bidAt = bordro.column(QStringLiteral("bid"));
        int stored = 0;
        // Each row computed, then stored while it is at hand (only the columns that changed, and its
        // card), in the same order as before.
        for (Work& w : work) {
            {
                Row& r = monthRows[w.at];
                const Noting noting(r, changesOf(w.at));
                const accounts::PayrollPayments pay = payments.value(w.code);
                RowContext ctx;
                ctx.advances = pay.advances;
                ctx.privateInsurance = pay.insurance;
                if (numberOf(r, "agi_oran") > 0 && shortfalls.contains(w.code))
                    ctx.shortfall2017 = shortfalls.value(w.code);

                // Earlier months: assigned, so a second run gives the same totals.
                const PreviousEmployer pe = employerOf.value(w.code);
                const EarlierMonths em = earlier.value(w.code);
                const double sx = minimumWageExempt(month) ? em.exemptionBases : 0;
                put(r, "onceki_aylarGVmatrahi", pe.taxBase + R2(em.taxBases + sx));
                put(r, "onceki_aylarNETtoplami", pe.exemptionTotal + R2(em.exemptionBases));
                put(r, "sendika_aidati", 0.0);

                // Union dues.
                std::optional<UnionRule> rule;
                if (p.sendika_yap) {
                    if (auto m = members.constFind(w.code); m != members.constEnd()) {
                        UnionRule u{m->text(QStringLiteral("skesinti_sekli")), m->number(QStringLiteral("kesinti_tutari")),
                                    m->number(QStringLiteral("kesinti_oran")), m->number(QStringLiteral("kesinti_saat")),
                                    m->number(QStringLiteral("kesinti_yap_saat"))};
                        if (u.form == kDueRate || u.form == kDueHours || u.form == kDueAmount) {
                            const double yev = numberOf(r, "yevmiye");
                            const double daily = yev > 0 ? yev : numberOf(r, "brut_hakedis") / 30;
                            const double due = unionDue(u, numberOf(r, "brut_hakedis"), daily);
                            if (due > 0)
                                put(r, "sendika_aidati", due);
                            put(r, "sendika_yap", m->text(QStringLiteral("vergi_muaf")) == kE ? QStringLiteral("0") : QStringLiteral("1"));
                            rule = u;
                        }
                    }
                }

                // Gross-up of an agreed net: "H" and "A" are net, any other kind gross.
                const QString kind = textOf(r, "ucret_bruttenmi");
                const bool netPaid = kind == QLatin1String("H") || kind == QLatin1String("A");
                if (netPaid) {
                    BordroInput x = bordroInput(r);
                    const double sicil = x.sicil_net_ucret;
                    const double T = x.calis_gun != W ? sicil / W * x.calis_gun : sicil;
                    const auto pass = [&](double BordroInput::*f, bool sgk, bool tax) {
                        const double v = x.*f;
                        return GrossStep{f, v, v, v > 0 && !o.ekYardimBrut && (sgk || tax)};
                    };
                    const std::vector<GrossStep> steps{
                        pass(&BordroInput::ilave_ucret, p.ilaveucretsgk, p.ilaveucretvergi),
                        pass(&BordroInput::is_riski, p.is_riski_ssk, p.is_riski_vergi),
                        pass(&BordroInput::aile_yardimi, p.aile_yardimi_ssk, p.aile_yardimi_vergi),
                        pass(&BordroInput::yol_parasi, p.yol_parasi_ssk, p.yol_parasi_vergi),
                        pass(&BordroInput::yakacak_parasi, p.yakacak_parasi_ssk, p.yakacak_parasi_vergi),
                        pass(&BordroInput::bos_tutar3, p.yemek_yardimi_ssk, p.yemek_yardimi_vergi)};
                    const double G = grossUp(x, p, ctx, T, steps);
                    put(r, "brut_ucreti", x.calis_gun != W && x.calis_gun > 0 ? R2(G / x.calis_gun * W) : R2(G));
                    put(r, "brut_hakedis", R3(G));
                    writeExtras(r, x);
                    if (G > 0)
                        w.newCardGross = numberOf(r, "brut_ucreti");
                }

                // Leave pay of the month.
                if (pay.hasLeavePay) {
                    put(r, "izinodemesi", pay.leavePay);
                    put(r, "izinodemegun", pay.leaveDays);
                } else if (numberOf(r, "izinodemesi") > 0 || integerOf(r, "izinodemegun") > 0) {
                    clear(r, "izinodemesi");
                    clear(r, "izinodemegun");
                }

                // The saved attendance sheet.
                if (sheetHasRows) {
                    const auto it = sheet.constFind(w.code);
                    if (it == sheet.constEnd()) {
                        out.notInSheet << w.name + S(" Puantajda bulunamadı.");
                    } else {
                        const attendance::SheetRow& s = **it;
                        const auto positive = [&](const char* f, double v) {
                            if (v > 0)
                                put(r, f, v);
                            else
                                clear(r, f);
                        };
                        put(r, "yevmiye", s.gucret);
                        put(r, "isgunu", s.normal_gun);
                        put(r, "haftasonu", s.tatil_gun);
                        if (s.ucizinli > 0)
                            put(r, "yillik_izinli_gun", s.ucizinli);
                        put(r, "calis_gun", double(s.toplam_gun));
                        const double overtime = sheetOvertime(s);
                        if (overtime > 0)
                            put(r, "mesai_tutari", overtime);
                        put(r, "toplam_brut_ucret", s.toplam_ucret);
                        positive("ucretsizizin", s.ucretsizizin >= 1 ? s.ucretsizizin : 0);
                        positive("bos_integ1", s.ntoplam > 0 ? std::nearbyint(s.ntoplam) : 0);
                        positive("bos_integ2", s.htoplam > 0 ? std::nearbyint(s.htoplam) : 0);
                        if (s.eksikgunnedeni.isEmpty())
                            clear(r, "eksikgunnedeni");
                        else
                            put(r, "eksikgunnedeni", s.eksikgunnedeni.left(2));
                        positive("ikramiye", s.ikramiye);
                        positive("ilave_ucret", o.ilaveucret ? s.ilaveucret : 0);
                        positive("is_riski", o.isriski ? s.isriski : 0);
                        positive("bos_tutar3", s.yemekparasi);
                        positive("aile_yardimi", s.aileyardimi);
                        positive("yol_parasi", s.yolparasi);
                        positive("yakacak_parasi", s.yakacakparasi);
                        put(r, "ucretten_kesinti_saat", s.ucretten_kesinti_saat);
                        put(r, "ucretten_kesinti_tutar", s.ucretten_kesinti_tutar);
                        if (s.toplam_gun == 0 && numberOf(r, "sendika_aidati") > 0)
                            put(r, "sendika_aidati", 0.0);
                        // A sheet built from another wage than the card's pays its own: the row's monthly
                        // wage is the sheet's, and no figure of it goes back on the card.
                        const bool staleWage = sheetWageStale.contains(w.code);
                        if (!netPaid) {
                            put(r, "brut_hakedis", s.normal_ucret);
                            if (staleWage)
                                put(r, "brut_ucreti", R2(s.gucret * W));
                        } else {
                            put(r, "sicil_net_ucret", s.normal_ucret);
                            BordroInput x = bordroInput(r);
                            const bool ek = !o.ekYardimBrut;
                            const auto step = [&](double BordroInput::*f, double amount, bool runs) {
                                return GrossStep{f, amount, x.*f, amount > 0 && runs};
                            };
                            const std::vector<GrossStep> steps{
                                step(&BordroInput::ikramiye, s.ikramiye, !o.primBrut),
                                step(&BordroInput::mesai_tutari, sheetOvertime(s), true),
                                step(&BordroInput::ilave_ucret, s.ilaveucret, ek && (p.ilaveucretsgk || p.ilaveucretvergi)),
                                step(&BordroInput::is_riski, s.isriski, ek && (p.is_riski_ssk || p.is_riski_vergi)),
                                step(&BordroInput::aile_yardimi, s.aileyardimi, ek && (p.aile_yardimi_ssk || p.aile_yardimi_vergi)),
                                step(&BordroInput::yol_parasi, s.yolparasi, ek && (p.yol_parasi_ssk || p.yol_parasi_vergi)),
                                step(&BordroInput::yakacak_parasi, s.yakacakparasi, ek && (p.yakacak_parasi_ssk || p.yakacak_parasi_vergi)),
                                step(&BordroInput::bos_tutar3, s.yemekparasi, ek && (p.yemek_yardimi_ssk || p.yemek_yardimi_vergi)),
                                step(&BordroInput::izinodemesi, x.izinodemesi, true)};
                            const double G = grossUp(x, p, ctx, s.normal_ucret, steps);
                            put(r, "brut_hakedis", R3(G));
                            writeExtras(r, x);
                            if (staleWage) {
                                put(r, "brut_ucreti", s.toplam_gun > 0 && s.toplam_gun != W ? R2(G / s.toplam_gun * W) : R2(G));
                                w.newCardGross.reset();
                            } else if (const auto card = cardGross(G, s.toplam_gun)) {
                                w.newCardGross = card;
                            }
                        }
                    }
                }

                // Gross to net.
                BordroInput in = bordroInput(r);
                BordroResult res = grossToNet(in, p, ctx);
                storeComputed(res, r);
                if (res.belowMinimumWage)
                    out.belowMinimumWage << w.name;
                // SGK incentive.
                clear(r, "tesvik_SGK");
                IncentiveRow ir{textOf(r, "SSKkanunno"), textOf(r, "emekli"), res.ssk_gun, res.ssk_isci,
                                res.ssk_isveren, res.issiz_isci, res.issiz_isveren, res.ssk_matrahi};
                if (const auto support = sgkIncentive(ir, p))
                    put(r, "tesvik_SGK", *support);
                // Net to the whole lira when asked.
                if (o.netKusurat) {
                    DueOfGross due;
                    if (rule && rule->form == kDueRate)
                        due = [u = *rule](double gross) { return unionDue(u, gross, 0); };
                    const NetRounding nr = roundNetToLira(in, p, ctx, due);
                    if (nr.outcome == NetRounding::Outcome::Rounded) {
                        storeComputed(nr.row, r);
                        put(r, "sendika_aidati", nr.unionDue);
                    } else if (nr.outcome == NetRounding::Outcome::NoWholeLira) {
                        out.notRounded << w.name;
                    }
                }
            }
            Row& row = monthRows[w.at];
            if (const qint64 bid = row.integerAt(bidAt); bid > 0) {
                // Only the columns that changed, so a rerun writes little.
                std::optional<Row> changed;
                const auto change = [&]() -> Row& {
                    if (!changed) {
                        changed = bordro.newRow();
                        changed->setAt(bidAt, bid);
                    }
                    return *changed;
                };
                if (Changes* noted = changesOf(w.at)) {
                    std::vector<std::pair<int, QVariant>>& was = noted->was;
                    std::sort(was.begin(), was.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                    for (const auto& [i, v] : was)
                        if (i != bidAt && row.hasAt(i) && !sameStored(bordroColumns[size_t(i)], v, row.at(i)))
                            change().setAt(i, row.at(i));
                } else {
                    for (int i = 0; i < int(bordroColumns.size()); ++i)
                        if (i != bidAt && row.hasAt(i) && !sameStored(bordroColumns[size_t(i)], QVariant(), row.at(i)))
                            change().setAt(i, row.at(i));
                }
                for (const auto& [name, v] : row.others()) // refused by the store, as any undeclared name
                    change().set(name, v);
                if (changed)
                    bordro.update(*changed);
            } else {
                row.dropAt(bidAt);
                bordro.insert(row);
            }
            if (w.newCardGross && !computedLater.contains(w.code)) {
                // A card that already holds that gross is left as it is, and so is one a later
                // computed month wrote.
                const qint64 perno = integerOf(row, "perno");
                const auto held = grossOnCard.find(perno);
                if (held == grossOnCard.end() || !held->second || R4(*held->second) != R4(*w.newCardGross)) {
                    persStore.updateWhere(Where(QStringLiteral("perno"), perno), Row{{pers::brut, *w.newCardGross}});
                    grossOnCard[perno] = *w.newCardGross;
                }
            }
            ++stored;
            if (m_s.afterStoredRow)
                m_s.afterStoredRow(stored);
            if (m_s.progress)
                m_s.progress(++done, int(work.size()));
        }
        out.rows = stored;
        // Computed from their cards with the clerk's Yes: not asked about again.
        attendance::forgetDeletedSheetRows(db, month, deletedComputed);
        year.setClosed(month, true);
        if (!year.isClosed(month))
            throw DbError(S("Bordro hesaplandı olarak işaretlenemedi: ") + monthName);
        out.check = BordroKontrol(due, monthRows);
        out.stalePostings = payroll_exports::stalePostingsText(monthName, payroll_exports::stalePayrollPostings(db, month));
        // The sheet's own postings of the month, against the sheet the run took in.
        if (const QString sheet = attendance::staleSheetPostingsText(monthName, attendance::staleSheetPostings(db, month)); !sheet.isEmpty())
            out.stalePostings += (out.stalePostings.isEmpty() ? QString() : QStringLiteral("\n\r\n\r")) + sheet;
        tx.commit();
        if (deletedSheetAnswered)
            attendance::forgetSheetRowsSeen(db, month); // answered for: not asked about again
        break;
    } catch (const MonthDeleted&) {
        prompter().warning(shell::monthDeletedText(month) + kBreak + S("Bordro hesaplanmadı; hiçbir şey kayıt edilmedi.")
                           + kBreak + S(shell::kMsgLogInAgainForTheYear));
        out.status = RunOutcome::Status::Refused;
        return out;
    } catch (const DeletedSheetQuestion& asked) {
        if (!agreed(deletedSheetQuestion(monthName, asked.rows)))
            return out;
        deletedSheetAnswered = true;
        for (const PersonWithoutSheet& r : asked.rows)
            deletedSheetNamed.insert(r.code);
    } catch (const WageQuestion& asked) {
        if (!agreed(sheetWageQuestion(monthName, asked.differences)))
            return out;
        answered = asked.differences;
    } catch (const HourlyQuestion& asked) {
        if (!agreed(hourlySheetQuestion(monthName, asked.changes)))
            return out;
        answeredHourly = asked.changes;
    } catch (const MissingSheetQuestion& asked) {
        if (!agreed(missingSheetQuestion(monthName, asked.persons)))
            return out;
        answeredMissing = asked.persons;
    } catch (const DbError& e) {
        // The run is one transaction: a failed write leaves the whole month as it was, and the
        // clerk reads which file failed, why and what to do.
        out.status = RunOutcome::Status::Failed;
        out.message = failureMessage(runFailedText(month, monthName), e);
        prompter().error(out.message);
        return out;
    } catch (const FollowingMonthLocked& refused) {
        // Shown once the transaction has let go of the file: nothing was written.
        prompter().info(refused.text);
        out.status = RunOutcome::Status::Refused;
        return out;
    } catch (const PayrollError& e) {
        out.status = RunOutcome::Status::Failed;
        out.message = e.message();
        prompter().error(e.message());
        return out;
    }

    // After the commit: the check, the end message and the lists.
    if (!out.check.passes())
        prompter().warning(out.check.message(monthName));
    prompter().info(QString::number(month.year()) + QLatin1Char(' ') + monthName + S(" Ay'ı Bordro hesaplama işlemi tamamlandı!"));
    if (!out.stalePostings.isEmpty())
        prompter().warning(out.stalePostings);
    if (!out.belowMinimumWage.isEmpty())
        prompter().info(QString::number(out.belowMinimumWage.size()) + S(" adet işçi asgari ücret altında çalışıyor!") + kBreak
                        + out.belowMinimumWage.join(QStringLiteral(", ")));
    if (!out.notRounded.isEmpty())
        prompter().info(notRoundedListText(out.notRounded));
    warnAdultStudents(out.childrenNames, month);
    return out;
}

} // namespace velmora::payroll
