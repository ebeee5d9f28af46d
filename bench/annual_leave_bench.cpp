// Speed of the automatic entitlements: 2,000 persons hired over 20 years, every missing year
// written for each (about 21,000 rows), must stay under 1 second; exits with 1 when it does not.
#include "common/database.h"
#include "leave/annual_leave_runs.h"
#include "leave/annual_leave_schema.h"
#include "leave/leave_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;
using namespace velmora::leave;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    registerLeaveTables();
    registerAnnualLeaveTables();
    ScopedDatabase file(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave, OpenMode::CreateIfMissing);
    AnnualLeaveStore store(file.db());
    const LeaveBrackets brackets{{5, 9, 50, 0}, {14, 20, 26, 0}};
    const QDateTime now(QDate(2024, 12, 1), QTime(9, 0));

    std::vector<Row> persons;
    for (int k = 1; k <= 2000; ++k)
        persons.push_back(Row{{QStringLiteral("perno"), k},
                              {QStringLiteral("pkod"), QStringLiteral("P%1").arg(k, 5, 10, QLatin1Char('0'))},
                              {QStringLiteral("adi"), QStringLiteral("Ad%1").arg(k)},
                              {QStringLiteral("soyadi"), QStringLiteral("Soyad")},
                              {QStringLiteral("giris_tarihi"), QDate(2004, 1, 1).addDays((k * 37) % (20 * 365))},
                              {QStringLiteral("dogum_tarihi"), QDate(1960, 1, 1).addDays((k * 53) % (40 * 365))}});
    QElapsedTimer timer;
    timer.start();
    const int rows = automaticEntitlementsForList(store, persons, brackets, now, true);
    const qint64 ms = timer.elapsed();
    std::printf("automatic entitlements: %d persons, %d rows, %lld ms\n", int(persons.size()), rows, ms);
    return ms < 1000 ? 0 : 1;
}
