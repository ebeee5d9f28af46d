#pragma once
#include "common/xlsx_writer.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::leave {

// The filters of the company-wide annual leave report.
struct AnnualReportFilter {
    enum class By { Year, Date, All };
    By by = By::Date;
    QString firstYear, lastYear; // the year combos' texts ("2011", or empty)
    QDate first, last;           // the entitlement dates, both days included
    bool onlyRemaining = true;   // "Sadece İzni Kalanlar"
    bool hideLeavers = true;     // "Çıkanları Gösterme"
    bool personTotals = false;   // "Personel Toplamları"
    QString workplace, department; // "Hepsi" or empty: no filter
};

// One line of the report: an entitlement, or a person's total line (no year, 'TOPLAM').
struct AnnualReportLine {
    int perno = 0;
    QString pkod, adi, soyadi;
    QDate giris_tarihi, cikis_tarihi, izin_kazandigi_tarih;
    std::optional<int> izin_yili, isyeri_kidemi, izin_isgunu;
    int izin_suresi = 0;
    QString calistigi_bolum, gorevi, aciklama, isyeri;
    QString kullan_detay; // the usage text, 'TOPLAM' on a total line
    int kalan() const { return izin_suresi - izin_isgunu.value_or(0); }
    bool isTotal() const { return !izin_yili.has_value(); }
};

// The report's rows ordered by person and year, each person's total line first. Every year,
// date and name is bound.
std::vector<AnnualReportLine> annualLeaveReport(const QSqlDatabase& leaveDb, const AnnualReportFilter& f);
// The title above the grid; dates in the short date form.
QString annualReportTitle(const AnnualReportFilter& f);
// The period the report holds, as its files are named: the years or the dates of the filter, or
// for all of them the months of the entitlements listed.
QString annualReportPeriod(const AnnualReportFilter& f, const std::vector<AnnualReportLine>& lines);
// The year combos' items: "2001" to the year after `currentYear`.
QStringList annualReportYears(int currentYear);

// The grid's column titles, in order.
const QStringList& annualReportColumns();
// The Excel sheet: A1 the company, A2 the title, titles in row 3, lines from row 4, total lines bold.
XlsxWriter annualReportBook(const std::vector<AnnualReportLine>& lines, const QString& firmaadi, const QString& title);

} // namespace velmora::leave
