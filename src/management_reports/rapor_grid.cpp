/*
 * Turns the result lines of the management reports into grids of display fields plus rows of
 * QVariant values, and writes such a grid to an Excel book. Each builder sets the field list first
 * and then pushes one value list per line, so position alone ties a value to its field. Missing
 * numbers and invalid dates become null variants, which the sums under the exported sheet pass
 * over.
 */
#include "management_reports/rapor_grid.h"

#include "common/rounding.h"

namespace velmora::management {

namespace {

using Kind = RaporGrid::Kind;

// An absent number becomes a null variant instead of 0, so an empty cell stays distinct from a
// real zero.
QVariant opt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant opt(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Whole kuruş to lira: 12345 gives 123.45.
double lira(qint64 kurus) { return double(kurus) / 100.0; }

} // namespace

// A linear search by exact, case-sensitive name. The first match wins should a name occur twice.
int RaporGrid::column(const QString& name) const
{
    for (int k = 0; k < int(fields.size()); ++k)
        if (fields[size_t(k)].name == name)
            return k;
    return -1;
}

RaporGrid leaveGrid(const std::vector<LeaveLine>& lines)
{
    RaporGrid g;
    g.fields = {{"personel_kodu", "Kodu", 50},
                {"adi", "Adı", 100},
                {"soyadi", "Soyadı", 100},
                {"giris_tarihi", "Giriş tarihi", 76, Kind::Date},
                {"cikis_tarihi", "Çıkış tarihi", 76, Kind::Date},
                {"onceki_yillik_izin", "Önceki K.İzin", 50, Kind::Integer},
                {"uciztop", "Kull.İzin Top.", 50, Kind::Integer},
                {"odenenizgun", "Öd.İzin Top.", 50, Kind::Integer},
                {"yilfarki", "Çal. Yıl", 50, Kind::Integer},
                {"hakedilenizin", "Haked. İzin", 50, Kind::Integer},
                {"kalanizin", "Kalan İzin", 50, Kind::Integer},
                {"buyilizin", "Son Yıl İzin", 50, Kind::Integer},
                {"calistigi_bolum", "Bölümü", 120},
                {"isyeri", "İşyeri", 120}};
    // The 14 values must keep the order of the 14 fields above. A field added or moved in one list
    // alone shifts the values after it under the wrong captions.
    for (const LeaveLine& l : lines)
        g.rows.push_back({l.pkod, l.adi, l.soyadi, day(l.giris), day(l.cikis), opt(l.oncekiIzin), opt(l.uciztop),
                          opt(l.odenenizgun), l.yilfarki, opt(l.entitlement.earned), l.kalanizin,
                          opt(l.entitlement.thisYear), l.bolum, l.isyeri});
    return g;
}

RaporGrid severanceGrid(const std::vector<SeveranceLine>& lines)
{
    RaporGrid g;
    // The last flag hides `odenen_kidem_tazminati`, yet its value keeps its place in every row,
    // and raporExcelBook() writes it too because it does not look at the flag.
    g.fields = {{"pkod", "Kodu", 50},
                {"adi", "Adı", 100},
                {"soyadi", "Soyadı", 100},
                {"giris_tarihi", "Giriş tarihi", 76, Kind::Date},
                {"cikis_tarihi", "Çıkış tarihi", 76, Kind::Date},
                {"aldigi_ucret_brut", "Brüt Ücreti", 75, Kind::Money},
                {"aldigi_ikramiye_say", "İkr.S.", 40, Kind::Integer},
                {"odenen_kidem_tazminati", "Ödenen Kıdem", 70, Kind::Money, true},
                {"yilfarki", "Yıl", 40, Kind::Integer},
                {"gunfarki", "Gün", 60, Kind::Integer},
                {"kidemtazminati", "Hes.Kıdem Tazm.", 100, Kind::Money},
                {"calistigi_bolum", "Bölümü", 120},
                {"isyeri", "İşyeri", 120}};
    for (const SeveranceLine& l : lines)
        g.rows.push_back({l.pkod, l.adi, l.soyadi, day(l.giris), day(l.cikis), l.brut, opt(l.ikramiyeSay),
                          opt(l.odenenKidem), l.severance.years, l.severance.days, opt(l.severance.amount), l.bolum,
                          l.isyeri});
    return g;
}

RaporGrid personMovementsGrid(const std::vector<PersonMovements>& lines)
{
    RaporGrid g;
    g.fields = {{"personel_kodu", "Kodu", 60},        {"personel_adi_soyadi", "Adı Soyadı", 180},
                {"isyeri", "İşyeri", 120},            {"bolumu", "Bölümü", 120},
                {"SUMborc", "Borç", 100, Kind::Money}, {"SUMalacak", "Alacak", 100, Kind::Money},
                {"bakiye", "Bakiye", 100, Kind::Money}};
    // The balance is computed in whole kuruş and turned to lira only for display.
    for (const PersonMovements& l : lines)
        g.rows.push_back({l.code, l.name, l.workplace, l.department, l.borc, l.alacak, lira(l.bakiyeKurus())});
    return g;
}

RaporGrid workplaceMovementsGrid(const std::vector<WorkplaceMovements>& lines)
{
    RaporGrid g;
    g.fields = {{"isyeri", "İşyeri", 180},
                {"SUMborc", "Borç", 100, Kind::Money},
                {"SUMalacak", "Alacak", 100, Kind::Money},
                {"bakiye", "Bakiye", 100, Kind::Money}};
    for (const WorkplaceMovements& l : lines)
        g.rows.push_back({l.workplace, l.borc, l.alacak, lira(l.bakiyeKurus())});
    return g;
}

RaporGrid movementTotalsGrid(const MovementTotals& t)
{
    RaporGrid g;
    g.fields = {{"SUMborc", "Borç", 120, Kind::Money}, {"SUMalacak", "Alacak", 120, Kind::Money}, {"bakiye", "Bakiye", 120, Kind::Money}};
    // The balance is optional like the two sums: without one the cell is null, not 0,00.
    const auto b = t.bakiyeKurus();
    g.rows.push_back({opt(t.borc), opt(t.alacak), b ? QVariant(lira(*b)) : QVariant()});
    return g;
}

XlsxWriter raporExcelBook(const RaporGrid& grid)
{
    XlsxWriter book;
    const XlsxStyle caption{true, 10, {}};
    for (int c = 0; c < int(grid.fields.size()); ++c)
        book.setText(0, c, grid.fields[size_t(c)].caption, caption);
    // With 10 records the data fill rows 2 to 11, the sums stand in row 15 and their range runs
    // from row 1 to row 13.
    const int n = int(grid.rows.size());
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < int(grid.rows[size_t(i)].size()); ++c)
            book.setValue(1 + i, c, grid.rows[size_t(i)][c]);
    // Row n + 5 sums F to K from row 1 through the row two below the data.
    for (int c = 5; c <= 10; ++c) {
        // The cached value is added up in whole kuruş, so the binary fractions of many doubles do
        // not pile up.
        qint64 kurus = 0;
        // Grids with fewer than eleven fields have no value at some of these columns, hence the
        // size test. Text is left out by type, since a numeric-looking string would also convert
        // to double.
        for (const QVariantList& row : grid.rows)
            if (c < row.size() && !row[c].isNull() && row[c].canConvert<double>() && row[c].typeId() != QMetaType::QString &&
                row[c].typeId() != QMetaType::QDate)
                kurus += toKurus(row[c].toDouble());
        const QString letter = XlsxWriter::columnName(c);
        book.setFormula(n + 4, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(1).arg(n + 3), double(kurus) / 100.0);
    }
    book.fitColumns();
    return book;
}

} // namespace velmora::management
