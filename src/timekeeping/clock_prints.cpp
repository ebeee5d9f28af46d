/*
 * Fills the three time-clock report templates from database rows: the blank sign-in sheet, the
 * day's entries and one person's report. Each builder opens its template, copies the rows into an
 * in-memory table as finished text, binds that table under the name "liste" and writes the company
 * heading. Dates and times are formatted here, before the template sees them, so an unset value
 * prints as a blank. A builder returns null when its template cannot be opened, and callers have
 * to test for that.
 */
#include "timekeeping/clock_prints.h"

#include "common/number_text.h"
#include "shell/company_registry.h"
#include "timekeeping/clock_time.h"

namespace velmora::timekeeping {

using reporting::MemoryTable;
using reporting::Report;

namespace {
// Reads its argument as Latin-1, so it suits plain field and memo names; texts with Turkish
// letters go through QStringLiteral instead.
QString s(const char* c) { return QString::fromLatin1(c); }
QString dateText(const Row& r, const char* f)
{
    const QDate d = r.date(s(f));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
QString timeText(const Row& r, const char* f) { return r.isEmpty(s(f)) ? QString() : boxFromStored(r.value(s(f))); }
// Trimming removes the blank left at the end when there is no maiden name. An empty part in the
// middle still leaves two blanks.
QString fullName(const Row& r)
{
    return QStringList{r.text(s("adi")), r.text(s("soyadi")), r.text(s("kizlik_soyadi"))}.join(u' ').trimmed();
}

// Names, addresses and titles go in as literal texts, never read as expressions.
void writeHeader(Report& r, const ClockPrintHeader& h, const QString& title)
{
    r.setMemoText(s("FirmaMemo"), h.name);
    // The address memo has two lines: the address, then district and city parted by a slash.
    r.setMemoText(s("AdresMemo"), h.address + u'\n' + h.district + QStringLiteral(" / ") + h.city);
    r.setMemoText(s("Memo1"), title);
}

// The column order both day lists share. Rows are added by position, so a field moved here must
// move in blankSheetReport and dayEntriesReport too.
const QStringList kListFields{s("pkod"), s("adsoyad"), s("giris"), s("gelis"), s("cikis"), s("calisma"),
                              s("fm_bas"), s("fm_bit"), s("fm_saat")};
} // namespace

QString dayListTitle(const QDate& day, bool workplaceTicked, const QString& workplace, bool departmentTicked,
                     const QString& department)
{
    // With both filters ticked the workplace comes before the department, as in "05.03.2024 GÜNLÜK
    // İŞE GELİŞ/GİDİŞ - Merkez - Depo".
    QString t = day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" GÜNLÜK İŞE GELİŞ/GİDİŞ");
    if (workplaceTicked)
        t += QStringLiteral(" - ") + workplace;
    if (departmentTicked)
        t += QStringLiteral(" - ") + department;
    return t;
}

std::unique_ptr<Report> blankSheetReport(const std::vector<Row>& persons, const ClockPrintHeader& h, const QString& title)
{
    auto report = Report::open(s("TGelisGidisF"), s("frReport1"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(kListFields);
    // Dotted blanks to be filled in by hand. They go in the arrival, exit and overtime start and
    // end columns; the two hour totals stay empty.
    const QString dots = QStringLiteral("....../.....");
    for (const Row& p : persons)
        data->addRow({p.text(s("pkod")), fullName(p), dateText(p, "giris_tarihi"), dots, dots, QString(), dots, dots,
                      QString()});
    report->bindDataset(s("liste"), data);
    writeHeader(*report, h, title);
    return report;
}

std::unique_ptr<Report> dayEntriesReport(const std::vector<Row>& entries, const ClockPrintHeader& h, const QString& title)
{
    auto report = Report::open(s("TGelisGidisF"), s("frReport23"));
    if (!report)
        return nullptr;
    auto data = std::make_shared<MemoryTable>(kListFields);
    // "giris" takes the person's employment date (giris_tarihi), while "gelis" takes the arrival
    // time of the day. The names are close and easily swapped.
    for (const Row& e : entries)
        data->addRow({e.text(s("pkod")), fullName(e), dateText(e, "giris_tarihi"), timeText(e, "ise_gelis_saati"),
                      timeText(e, "isten_cikis_saati"), timeText(e, "gunluk_calis_saat"),
                      timeText(e, "fazla_mesai_bas_saat"), timeText(e, "fazla_mesai_bit_saat"),
                      timeText(e, "fazla_mesai_saat")});
    report->bindDataset(s("liste"), data);
    writeHeader(*report, h, title);
    return report;
}

std::unique_ptr<Report> personReport(const std::vector<Row>& rows, const Row& person, const ClockPrintHeader& h,
                                     const QString& title)
{
    auto report = Report::open(s("TGelisGidisF"), s("frReport2"));
    if (!report)
        return nullptr;
    // This template has its own ten columns, with the shift's normal times beside the actual ones,
    // so kListFields does not fit it. The values below follow this order.
    auto data = std::make_shared<MemoryTable>(QStringList{s("gel_tarih"), s("nor_gelis"), s("gelis"), s("cik_tarih"),
                                                          s("nor_cikis"), s("cikis"), s("calisma"), s("fm_bas"),
                                                          s("fm_bit"), s("fm_saat")});
    for (const Row& e : rows)
        data->addRow({dateText(e, "ise_gelis_tarihi"), timeText(e, "nor_ise_gelis_saati"), timeText(e, "ise_gelis_saati"),
                      dateText(e, "isten_cikis_tarihi"), timeText(e, "nor_isten_cikis_saati"),
                      timeText(e, "isten_cikis_saati"), timeText(e, "gunluk_calis_saat"),
                      timeText(e, "fazla_mesai_bas_saat"), timeText(e, "fazla_mesai_bit_saat"),
                      timeText(e, "fazla_mesai_saat")});
    report->bindDataset(s("liste"), data);
    writeHeader(*report, h, title);
    // These memos come from the person's own record and not from the entries, so they are filled
    // even when `rows` is empty.
    report->setMemoText(s("GirisMemo"), dateText(person, "giris_tarihi"));
    report->setMemoText(s("CikisMemo"), dateText(person, "cikis_tarihi"));
    // A wage not entered prints blank, not as 0,00. The gross wage is formatted as a number, the
    // net wage below is printed as its stored text.
    report->setMemoText(s("BrutMemo"), person.isEmpty(s("aldigi_ucret_brut"))
                                           ? QString()
                                           : formatNumber(person.number(s("aldigi_ucret_brut")), s("#,##0.00")));
    report->setMemoText(s("NetMemo"), person.text(s("aldigi_ucret_net")));
    return report;
}

} // namespace velmora::timekeeping
