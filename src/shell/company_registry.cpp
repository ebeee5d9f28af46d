/*
 * Defines the `firmalar` table once for the registry and the company files, and moves its rows
 * between storage and memory. The column definition yields the field list, and that list drives
 * loading, storing, comparing and merging, so a new column joins all of them by itself. Secrets
 * are deciphered on the way in and enciphered on the way out. A save can write a whole row or
 * merge only the changed fields with what another instance stored meanwhile; the company file's
 * own copy is then replaced from the registry row, and the open company's credentials are read
 * from that copy.
 */
#include "shell/company_registry.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/row_store.h"
#include "common/secrets.h"

namespace velmora::shell {

namespace {
TableDef buildFirmalarTable()
{
    using namespace col;
    std::vector<ColumnDef> c{autoKey(QStringLiteral("fid")),
                             text(QStringLiteral("kodu"), 30),
                             text(QStringLiteral("firmaadi"), 120),
                             integer(QStringLiteral("calismayili")),
                             text(QStringLiteral("oncekikodu"), 12),
                             text(QStringLiteral("adres"), 120),
                             text(QStringLiteral("ilce"), 80),
                             text(QStringLiteral("il"), 80),
                             text(QStringLiteral("posta"), 80),
                             text(QStringLiteral("tel1"), 20),
                             text(QStringLiteral("tel2"), 20),
                             text(QStringLiteral("tel3"), 20),
                             text(QStringLiteral("fax"), 20),
                             text(QStringLiteral("vergino"), 11),
                             text(QStringLiteral("TCKimlik_no"), 12),
                             text(QStringLiteral("sskno"), 40),
                             text(QStringLiteral("kontrolno"), 6),
                             text(QStringLiteral("aracino"), 10),
                             text(QStringLiteral("sskM"), 1),
                             text(QStringLiteral("sskISKOLU"), 4),
                             text(QStringLiteral("sskUNITEY"), 2),
                             text(QStringLiteral("sskUNITEE"), 2),
                             text(QStringLiteral("sskISYERISIRA"), 7),
                             text(QStringLiteral("sskILKODU"), 3),
                             text(QStringLiteral("sskILCE"), 2),
                             text(QStringLiteral("sskKONTROL"), 2),
                             text(QStringLiteral("sskARACI"), 3),
                             text(QStringLiteral("calbakno"), 30),
                             text(QStringLiteral("mail"), 30),
                             text(QStringLiteral("web"), 30),
                             text(QStringLiteral("veriyolu"), 120),
                             // The e-declaration user name and passwords are stored enciphered,
                             // which is longer than the typed text.
                             text(QStringLiteral("aciklama")),
                             text(QStringLiteral("sorumlu1"), 50),
                             text(QStringLiteral("sorumlu2")),
                             text(QStringLiteral("sorumlu3")),
                             text(QStringLiteral("vergiozel"), 3).withDefault(QStringLiteral("H")),
                             text(QStringLiteral("bostext1"), 50),
                             text(QStringLiteral("bostext2"), 50)};
    for (int i = 3; i <= 10; ++i)
        c.push_back(text(QStringLiteral("bostext%1").arg(i), 50));
    // "E" when the company works in manufacturing (the five-point incentive's sector).
    c.push_back(text(QStringLiteral("imalat"), 1).withDefault(QStringLiteral("H")));
    // The tax office (its name or code in the tax office list) the withholding declaration reads.
    c.push_back(text(QStringLiteral("vergidairesi"), 50));
    TableDef t{QStringLiteral("firmalar"), std::move(c), {}, {}};
    return t;
}

const TableDef& firmalarTable()
{
    static const TableDef t = buildFirmalarTable();
    return t;
}

// Gives the plain text of a stored secret. Text that is enciphered but cannot be deciphered comes
// back empty, the same as a secret never entered.
QString decipher(const QVariant& stored)
{
    const QString s = stored.toString();
    // A value written before the fields were enciphered is taken as typed; the next save
    // enciphers it.
    if (!isEncryptedSecret(s))
        return s;
    return decryptSecret(s).value_or(QString());
}
} // namespace

// Both kinds get the same definition, which lets writeCopy carry every field of a registry row
// into a company file.
void registerCompanyTables()
{
    const TableDef t = firmalarTable();
    SchemaRegistry::instance().add(DbKind::Genel, t);
    SchemaRegistry::instance().add(DbKind::Company, t);
}

// Taken from the table definition on first use. The key is left out because it travels apart, in
// CompanyRow::fid, and differs between the registry and a company's copy.
const QStringList& companyFields()
{
    static const QStringList fields = [] {
        QStringList out;
        for (const ColumnDef& c : firmalarTable().columns)
            if (!c.primaryKey)
                out << c.name;
        return out;
    }();
    return fields;
}

// composeSskNo joins the parts in this order, and sskPartWidths matches it index by index, so the
// two lists must change together.
const QStringList& sskPartFields()
{
    static const QStringList f{QStringLiteral("sskM"),          QStringLiteral("sskISKOLU"), QStringLiteral("sskUNITEY"),
                               QStringLiteral("sskUNITEE"),     QStringLiteral("sskISYERISIRA"),
                               QStringLiteral("sskILKODU"),     QStringLiteral("sskILCE")};
    return f;
}

QList<int> sskPartWidths() { return {1, 4, 2, 2, 7, 3, 2}; }

// Consulted by fromStored, toStored and updateChanged alike. A field added here needs a column
// without a width limit, since the enciphered text is longer than the typed one.
const QStringList& encryptedCompanyFields()
{
    static const QStringList f{QStringLiteral("aciklama"), QStringLiteral("sorumlu2"), QStringLiteral("sorumlu3")};
    return f;
}

const QStringList& branchList()
{
    static const QStringList b{
        QStringLiteral("01-AVCILIK, BALIKÇILIK, TARIM VE ORMANCILIK"),
        QStringLiteral("02-GIDA SANAYİİ"),
        QStringLiteral("03-MADENCİLİK  VE TAŞ OCAKLARI"),
        QStringLiteral("04-PETROL, KİMYA, LASTİK, PLASTİK VE İLAÇ"),
        QStringLiteral("05-DOKUMA, HAZIR GİYİM VE DERİ"),
        QStringLiteral("06-AĞAÇ VE KÂĞIT"),
        QStringLiteral("07-İLETİŞİM"),
        QStringLiteral("08-BASIN, YAYIN  VE GAZETECİLİK"),
        QStringLiteral("09-BANKA, FİNANS  VE SİGORTA"),
        QStringLiteral("10-TİCARET, BÜRO, EĞİTİM VE GÜZEL SANATLAR"),
        QStringLiteral("11-ÇİMENTO, TOPRAK  VE CAM"),
        QStringLiteral("12-METAL"),
        QStringLiteral("13-İNŞAAT"),
        QStringLiteral("14-ENERJİ"),
        QStringLiteral("15-TAŞIMACILIK"),
        QStringLiteral("16-GEMİ YAPIMI VE DENİZ TAŞIMACILIĞI, ARDİYE VE ANTREPOCULUK"),
        QStringLiteral("17-SAĞLIK  VE SOSYAL HİZMETLER"),
        QStringLiteral("18-KONAKLAMA  VE EĞLENCE İŞLERİ"),
        QStringLiteral("19-SAVUNMA VE GÜVENLİK"),
        QStringLiteral("20-GENEL İŞLER")};
    return b;
}

CompanyInfo CompanyRow::info() const
{
    return CompanyInfo{code(), name(), text(QStringLiteral("tel1")), ownRates()};
}

// `fid` stays 0, which marks the row as not stored until CompanyTable::insert sets it.
CompanyRow CompanyRow::fresh(const QString& code)
{
    CompanyRow r;
    r.set(QStringLiteral("kodu"), code);
    r.set(QStringLiteral("vergiozel"), QStringLiteral("H"));
    return r;
}

// The parts are joined as they stand, with no padding: "1", "2222", "01", "01", "0000007", "034",
// "05" give the 21 characters "122220101000000703405". A part shorter than its width shortens the
// number and moves the parts after it.
QString composeSskNo(const CompanyRow& row)
{
    QString out;
    for (const QString& f : sskPartFields())
        out += row.text(f);
    return out;
}

// The two defaults fill only empty fields, so "Pasif" or "E" is kept. `sskno` is overwritten each
// time, so a value set on it directly does not last.
void completeForSaving(CompanyRow& row)
{
    if (row.text(QStringLiteral("bostext2")).isEmpty())
        row.set(QStringLiteral("bostext2"), QStringLiteral("Aktif"));
    if (row.text(QStringLiteral("vergiozel")).isEmpty())
        row.set(QStringLiteral("vergiozel"), QStringLiteral("H"));
    row.set(QStringLiteral("sskno"), composeSskNo(row));
}

// ---- CompanyTable ----

RowStore CompanyTable::store() const { return RowStore(m_db, firmalarTable()); }

// Sets every field, even those stored as NULL, so has() is true for all of them on a loaded row.
CompanyRow CompanyTable::fromStored(const Row& stored)
{
    CompanyRow r;
    r.fid = int(stored.integer(QStringLiteral("fid")));
    for (const QString& f : companyFields()) {
        const QVariant v = stored.value(f);
        r.set(f, encryptedCompanyFields().contains(f) ? QVariant(decipher(v)) : v);
    }
    return r;
}

// Leaves `fid` out: an insert gets its key from the store, and update() adds the key itself.
// Fields the row never had are included as unset values, so a whole-row write covers every column.
Row CompanyTable::toStored(const CompanyRow& row)
{
    Row out;
    for (const QString& f : companyFields()) {
        QVariant v = row.value(f);
        if (encryptedCompanyFields().contains(f))
            v = encryptSecret(v.toString());
        out.set(f, v);
    }
    return out;
}

std::optional<CompanyRow> CompanyTable::byId(int fid) const
{
    const std::optional<Row> r = store().load(fid);
    return r ? std::optional<CompanyRow>(fromStored(*r)) : std::nullopt;
}

// When several rows share a code, the one that comes first by `fid` is taken.
std::optional<CompanyRow> CompanyTable::byCode(const QString& code) const
{
    const std::optional<Row> r = store().first(Where(QStringLiteral("kodu"), code), {Order{QStringLiteral("fid")}});
    return r ? std::optional<CompanyRow>(fromStored(*r)) : std::nullopt;
}

std::optional<CompanyRow> CompanyTable::first() const
{
    const std::optional<Row> r = store().first({}, {Order{QStringLiteral("fid")}});
    return r ? std::optional<CompanyRow>(fromStored(*r)) : std::nullopt;
}

QList<CompanyRow> CompanyTable::all() const
{
    QList<CompanyRow> out;
    for (const Row& r : store().list({}, {Order{QStringLiteral("fid")}}))
        out << fromStored(r);
    return out;
}

// Reads the code straight from the stored rows, so no secret is deciphered for it.
QStringList CompanyTable::codes() const
{
    QStringList out;
    for (const Row& r : store().list({}, {Order{QStringLiteral("fid")}}))
        out << r.text(QStringLiteral("kodu"));
    return out;
}

int CompanyTable::count() const { return store().count(); }

// The row's previous `fid` plays no part; the new key is written back into the caller's row.
void CompanyTable::insert(CompanyRow& row) { row.fid = int(store().insert(toStored(row))); }

// Writes every column from `row`, including those another instance may have changed since it was
// read. updateChanged is the one that merges.
void CompanyTable::update(const CompanyRow& row)
{
    Row r = toStored(row);
    r.set(QStringLiteral("fid"), row.fid);
    store().update(r);
}

// Compares three versions of the row: as loaded, as edited, and as stored now. With `tel1` loaded
// as "111" and edited to "222", a stored "111" is overwritten, a stored "222" is no conflict, and
// a stored "333" refuses the whole save. The early returns leave before anything is written.
LoadedSave CompanyTable::updateChanged(const CompanyRow& loaded, const CompanyRow& current, CompanyRow* stored)
{
    LoadedSave result;
    // Compared as text, so a NULL equals an empty string and the number 2024 equals a typed
    // "2024"; otherwise such pairs would count as changes.
    const auto same = [](const QVariant& a, const QVariant& b) { return a.toString() == b.toString(); };
    Transaction tx(m_db); // a writer from the start: the row read stays true until commit
    const std::optional<CompanyRow> now = byId(current.fid);
    if (!now) {
        result.outcome = LoadedSave::Outcome::NotFound;
        return result;
    }
    // Filled before the checks, so that a refused caller gets the row as it stands now.
    if (stored)
        *stored = *now;
    // `sskno` is derived from the parts. Compared like the others, it could report a conflict when
    // two instances changed different parts, which can be merged.
    const QString sskNo = QStringLiteral("sskno");
    QStringList changed;
    for (const QString& f : companyFields()) {
        if (f == sskNo || same(current.value(f), loaded.value(f)))
            continue;
        changed << f;
        // On refusal `columns` names the conflicting fields; after a write it names the fields
        // written.
        if (!same(now->value(f), loaded.value(f)) && !same(now->value(f), current.value(f)))
            result.columns << f;
    }
    if (!result.columns.isEmpty()) {
        result.outcome = LoadedSave::Outcome::ChangedMeanwhile;
        return result;
    }
    // Starting from the stored row keeps the other instance's changes to fields not edited here.
    CompanyRow merged = *now;
    for (const QString& f : std::as_const(changed))
        merged.set(f, current.value(f));
    completeForSaving(merged);
    // If the other instance changed `sskM` and this one `sskILCE`, `sskno` is rebuilt from both
    // and has to be written too. An empty `bostext2` or `vergiozel` in the stored row is also
    // filled, so a save without any edit may still write.
    for (const QString& f : companyFields())
        if (!changed.contains(f) && !same(merged.value(f), now->value(f)))
            changed << f; // sskno and the defaults as completed
    if (changed.isEmpty())
        return result; // Unchanged
    // Only the key and the changed fields are handed over. A secret nobody edited is not
    // enciphered anew, and one that could not be deciphered is not replaced by its empty reading.
    Row values{{QStringLiteral("fid"), current.fid}};
    for (const QString& f : std::as_const(changed))
        values.set(f, encryptedCompanyFields().contains(f) ? QVariant(encryptSecret(merged.text(f))) : merged.value(f));
    store().update(values);
    tx.commit();
    if (stored)
        *stored = merged;
    result.outcome = LoadedSave::Outcome::Written;
    result.columns = changed;
    return result;
}

void CompanyTable::remove(int fid) { store().remove(fid); }

// The copy has its own key: a registry row with `fid` 7 may replace a copy with `fid` 1, so the
// existing key is put in before the update. Work is done on a local row, which leaves the caller's
// `fid` alone even after an insert. The transaction holds the look-up and the write together.
void CompanyTable::writeCopy(const CompanyRow& registryRow)
{
    Transaction tx(m_db);
    CompanyRow copy = registryRow;
    if (const std::optional<CompanyRow> existing = first()) {
        copy.fid = existing->fid;
        update(copy);
    } else {
        copy.fid = 0;
        insert(copy);
    }
    tx.commit();
}

// Without a row there is no result; with one, fields never filled in come back as empty strings,
// so a caller must still check them.
std::optional<CompanyCredentials> CompanyTable::credentials() const
{
    const std::optional<CompanyRow> r = first();
    if (!r)
        return std::nullopt;
    return CompanyCredentials{r->text(QStringLiteral("aciklama")), r->text(QStringLiteral("sorumlu1")),
                              r->text(QStringLiteral("sorumlu2")), r->text(QStringLiteral("sorumlu3"))};
}

// The connection is tested first, so its database is asked for only while a company is open.
std::optional<CompanyCredentials> openCompanyCredentials()
{
    if (!connections().isOpen(Conn::Company))
        return std::nullopt;
    return CompanyTable(connections().db(Conn::Company)).credentials();
}

} // namespace velmora::shell
