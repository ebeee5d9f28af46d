/*
 * Builds the monthly workforce chart of hires and leavers, once as an XML file and once as a
 * printable attachment. Both start from hiresAndLeavers, which reads the table pers, so they cover
 * the same people. writeWorkforceChart fetches the persons, builds the bytes, asks for a path,
 * writes and tells the user. workforceAttachment fills a report template from the person list and
 * the month-end totals of workforceCounts. Month and workplace travel as parameters, and an empty
 * workplace stands for the whole company.
 */
#include "declarations/workforce_chart.h"

#include "common/file_io.h"
#include "common/latin5_xml.h"
#include "common/prompter.h"
#include "declarations/payroll_declaration_rows.h"
#include "reporting/report.h"
#include "reporting/row_source.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <map>

namespace velmora::declarations {

namespace {

// Both ends count as inside the month; a missing date is outside it, so a person without an exit
// date yields no exit element.
bool within(const QDate& d, const WorkingPeriod& m) { return d.isValid() && d >= m.firstDay() && d <= m.lastDay(); }

Where workplaceWhere(const QString& workplace)
{
    Where w;
    if (!workplace.isEmpty())
        w.and_(QStringLiteral("isyeri"), workplace);
    return w;
}

} // namespace

std::vector<Row> hiresAndLeavers(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace)
{
    RowStore store(db, QStringLiteral("pers"));
    std::vector<Row> out;
    // Someone hired on the 3rd and gone on the 20th of the same month is found by both queries;
    // the set of pid values keeps the second hit out, as workforceChartXml makes both elements
    // from one row.
    QSet<qint64> seen;
    for (const char* column : {"giris_tarihi", "cikis_tarihi"}) {
        Where w = workplaceWhere(workplace);
        w.between(QString::fromLatin1(column), month.firstDay(), month.lastDay());
        for (Row& r : store.list(w))
            if (!seen.contains(r.integer(QStringLiteral("pid")))) {
                seen.insert(r.integer(QStringLiteral("pid")));
                out.push_back(std::move(r));
            }
    }
    // Codes compare as text, so 10 comes before 9. The stable sort leaves rows with equal codes in
    // the order they were fetched, hires first.
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.text(QStringLiteral("pkod")) < b.text(QStringLiteral("pkod")); });
    return out;
}

QByteArray workforceChartXml(const std::vector<Row>& persons, const WorkingPeriod& month)
{
    if (persons.empty())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"iSO-8859-9\"?>") + crlf + QStringLiteral("\t<ISGUCUCIZELGE XMLVERSION=\"1\" >") + crlf
                + QStringLiteral("<KISILER>") + crlf;
    int sira = 0;
    auto person = [&](const Row& r, bool exit, const QDate& date) {
        auto a = [](const char* name, const QString& v) { return QLatin1Char(' ') + QString::fromLatin1(name) + QStringLiteral("=\"") + xmlAttributeText(v) + QLatin1Char('"'); };
        // SIRA is raised before use, so numbering starts at 1. The date is written with midnight
        // as its time, for example 2024-03-20T00:00:00.000. ISTENCIKARMADUR is still present on an
        // entry, with an empty value.
        x += QStringLiteral("\t\t<KISI") + a("SIRA", QString::number(++sira)) + a("TCKNO", r.text(QStringLiteral("tckimlik")).trimmed())
             + a("AD", r.text(QStringLiteral("adi")).trimmed()) + a("SOYAD", r.text(QStringLiteral("soyadi")).trimmed())
             + a("SOSYALDURUM", QStringLiteral("9")) + a("ISTIHDAMDURUMU", exit ? QStringLiteral("1") : QStringLiteral("0"))
             + a("MESLEKKODU", r.text(QStringLiteral("bosnot1")))
             + a("ALINMAAYRILMATAR", date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000"))
             + a("ALINMAAYRILMADUR", exit ? QStringLiteral("Sözleşme İptali") : QStringLiteral("İhtiyaç"))
             + a("ISTENCIKARMADUR", exit ? QStringLiteral("1") : QString()) + QStringLiteral(" />") + crlf;
    };
    for (const Row& r : persons) {
        const QDate out = r.date(QStringLiteral("cikis_tarihi")), in = r.date(QStringLiteral("giris_tarihi"));
        // The dates are tested again because the query may have matched on just one of them, with
        // the other in a different month. For a hire on the 3rd and an exit on the 20th, the exit
        // gets the lower number.
        if (within(out, month))
            person(r, true, out);
        if (within(in, month))
            person(r, false, in);
    }
    x += QStringLiteral("</KISILER>") + crlf + QStringLiteral("</ISGUCUCIZELGE>") + crlf;
    return toLatin5Xml(x);
}

// Two groupings are filled in one pass over the people hired by the last day of the month and
// still there after it. The maps return their keys sorted, which fixes the order of the result
// rows.
WorkforceCounts workforceCounts(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace)
{
    Where w = workplaceWhere(workplace);
    w.and_(QStringLiteral("giris_tarihi"), Cmp::Le, month.lastDay());
    std::map<QStringList, int> status;
    std::map<std::pair<QString, QString>, int> professions; // by profession name, then gender
    for (const Row& r : RowStore(db, QStringLiteral("pers")).list(w)) {
        const QDate out = r.date(QStringLiteral("cikis_tarihi"));
        // With a month ending on the 31st, an exit on the 31st drops the person, while one on the
        // 1st of the next month still counts.
        if (out.isValid() && out <= month.lastDay())
            continue;
        // The key holds the four fields in the order of the members of WorkforceStatusCount; the
        // copy below goes by position.
        ++status[{r.text(QStringLiteral("cinsiyeti")), r.text(QStringLiteral("sakatlik_derecesi")), r.text(QStringLiteral("teror_magduru")),
                  r.text(QStringLiteral("eski_hukumlu"))}];
        // The lookup creates the group before the name is tested, so people without a profession
        // name still give a row per gender, with a total of 0.
        int& p = professions[{r.text(QStringLiteral("banka_subesi")), r.text(QStringLiteral("cinsiyeti"))}];
        if (!r.text(QStringLiteral("banka_subesi")).isEmpty())
            ++p;
    }
    WorkforceCounts c;
    for (const auto& [k, n] : status)
        c.status.push_back({k[0], k[1], k[2], k[3], n});
    // The key starts with the profession so that the rows sort by it; the result puts gender
    // first, hence the swap.
    for (const auto& [k, n] : professions)
        c.professions.push_back({k.second, k.first, n});
    return c;
}

std::unique_ptr<reporting::Report> workforceAttachment(const QSqlDatabase& db, const WorkingPeriod& month,
                                                       const QString& workplace, const Row& company)
{
    auto report = reporting::Report::open(QStringLiteral("TozlukraporF"), QStringLiteral("frReport34"));
    if (!report)
        return report;
    const QStringList companyFields = company.toMap().keys();
    auto firma = std::make_shared<reporting::MemoryTable>(companyFields);
    std::vector<QVariant> values;
    for (const QString& f : companyFields)
        values.push_back(company.value(f));
    firma->addRow(std::move(values));
    report->bindDataset(QStringLiteral("firma"), firma);

    const QStringList personFields{QStringLiteral("adi"), QStringLiteral("soyadi"), QStringLiteral("tckimlik"), QStringLiteral("banka_subesi"),
                                   QStringLiteral("cinsiyeti"), QStringLiteral("sakatlik_derecesi"), QStringLiteral("eski_hukumlu"),
                                   QStringLiteral("teror_magduru"), QStringLiteral("giris_tarihi"), QStringLiteral("cikis_tarihi")};
    auto persons = std::make_shared<reporting::MemoryTable>(personFields);
    // A person who came and went within the month is a single row here with both dates, unlike the
    // two elements of the XML.
    for (const Row& r : hiresAndLeavers(db, month, workplace)) {
        std::vector<QVariant> v;
        for (const QString& f : personFields)
            v.push_back(r.value(f));
        persons->addRow(std::move(v));
    }
    report->bindDataset(QStringLiteral("ffQuery1"), persons);

    const WorkforceCounts counts = workforceCounts(db, month, workplace);
    auto status = std::make_shared<reporting::MemoryTable>(QStringList{QStringLiteral("cinsiyeti"), QStringLiteral("sakatlik_derecesi"),
                                                                       QStringLiteral("teror_magduru"), QStringLiteral("eski_hukumlu"), QStringLiteral("TOPLAM")});
    // Values go in by position and must keep the order of the column names above.
    for (const auto& s : counts.status)
        status->addRow({s.cinsiyeti, s.sakatlik, s.teror, s.eskiHukumlu, s.total});
    report->bindDataset(QStringLiteral("ADOQuery1"), status);
    auto jobs = std::make_shared<reporting::MemoryTable>(QStringList{QStringLiteral("cinsiyeti"), QStringLiteral("banka_subesi"), QStringLiteral("TOPLAM")});
    for (const auto& p : counts.professions)
        jobs->addRow({p.cinsiyeti, p.meslek, p.total});
    report->bindDataset(QStringLiteral("calisanQuery"), jobs);
    report->setMemoText(QStringLiteral("Baslik"), workforceTitle(month, workplace));
    return report;
}

QString workforceTitle(const WorkingPeriod& month, const QString& workplace)
{
    const QString when = month.monthName() + QLatin1Char('/') + QString::number(month.year());
    if (workplace.isEmpty())
        return QStringLiteral("AYLIK İŞGÜCÜ ÇİZELGE RAPORU XML DOSYA EKİ (TÜMÜ) ") + when;
    return QStringLiteral("AYLIK İŞGÜCÜ ÇİZELGE RAPORU XML DOSYA EKİ (") + workplace + QStringLiteral(") ") + when;
}

QString proposedWorkforceName(const QString& companyCode, const QString& workplace, const WorkingPeriod& month)
{
    return QStringLiteral("ISKUR ") + fileNamePart(companyCode) + fileNamePart(workplace) + month.text();
}

bool writeWorkforceChart(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace,
                         const OutputContext& ctx, const SavePathChooser& choose)
{
    // Looked up before the path is asked for, so a month without hires or leavers ends with the
    // message and no dialog.
    const std::vector<Row> persons = hiresAndLeavers(db, month, workplace);
    if (persons.empty()) {
        prompter().info(kMsgNoHires);
        return false;
    }
    const QByteArray bytes = workforceChartXml(persons, month);
    const QString path = choose(proposedWorkforceName(ctx.companyCode, workplace, month));
    if (path.isEmpty() || !mayWriteOver(path, QStringLiteral("Dosya mevcut Üzerine kayıt edilsinmi?")))
        return false;
    QString error;
    const QString br = QStringLiteral("\n\r");
    if (!writeFileAtomically(path, bytes, &error)) {
        prompter().error(kMsgNotSaved + br + error);
        return false;
    }
    // Year and month in this message come from ctx, while the rows and the proposed name come from
    // month, so the caller has to pass the two in step.
    prompter().info(ctx.companyName + QStringLiteral(" ünvanlı firmanın ") + br + ctx.yearText() + QStringLiteral(" yılı ve ")
                    + ctx.monthText() + QStringLiteral(" ayına ait işkur işgücü çizelgesi XML dosyası ") + br
                    + QDir::toNativeSeparators(path) + br + kMsgSavedTail);
    return true;
}

} // namespace velmora::declarations
