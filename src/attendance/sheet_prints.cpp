/*
 * Builds the printable monthly sheet: the saved rows become the report's detail lines, while the
 * footers are copied from the grid's total row. Both layouts share the datasets and the title and
 * differ only in which footers they fill. The grid is only read here, so its total row has to be
 * written (writeTotals) before the call.
 */
#include "attendance/sheet_prints.h"

#include "attendance/sheet_recalc.h"
#include "common/prompter.h"
#include "common/row_fields.h"

namespace velmora::attendance {

using reporting::MemoryTable;
using reporting::Report;

namespace {

// Footer memo and the grid column of the "TOPLAM" row it shows.
struct Footer {
    const char* memo;
    int column;
};
// Here hakMem is the plain column total of Hakedis; the detailed layout computes that memo itself.
const Footer kEarnings[] = {{"nMem", col::NormalGun}, {"pMem", col::TatilGun}, {"iMem", col::UcretliIzin},
                            {"tgMem", col::ToplamGun}, {"tucretMem", col::ToplamUcret}, {"nmsMem", col::NormalMesai},
                            {"nmucrtMem", col::NormalTutar}, {"TMSMem", col::TatilMesai}, {"tmucrtMem", col::TatilTutar},
                            {"hakMem", col::Hakedis}, {"egMem", col::EksikGun}, {"ikrMem", col::Prim},
                            {"ilaveMem", col::Ilave}, {"esMem", col::KesintiSaat}};
// hakMem is left out on purpose: sheetReport fills it with a sum over several columns.
const Footer kDetailed[] = {{"tgMem", col::ToplamGun}, {"tucretMem", col::ToplamUcret}, {"nmucrtMem", col::NormalTutar},
                            {"tmucrtMem", col::TatilTutar}, {"ikrMem", col::Prim}, {"ilaveMem", col::Ilave},
                            {"isriskiMem", col::Risk}, {"yemekMem", col::Yemek}, {"aileMem", col::Aile},
                            {"yolMem", col::Yol}, {"yakacakMem", col::Yakacak}};

} // namespace

std::unique_ptr<Report> sheetReport(SheetPrint layout, const std::vector<SheetRow>& saved, const SheetGrid& grid,
                                    const WorkingPeriod& month, const accounts::PrintHeading& heading)
{
    if (saved.empty()) {
        prompter().info(QString::fromUtf8(kMsgPrintSaveFirst));
        return nullptr;
    }
    auto report = Report::open(QStringLiteral("TaylikpunajF"),
                               layout == SheetPrint::Earnings ? QStringLiteral("frReport23") : QStringLiteral("frReport1"));
    // A layout that cannot be opened also gives a null result, here with no message from this
    // function, so callers must test the pointer.
    if (!report)
        return nullptr;
    QStringList fields;
    for (const auto& f : sheetFields())
        fields << f.column;
    // Overtime hours are stored x 100; the print shows them as the hours,minutes number (130 -> 1,3).
    fields << QStringLiteral("nms") << QStringLiteral("tms");
    // Values are added by position: each row must follow sheetFields() order and then end with nms
    // and tms, or figures land under the wrong field.
    auto data = std::make_shared<MemoryTable>(fields);
    for (const SheetRow& s : saved) {
        const Row r = toRow(s, sheetFields());
        std::vector<QVariant> values;
        for (const auto& f : sheetFields())
            values.push_back(r.value(f.column));
        values.push_back(plainNumber(s.normal_mesai_saat / 100.0));
        values.push_back(plainNumber(s.tatil_mesai_saat / 100.0));
        data->addRow(std::move(values));
    }
    auto firma = std::make_shared<MemoryTable>(
        QStringList{QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("il"), QStringLiteral("ilce")});
    firma->addRow({heading.name, heading.address, heading.city, heading.district});
    report->bindDataset(QStringLiteral("firma"), firma);
    report->bindDataset(QStringLiteral("frDBDataSet6"), data);
    report->setMemoText(QStringLiteral("BaslikMemo"), QStringLiteral("AYLIK PUANTAJ RAPORU  %1/%2").arg(month.monthName()).arg(month.year()));
    const int t = grid.totalRow();
    if (layout == SheetPrint::Earnings) {
        for (const Footer& f : kEarnings)
            report->setMemoText(QString::fromLatin1(f.memo), grid.text(t, f.column));
    } else {
        for (const Footer& f : kDetailed)
            report->setMemoText(QString::fromLatin1(f.memo), grid.text(t, f.column));
        // Hakedis already holds the wage of the days and both overtime amounts, so those columns
        // have footers of their own but are not added again. With day wages 10000, overtime 500
        // and 250 and Prim 300, Hakedis is 10750 and the sum 11050. These are the same eight parts
        // rowFigures adds into HakedisToplami, so a new pay item has to go into both.
        double sum = 0;
        for (int c : {col::Hakedis, col::Prim, col::Ilave, col::Risk, col::Yemek, col::Aile, col::Yol, col::Yakacak})
            sum += grid.number(t, c);
        report->setMemoText(QStringLiteral("hakMem"), sheetFormat(sum, QStringLiteral("#,###.00")));
    }
    return report;
}

} // namespace velmora::attendance
