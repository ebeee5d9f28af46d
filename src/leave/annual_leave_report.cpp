/*
 * Builds the company-wide annual leave report from the entitlement table and lays it out as a
 * workbook. The filter becomes one SQL query whose rows turn into report lines, optionally with a
 * total line put before each person's rows. The same filter gives the title and the period text,
 * and the lines feed the sheet. A line without a year is what marks a total, so the query, the
 * totals and the bold rows of the sheet all lean on that rule.
 */
#include "leave/annual_leave_report.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "leave/annual_leave_schema.h"

#include <QLocale>
#include <QSqlQuery>
#include <map>

namespace velmora::leave {

namespace {

bool applies(const QString& comboText) { return !comboText.isEmpty() && comboText != QLatin1String("Hepsi"); }

// An empty text is treated like null, since toInt() would turn it into a 0 that reads as a real
// count.
std::optional<int> optionalInt(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toInt();
}

} // namespace

std::vector<AnnualReportLine> annualLeaveReport(const QSqlDatabase& leaveDb, const AnnualReportFilter& f)
{
    const RowStore store(leaveDb, entitlementTableDef());
    // The date lambda and the reading loop below address columns by position, so a change to this
    // list must be carried into their indexes. Rows with a null or zero year are left out, a
    // missing year being the mark of a total line.
    QString sql = QStringLiteral(
        "SELECT perno, pkod, adi, soyadi, giris_tarihi, cikis_tarihi, izin_yili, izin_kazandigi_tarih, isyeri_kidemi, "
        "izin_suresi, izin_isgunu, calistigi_bolum, gorevi, aciklama, isyeri, yenibostext1, yenibostext2, "
        "yenibostext3, yenibostext4 FROM yillik_izin_takip WHERE izin_yili > 0");
    QVariantList values;
    // IFNULL lets an entitlement whose used days were never written count as wholly unused: 14
    // earned and null used leaves 14, where a plain subtraction would give null and drop the row.
    if (f.onlyRemaining)
        sql += QStringLiteral(" AND (IFNULL(izin_suresi, 0) - IFNULL(izin_isgunu, 0)) > 0");
    // A missing exit date may be stored as null or as an empty text, and both mean the person has
    // not left.
    if (f.hideLeavers)
        sql += QStringLiteral(" AND (cikis_tarihi IS NULL OR cikis_tarihi = '')");
    if (f.by == AnnualReportFilter::By::Date) {
        // The upper bound is the day after the last one, exclusive, so a value with a time on the
        // last day still counts: for 1 to 31 January the test is before 1 February.
        sql += QStringLiteral(" AND izin_kazandigi_tarih >= ? AND izin_kazandigi_tarih < ?");
        values << store.bound(QStringLiteral("izin_kazandigi_tarih"), f.first)
               << store.bound(QStringLiteral("izin_kazandigi_tarih"), f.last.addDays(1));
    }
    // Both years are needed. An empty combo reads as 0, and then no year limit is applied at all,
    // not even the one that was given.
    if (f.by == AnnualReportFilter::By::Year && f.firstYear.toInt() > 0 && f.lastYear.toInt() > 0) {
        sql += QStringLiteral(" AND izin_yili >= ? AND izin_yili <= ?");
        values << f.firstYear.toInt() << f.lastYear.toInt();
    }
    if (applies(f.workplace)) {
        sql += QStringLiteral(" AND isyeri = ?");
        values << f.workplace;
    }
    if (applies(f.department)) {
        sql += QStringLiteral(" AND calistigi_bolum = ?");
        values << f.department;
    }
    // Sorting by perno first is required by the totals below, which take neighbouring lines of
    // equal perno as one person.
    sql += QStringLiteral(" ORDER BY perno, izin_yili, izid");
    QSqlQuery q = exec(leaveDb, sql, values);
    std::vector<AnnualReportLine> rows;
    const auto date = [&](int i, const QString& col) {
        // Converted through the column's definition, so the stored form of a date is interpreted
        // in the same place that bound() uses for the filter.
        return RowStore::fromStored(*store.table().column(col), q.value(i)).toDate();
    };
    while (q.next()) {
        AnnualReportLine l;
        l.perno = q.value(0).toInt();
        l.pkod = q.value(1).toString();
        l.adi = q.value(2).toString();
        l.soyadi = q.value(3).toString();
        l.giris_tarihi = date(4, QStringLiteral("giris_tarihi"));
        l.cikis_tarihi = date(5, QStringLiteral("cikis_tarihi"));
        l.izin_yili = optionalInt(q.value(6));
        l.izin_kazandigi_tarih = date(7, QStringLiteral("izin_kazandigi_tarih"));
        l.isyeri_kidemi = optionalInt(q.value(8));
        l.izin_suresi = q.value(9).toInt();
        l.izin_isgunu = optionalInt(q.value(10));
        l.calistigi_bolum = q.value(11).toString();
        l.gorevi = q.value(12).toString();
        l.aciklama = q.value(13).toString();
        l.isyeri = q.value(14).toString();
        // The four parts are joined with nothing between them, as one continuous text.
        l.kullan_detay = q.value(15).toString() + q.value(16).toString() + q.value(17).toString() + q.value(18).toString();
        rows.push_back(l);
    }
    if (!f.personTotals)
        return rows;
    // Each person's total line over the same rows, above the person's entitlements.
    std::vector<AnnualReportLine> out;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        AnnualReportLine total;
        total.perno = rows[i].perno;
        total.adi = rows[i].adi;
        total.soyadi = rows[i].soyadi;
        total.kullan_detay = QStringLiteral("TOPLAM");
        int used = 0;
        while (j < rows.size() && rows[j].perno == rows[i].perno) {
            // Entitlements of 14 and 14 days with 10 and null used total 28 earned and 10 used, so
            // kalan() gives 18. The year is never set, which makes isTotal() true.
            total.izin_suresi += rows[j].izin_suresi;
            used += rows[j].izin_isgunu.value_or(0);
            ++j;
        }
        total.izin_isgunu = used;
        out.push_back(total);
        out.insert(out.end(), rows.begin() + long(i), rows.begin() + long(j));
        i = j;
    }
    return out;
}

// A filter by year or date names its own range, even if no line was found in it. Without one, the
// months come from the lines themselves; total lines have no entitlement date and are skipped.
QString annualReportPeriod(const AnnualReportFilter& f, const std::vector<AnnualReportLine>& lines)
{
    switch (f.by) {
    case AnnualReportFilter::By::Year: return yearRangePeriodText(f.firstYear.toInt(), f.lastYear.toInt());
    case AnnualReportFilter::By::Date: return dateRangePeriodText(f.first, f.last);
    case AnnualReportFilter::By::All: break;
    }
    QList<WorkingPeriod> months;
    for (const AnnualReportLine& l : lines)
        if (l.izin_kazandigi_tarih.isValid())
            months << WorkingPeriod(l.izin_kazandigi_tarih.year(), l.izin_kazandigi_tarih.month());
    return contentPeriodText(months);
}

// Workplace and department come first when they filter, as in "A - B - Yıllık İzin Takip Raporu
// (2011/2012) ". Each form ends in a space so that the remaining-days suffix can follow directly.
QString annualReportTitle(const AnnualReportFilter& f)
{
    QString t;
    if (applies(f.workplace))
        t += f.workplace + QStringLiteral(" - ");
    if (applies(f.department))
        t += f.department + QStringLiteral(" - ");
    // The locale is fixed, so the dates in the title do not depend on the machine's regional
    // settings.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    switch (f.by) {
    case AnnualReportFilter::By::Date:
        t += QStringLiteral("Yıllık İzin Takip Raporu (") + tr.toString(f.first, QLocale::ShortFormat) + u'/' +
             tr.toString(f.last, QLocale::ShortFormat) + QStringLiteral(") ");
        break;
    case AnnualReportFilter::By::Year:
        t += QStringLiteral("Yıllık İzin Takip Raporu (") + f.firstYear + u'/' + f.lastYear + QStringLiteral(") ");
        break;
    case AnnualReportFilter::By::All:
        t += QStringLiteral("Yıllık İzin Takip Raporu ");
        break;
    }
    if (f.onlyRemaining)
        t += QStringLiteral("İzni Kalanlar");
    return t;
}

// For 2024 the list runs from "2001" to "2025"; a year before 2000 gives an empty list.
QStringList annualReportYears(int currentYear)
{
    QStringList years;
    for (int y = 2001; y <= currentYear + 1; ++y)
        years << QString::number(y);
    return years;
}

// The order must match the value array in annualReportBook(), which pairs titles and values by
// position only. "Yılı" stands twice: first over the entitlement year, then over the seniority.
const QStringList& annualReportColumns()
{
    static const QStringList c{QStringLiteral("Kodu"),           QStringLiteral("Adı"),       QStringLiteral("Soyadı"),
                               QStringLiteral("Giriş Tarihi"),   QStringLiteral("Yılı"),      QStringLiteral("Kazandığı Tar."),
                               QStringLiteral("Yılı"),           QStringLiteral("İzin Gün"),  QStringLiteral("Kullanımı"),
                               QStringLiteral("Kalan"),          QStringLiteral("Kullanım Detayı"),
                               QStringLiteral("Açıklama")};
    return c;
}

XlsxWriter annualReportBook(const std::vector<AnnualReportLine>& lines, const QString& firmaadi, const QString& title)
{
    XlsxWriter book;
    const XlsxStyle bold{true, 0, {}};
    const auto& cols = annualReportColumns();
    // Rows and columns count from 0 here, so row 2 is the sheet's third row and the lines start at
    // its fourth.
    for (int c = 0; c < cols.size(); ++c)
        book.setText(2, c, cols[c], bold);
    int row = 3;
    // Absent numbers and invalid dates become empty variants, so the sheet does not show a made-up
    // 0 or date for them.
    const auto opt = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); };
    const auto day = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    for (const AnnualReportLine& l : lines) {
        const XlsxStyle s = l.isTotal() ? bold : XlsxStyle{};
        const QVariant v[] = {l.pkod,        l.adi,         l.soyadi,        day(l.giris_tarihi),
                              opt(l.izin_yili), day(l.izin_kazandigi_tarih), opt(l.isyeri_kidemi),
                              l.izin_suresi, opt(l.izin_isgunu), l.kalan(), l.kullan_detay, l.aciklama};
        for (int c = 0; c < int(std::size(v)); ++c) {
            book.setValue(row, c, v[c], s);
            // A total line has no code, dates or year; where no cell came into being for such a
            // value, an empty text carries the bold style.
            if (l.isTotal() && !book.cell(row, c))
                book.setText(row, c, QString(), s); // the whole line is bold
        }
        ++row;
    }
    const XlsxStyle big{true, 14, {}};
    book.setText(0, 0, firmaadi, big);
    book.setText(1, 0, title, big);
    book.fitColumns();
    return book;
}

} // namespace velmora::leave
