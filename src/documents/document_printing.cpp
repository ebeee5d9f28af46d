/*
 * Reads the company, workplace and person rows that printed documents need and binds them to a
 * report template. DocumentSource turns query rows into maps keyed by column name and drops the
 * credential columns before a map leaves it, so neither the context nor a bound dataset carries
 * them. A caller builds the DocumentContext first and then passes it to openDocument with the
 * plan's template name and writes. The datasets are bound before the memo writes are applied, and
 * the filled report goes back to the caller, who owns it.
 */
#include "documents/document_printing.h"

#include "common/row_store.h"
#include "personnel/definitions_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::documents {

namespace {

// Credentials never reach a report: the company's e-declaration login and passwords.
const QStringList& companySecrets()
{
    static const QStringList f{QStringLiteral("aciklama"), QStringLiteral("sorumlu2"), QStringLiteral("sorumlu3")};
    return f;
}
const QStringList& workplaceSecrets()
{
    static const QStringList f{QStringLiteral("eBeyanKullaniciKodu"), QStringLiteral("eBeyanIsyeriKod"),
                               QStringLiteral("eBeyanSistemSifresi"), QStringLiteral("eBeyanIsyeriSifre")};
    return f;
}

// The columns are the union of the keys of all rows, in order of first appearance. A row lacking a
// column gets an invalid QVariant there, so rows {a, b} and {a, c} give columns a, b, c with one
// gap each. An empty list gives a table with neither columns nor rows.
std::shared_ptr<reporting::MemoryTable> tableOf(const std::vector<QVariantMap>& rows)
{
    QStringList fields;
    for (const QVariantMap& r : rows)
        for (auto it = r.begin(); it != r.end(); ++it)
            if (!fields.contains(it.key()))
                fields << it.key();
    auto t = std::make_shared<reporting::MemoryTable>(fields);
    for (const QVariantMap& r : rows) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(fields.size()));
        for (const QString& f : fields)
            values.push_back(r.value(f));
        t->addRow(std::move(values));
    }
    return t;
}

QVariantMap recordOf(const QSqlQuery& q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

} // namespace

QVariantMap DocumentSource::company() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The row with the lowest fid counts as the company. A failed query and an empty table both
    // give an empty map, so callers cannot tell them apart.
    if (!q.exec(QStringLiteral("SELECT * FROM firmalar ORDER BY fid")) || !q.next())
        return {};
    QVariantMap m = recordOf(q);
    for (const QString& f : companySecrets())
        m.remove(f);
    return m;
}

std::optional<QVariantMap> DocumentSource::workplace(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM isyeri WHERE anaisyeri = ? ORDER BY bid"));
    q.addBindValue(name);
    if (!q.exec())
        return std::nullopt;
    // Rows whose name differs from the wanted one, even in case alone, are passed over instead of
    // ending the search. Among exact matches the lowest bid wins.
    while (q.next()) {
        QVariantMap m = recordOf(q);
        if (m.value(QStringLiteral("anaisyeri")).toString() != name) // an exact, case-sensitive match
            continue;
        for (const QString& f : workplaceSecrets())
            m.remove(f);
        return m;
    }
    return std::nullopt;
}

DocumentContext DocumentSource::context(const PersonRow& person, int chosenChild, const QString& exitReasonText) const
{
    DocumentContext c;
    c.person = person;
    c.company = company();
    c.workplace = workplace(person.text(QStringLiteral("isyeri")));
    if (!person.pkod().isEmpty())
        c.children = ChildrenStore(m_db).childrenOf(person.pkod());
    // The index counts within the children just loaded: with two children, 0 and 1 choose one,
    // while -1 or 2 leaves chosenChild unset.
    if (chosenChild >= 0 && chosenChild < int(c.children.size()))
        c.chosenChild = c.children[std::size_t(chosenChild)];
    c.exitReasonText = exitReasonText;
    return c;
}

std::vector<Row> DocumentSource::persons(const QList<int>& pids) const
{
    std::vector<Row> out;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM pers WHERE pid = ?"));
    // A pid without a row is skipped, so the result can be shorter than the list; a repeated pid
    // gives a repeated row.
    for (int pid : pids) {
        q.addBindValue(pid);
        if (q.exec() && q.next()) {
            Row r;
            r = Row::fromMap(recordOf(q));
            // Dates are kept as text by SQLite; the forms print them as dates.
            for (const char* f : {"giris_tarihi", "cikis_tarihi", "dogum_tarihi"}) {
                const QString k = QString::fromLatin1(f);
                // The first ten characters hold the ISO date, so "2024-03-05 00:00:00" is read as
                // 5 March 2024. Text that does not parse stays as it was.
                const QDate d = QDate::fromString(r.text(k).left(10), Qt::ISODate);
                if (d.isValid())
                    r.set(k, d);
            }
            out.push_back(r);
        }
        q.finish();
    }
    return out;
}

std::unique_ptr<reporting::Report> openDocument(const QString& templateName, const MemoWrites& writes,
                                                const DocumentContext& ctx, const std::vector<Row>* listed)
{
    auto report = reporting::Report::open(kCardWindow, templateName);
    if (!report)
        return nullptr;
    std::vector<QVariantMap> people;
    // A null list prints the context's person, whereas an empty list binds a table without rows.
    if (listed)
        for (const Row& r : *listed)
            people.push_back(r.toMap());
    else
        people.push_back(ctx.person.toMap());
    report->bindDataset(QStringLiteral("ffTable1"), tableOf(people));
    report->bindDataset(QStringLiteral("girisF.ffTable1"), tableOf({ctx.company}));
    report->bindDataset(QStringLiteral("isyeriF.isyeriTable"),
                        ctx.workplace ? tableOf({*ctx.workplace}) : tableOf({}));
    QString missing;
    applyWrites(*report, writes, &missing);
    return report;
}

} // namespace velmora::documents
