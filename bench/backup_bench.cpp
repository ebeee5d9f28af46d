// Speed of the backups: an all-companies backup of a 50 MB data root (20 companies, each with
// its company, leave and time-clock files), then checking and restoring it. Each must stay
// under 5 seconds; the program exits with 1 when one does not.
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"
#include "shell/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

namespace {

// Rows that look like a payroll office's: names, codes, amounts and dates, about `bytes` in all.
void fill(const QString& path, qint64 bytes, int seed)
{
    ScopedDatabase db(path, std::nullopt, OpenMode::CreateIfMissing);
    exec(db.db(), "CREATE TABLE satir (id INTEGER PRIMARY KEY, ad TEXT, kod TEXT, tutar REAL, tarih TEXT, aciklama TEXT)");
    Transaction t(db.db());
    QSqlQuery q(db.db());
    q.prepare("INSERT INTO satir (ad, kod, tutar, tarih, aciklama) VALUES (?, ?, ?, ?, ?)");
    QRandomGenerator rnd(static_cast<quint32>(seed));
    static const char* names[] = {"AYŞE YILMAZ", "MEHMET KAYA", "FATMA DEMİR", "ALİ ÇELİK", "ZEYNEP ŞAHİN", "HASAN ÖZTÜRK"};
    for (qint64 written = 0; written < bytes; written += 87) {
        q.addBindValue(QString::fromUtf8(names[rnd.bounded(6)]) + QString::number(rnd.bounded(1000)));
        q.addBindValue(QStringLiteral("P%1").arg(rnd.bounded(100000), 6, 10, QLatin1Char('0')));
        q.addBindValue(rnd.bounded(10000000) / 100.0);
        q.addBindValue(QDate(2020, 1, 1).addDays(rnd.bounded(2000)).toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("Aylık ücret ödemesi, dönem %1").arg(rnd.bounded(12) + 1));
        exec(q);
    }
    t.commit();
}

qint64 folderSize(const QString& folder)
{
    qint64 n = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        n += f.size();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    Paths::ensureDataFolders();
    const qint64 perCompany = 50ll * 1024 * 1024 / 20;
    for (int c = 0; c < 20; ++c) {
        const QString code = QStringLiteral("FIRMA%1").arg(c);
        fill(companyDbPath(code), perCompany * 6 / 10, c);
        fill(leaveDbPath(code), perCompany * 2 / 10, 100 + c);
        fill(timeClockDbPath(code, 2024), perCompany * 2 / 10, 200 + c);
    }
    connections().openShared();
    connections().closeAll();
    std::printf("veri: %.1f MB\n", folderSize(Paths::data("Data")) / 1048576.0);

    const QString target = Paths::data("Yedek/TenbulTumu_bench.zip");
    QElapsedTimer timer;
    timer.start();
    const shell::backup::Outcome out = shell::backup::writeAllCompanies(target);
    const qint64 backupMs = timer.elapsed();
    std::printf("yedek: %lld ms (%s), arşiv %.1f MB\n", static_cast<long long>(backupMs), out.ok ? "tamam" : "HATA",
                QFileInfo(target).size() / 1048576.0);

    timer.restart();
    const shell::backup::RestoreOutcome r = shell::backup::restoreAll(target, true);
    const qint64 restoreMs = timer.elapsed();
    std::printf("geri yükleme: %lld ms (%s)\n", static_cast<long long>(restoreMs),
                r.status == shell::backup::RestoreStatus::Restored ? "tamam" : qPrintable(r.error));
    connections().closeAll();
    const bool ok = out.ok && r.status == shell::backup::RestoreStatus::Restored && backupMs < 5000 && restoreMs < 5000;
    return ok ? 0 : 1;
}
