#include "attendance/sheet_grid.h"

#include "common/number_text.h"

namespace velmora::attendance {

namespace {
struct Head {
    const char* top;
    const char* bottom;
    int width;
};
const Head kHeads[kColumnCount] = {
    {"Sıra", "No", 40}, {"Personel", "Kodu", 55}, {"Personelin", "Adı Soyadı", 140}, {"Günlük", "Ücreti", 60},
    {"Normal", "Gün", 45}, {"Tatil", "Günü", 45}, {"Resmi", "Tatil", 45}, {"Dini", "Bayram", 45},
    {"Ücretli", "İzin", 45}, {"Toplam", "Gün", 45}, {"Toplam", "Ücreti", 75}, {"Saat", "Ücreti", 50},
    {"Norm.Fazla", "Mesai Saat", 70}, {"Normal", "Çarpan", 45}, {"Normal", "Tutar", 75},
    {"Tatil Fazla", "Mesai Saat", 70}, {"Tatil", "Çarpan", 45}, {"Tatil", "Tutar", 75}, {"Ücret", "Hakedişi", 75},
    {"Eksik", "Gün", 45}, {"Eksik Gün", "Nedeni", 80}, {"Aydaki", "Gün", 45}, {"Prim-İkramiye", "Tutarı", 80},
    {"İlave", "Ücret", 75}, {"İlave", "Hakediş", 75}, {"İş Riski", "Ücreti", 75}, {"İş Riski", "Hakediş", 75},
    {"Yemek", "Parası", 75}, {"Aile", "Yardımı", 75}, {"Yol", "Parası", 75}, {"Yakacak", "Parası", 75},
    {"Kesinti", "Saat", 45}, {"Kesinti", "Tutar", 45}, {"HAKEDİŞ", "TOPLAMI", 75}, {"AYLIK", "GÜNÜ", 40},
};
} // namespace

QString columnHead(int column, int line)
{
    if (column < 0 || column >= kColumnCount)
        return {};
    return QString::fromUtf8(line == 0 ? kHeads[column].top : kHeads[column].bottom);
}

int columnWidth(int column) { return column >= 0 && column < kColumnCount ? kHeads[column].width : 40; }

void SheetGrid::reset(int persons)
{
    const int n = persons < 1 ? 1 : persons;
    m_rows.assign(size_t(n + 1), {});
    m_build.assign(size_t(n + 1), {});
    m_rows.back()[col::Ad] = kTotalCaption;
    m_currentRow = 0;
    m_currentColumn = 3;
}

double SheetGrid::number(int row, int column) const
{
    const QString& t = text(row, column);
    if (t.isEmpty())
        return 0.0;
    try {
        return StrToMoney(t);
    } catch (const ConversionError&) {
        return 0.0;
    }
}

int SheetGrid::findRow(const QString& pkod) const
{
    if (pkod.isEmpty())
        return -1;
    for (int r = 0; r < dataRows(); ++r)
        if (text(r, col::Kod) == pkod)
            return r;
    return -1;
}

} // namespace velmora::attendance
