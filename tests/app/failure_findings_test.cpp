// Failures of the program's own operations, each through the path the user takes: the message
// names the file at fault and the cause in Turkish, any English of a library only after that;
// nothing failed is reported done.
#include "common/connections.h"
#include "common/database.h"
#include "common/export_open.h"
#include "common/file_io.h"
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/xlsx_writer.h"
#include "declarations/declaration_xml.h"
#include "declarations/declarations_fixture.h"
#include "shell/TfrmMain.h"
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/company_files.h"
#include "shell/firma_ini.h"
#include "shell/task_bars.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "small_disk.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The message's first line is Turkish: no English word of a library or of the system in it.
bool firstLineTurkish(const QString& text)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(error|unable|cannot|failed|no space|not a database|malformed|write|open|database|file)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString first = text.section(QRegularExpression(QStringLiteral("[\\n\\r]")), 0, 0, QString::SectionSkipEmpty);
    first.remove(QRegularExpression(QStringLiteral("/\\S*")));
    return !first.contains(english);
}

class FailureFindings : public ::testing::Test {
protected:
    void SetUp() override { start(home.path()); }
    void start(const QString& root)
    {
        takeProgramApart();
        startAssembledProgram(root);
        if (HasFatalFailure())
            return;
        exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES ('A', 'A Ltd.', 'H')"));
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        createDatabaseFile(timeClockDbPath(QStringLiteral("A"), 2023), DbKind::TimeClock);
        shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("u1"), QStringLiteral("1"));
        // The main window is there before the login, as at start-up.
        shell::WindowRegistry::createProgramWindows();
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("yedek1")));
    }
    void TearDown() override
    {
        failFileWritesForTests({});
        shell::backup::setFileChooser({});
        takeProgramApart();
        session().resetForTests();
    }
    QString said() { return prompts->texts().join(u'\n'); }
    // The first 100 bytes overwritten in place: the file is no database at its next read.
    static void damage(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(100, '\x5a'));
    }

    QTemporaryDir home;
    QTemporaryDir outside;
    ScopedScriptedPrompter prompts;
};

// "Tek Firma Yedek Al" with the data root's disk full, with the target's disk full, and of a
// damaged company file: the file at fault and why, never the program's temporary copy.
TEST_F(FailureFindings, AOneCompanyBackupNamesTheFileAtFaultAndWhy)
{
    velmora::test::SmallDisk disk("8m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const auto backupTo = [this](const QString& target) {
        shell::backup::setFileChooser([target](const shell::backup::FileChoice&) { return target; });
        prompts->clear();
        return shell::backup::Actions::backupCompany(QStringLiteral("A"));
    };
    const auto check = [this](const char* name, const QString& file, const QString& cause) {
        const QString text = said();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(cause)) << name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(".gecici-")) || text.contains(QStringLiteral(".yaziliyor-")))
            << name << ": " << text.toStdString();
        EXPECT_TRUE(firstLineTurkish(text)) << name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("başarılı"))) << name << ": " << text.toStdString();
    };

    // The target's disk full.
    disk.fill();
    const QString target = disk.filePath(QStringLiteral("A.ydk"));
    EXPECT_FALSE(backupTo(target));
    check("target full", target, QStringLiteral("Diskte yeterli yer yok"));

    // A damaged company file.
    damage(companyDbPath(QStringLiteral("A")));
    EXPECT_FALSE(backupTo(outside.filePath(QStringLiteral("A.ydk"))));
    check("damaged", companyDbPath(QStringLiteral("A")), QStringLiteral("bozuk"));

    // The data root's disk full: the data root on the small disk, the target elsewhere.
    velmora::test::SmallDisk rootDisk("8m");
    start(rootDisk.filePath(QStringLiteral("veri")));
    rootDisk.fill();
    EXPECT_FALSE(backupTo(outside.filePath(QStringLiteral("B.ydk"))));
    check("data root full", rootDisk.filePath(QStringLiteral("veri")), QStringLiteral("Diskte yeterli yer yok"));
}

// The declaration package and an Excel export (the leave register's, as every list's) on a full
// disk: the file and the cause, never "Excel açılamadı" for a file that could not be written.
TEST_F(FailureFindings, PackagesAndWorkbooksOnAFullDiskNameTheirFile)
{
    velmora::test::SmallDisk disk("8m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    disk.fill();
    const QString package = disk.filePath(QStringLiteral("paket.zip"));
    EXPECT_FALSE(declarations::writePackage(test::cleanDeclaration(), {QStringLiteral("A"), QStringLiteral("A Ltd"), QStringLiteral("202403")},
                                            [&](const QString&) { return package; }, declarations::beyannameInfFolder()));
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(package))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("Diskte yeterli yer yok"))) << said().toStdString();
    EXPECT_TRUE(firstLineTurkish(said())) << said().toStdString();

    prompts->clear();
    const QString book = disk.filePath(QStringLiteral("izin.xlsx"));
    prompts->queueSavePath(book);
    XlsxWriter sheet;
    sheet.setText(0, 0, QStringLiteral("Adı Soyadı"));
    EXPECT_TRUE(openWorkbook(sheet, QStringLiteral("Yıllık İzin")).isEmpty());
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(book))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("Diskte yeterli yer yok"))) << said().toStdString();
    EXPECT_FALSE(said().startsWith(QStringLiteral("Excel açılamadı"))) << said().toStdString();
    EXPECT_TRUE(firstLineTurkish(said())) << said().toStdString();
    EXPECT_FALSE(said().contains(QStringLiteral("Raporlama tamamlandı"))) << said().toStdString();
}

// The remembered company code and year (`Firma.ini`) and the folder of the Excel exports
// (`ExcelAktar.ini`): a write that fails is told, naming the file and why.
TEST_F(FailureFindings, SettingsFilesThatCannotBeWrittenAreTold)
{
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    failFileWritesForTests(QStringLiteral("Firma.ini"), WriteStep::Write, ENOSPC);
    prompts->clear();
    EXPECT_FALSE(main->hafizayayaz());
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(shell::firmaIniPath()))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("Diskte yeterli yer yok"))) << said().toStdString();

    // The login of the main window keeps the year there.
    shell::Login::logOut();
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    main->findChild<QLineEdit*>(QStringLiteral("firmaedit"))->setText(QStringLiteral("A"));
    main->findChild<QLineEdit*>(QStringLiteral("yiliedit"))->setText(QStringLiteral("2024"));
    main->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("1"));
    main->OKBtnClick();
    ASSERT_TRUE(session().isLoggedIn()) << said().toStdString();
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(shell::firmaIniPath()))) << said().toStdString();
    failFileWritesForTests({});

    failFileWritesForTests(QStringLiteral("ExcelAktar.ini"), WriteStep::Write, ENOSPC);
    prompts->clear();
    const QString book = outside.filePath(QStringLiteral("liste.xlsx"));
    prompts->queueSavePath(book);
    XlsxWriter sheet;
    sheet.setText(0, 0, QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(openWorkbook(sheet, QStringLiteral("Liste")), book);
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(Paths::data(QStringLiteral("ExcelAktar.ini"))))) << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("Diskte yeterli yer yok"))) << said().toStdString();
}

// "Tüm Kayıtları Sil" with a damaged time-clock file of an earlier year: that file is named, the
// healthy company file is not blamed, and nothing is deleted.
TEST_F(FailureFindings, ABulkDeleteNamesTheDamagedTimeClockFileNotTheCompanyFile)
{
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    exec(connections().db(Conn::Company), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('P1', 'Ali')"));
    const QString clock = timeClockDbPath(QStringLiteral("A"), 2023);
    damage(clock);
    QPushButton* item = nullptr;
    for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
        for (QPushButton* b : bar->items())
            if (b->objectName() == QLatin1String("TumKayitlariSilClick"))
                item = b;
    ASSERT_TRUE(item);
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
    item->click();
    const QString text = said();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(clock) + u'.')) << text.toStdString();
    EXPECT_FALSE(text.contains(QDir::toNativeSeparators(companyDbPath(QStringLiteral("A"))) + u'.')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("bozuk"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tüm kayıtlar silindi"))) << text.toStdString();
    EXPECT_EQ(scalar(connections().db(Conn::Company), QStringLiteral("SELECT count(*) FROM pers")).toInt(), 1);
}

// The company file emptied (cut to nothing) under the running program, then the personnel card
// opened from the task bar: the message names the file and says it is empty at once, not only at
// the next login, and never asks to try again.
TEST_F(FailureFindings, ACompanyFileEmptiedWhileOpenIsToldAsEmptyAtOnce)
{
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    exec(connections().db(Conn::Company), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('P1', 'Ali')"));
    QPushButton* card = nullptr;
    for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
        for (QPushButton* b : bar->items())
            if (b->objectName() == QLatin1String("YeniPersonel"))
                card = b;
    ASSERT_TRUE(card);
    const QString company = companyDbPath(QStringLiteral("A"));
    ASSERT_TRUE(QFile::resize(company, 0));
    prompts->clear();
    card->click();
    const QString text = said();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(company))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dosya boş"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tekrar deneyin"))) << text.toStdString();
}

// The leave file damaged: the maintenance says so and does not say done. The company is left and
// its files let go, so the next login opens them again and is refused naming that file: nothing
// goes on past it.
TEST_F(FailureFindings, AFileWhoseConnectionIsClosedIsNotPassedOver)
{
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    exec(connections().db(Conn::Company), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('P1', 'Ali')"));
    const QString leave = leaveDbPath(QStringLiteral("A"));
    damage(leave);
    QPushButton* maintenance = nullptr;
    for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
        for (QPushButton* b : bar->items())
            if (b->objectName() == QLatin1String("BakimYapClick"))
                maintenance = b;
    ASSERT_TRUE(maintenance);
    prompts->clear();
    maintenance->click();
    const QString text = said();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(leave) + u'.')) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8(kMsgBakimYapildi))) << text.toStdString();
    EXPECT_FALSE(connections().isOpen(Conn::Company));
    try {
        logIntoCompany(*prompts, QStringLiteral("A"), 2024);
        ADD_FAILURE() << "the login went on past the damaged leave file";
    } catch (const DbError& e) {
        EXPECT_EQ(QDir::toNativeSeparators(e.file()), QDir::toNativeSeparators(leave));
    }
    EXPECT_FALSE(session().isLoggedIn());
    {
        ScopedDatabase company(companyDbPath(QStringLiteral("A")));
        EXPECT_EQ(scalar(company.db(), QStringLiteral("SELECT count(*) FROM pers")).toInt(), 1);
    }
}

} // namespace
} // namespace velmora::test
