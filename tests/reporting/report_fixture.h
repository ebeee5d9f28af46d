/*
 * Supplies the sample data shared by the report tests: a template read from disk, bound to small
 * in-memory tables with values computed from the row number. sampleReport() puts them together,
 * and the remaining helpers count or find bands and items in a prepared document.
 */
#pragma once
#include "reporting/report.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The sample personnel list of the tests, over an in-memory table of `count` people.
namespace velmora::reporting::test {

inline QString sampleTemplatePath()
{
    return QStringLiteral(REPORTING_TEST_DIR "/templates/personel_listesi.json");
}

// Row i (from 1) has values that can be worked out by hand: for 3 they are P0003, 4 January 2020,
// gross 3000 and no net pay, as 3 is divisible by three. The maiden name is always null.
inline std::shared_ptr<MemoryTable> people(int count)
{
    auto t = std::make_shared<MemoryTable>(QStringList{"pkod", "adi", "soyadi", "kizlik_soyadi", "giris_tarihi",
                                                       "tckimlik", "aldigi_ucret_brut", "aldigi_ucret_net"});
    for (int i = 1; i <= count; ++i)
        t->addRow({QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Şükrü%1").arg(i),
                   QStringLiteral("Işık"), QVariant(), QDate(2020, 1, 1).addDays(i), QStringLiteral("1234567890%1").arg(i % 10),
                   1000.0 * i, i % 3 == 0 ? QVariant() : QVariant(800.5 * i)});
    return t;
}

inline std::unique_ptr<Report> sampleReport(int count)
{
    QString error;
    // A failed load is reported and returned as null.
    auto r = Report::fromFile(sampleTemplatePath(), &error);
    EXPECT_TRUE(r) << error.toStdString();
    if (!r)
        return r;
    auto firma = std::make_shared<MemoryTable>(QStringList{"kodu", "firmaadi"});
    firma->addRow({QStringLiteral("001"), QStringLiteral("Çağlar Örnek Ltd. Şti.")});
    auto ay = std::make_shared<MemoryTable>(QStringList{"byili"});
    ay->addRow({2024});
    r->bindDataset(QStringLiteral("firma"), firma);
    r->bindDataset(QStringLiteral("bordroay"), ay);
    r->bindDataset(QStringLiteral("liste"), people(count));
    r->setMemoText(QStringLiteral("KullaniciMemo"), QStringLiteral("Yönetici"));
    // A fixed time, so the printed date and time are the same in each run.
    r->setPrintTime(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
    return r;
}

// Number of master-data rows on each page.
inline std::vector<int> rowsPerPage(const RenderedDocument& doc)
{
    std::vector<int> out;
    for (const auto& p : doc.pages) {
        int n = 0;
        for (const auto& b : p.bands)
            n += b.type == BandType::MasterData;
        out.push_back(n);
    }
    return out;
}

// The pointer refers into `band` and is valid only as long as that document lives. Null if no item
// has the name.
inline const RenderedItem* findItem(const RenderedBand& band, const QString& name)
{
    for (const auto& i : band.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

} // namespace velmora::reporting::test
