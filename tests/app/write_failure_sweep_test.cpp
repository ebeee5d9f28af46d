// Every kind of file the program writes, written through the program's own function while the
// disk is full (an injected ENOSPC on that file): the old content stays byte for byte, the user
// is told in Turkish which file could not be written, and nothing says it was saved. Written
// again with room on the disk, every file is its owner's alone (0600), wherever it lies.
#include "accounts/kinds.h"
#include "accounts/movement_import.h"
#include "common/database.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/xlsx_writer.h"
#include "declarations/declaration_lists.h"
#include "declarations/declaration_xml.h"
#include "declarations/declarations_fixture.h"
#include "declarations/work_files.h"
#include "leave/leave_reasons.h"
#include "payroll/bordro_options.h"
#include "payroll_forms/transfer_file.h"
#include "personnel/pictures.h"
#include "rates/payroll_options.h"
#include "reporting/report.h"
#include "shell/backup.h"
#include "shell/settings_file.h"
#include "timekeeping/attendance_import.h"
#include "small_disk.h"
#include "test_support.h"

#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>

using namespace velmora;

namespace {

// What the write said: its error text, or every message the prompter showed.
struct Said {
    bool ok = true;
    QString text;
};

struct SweepCase {
    const char* name;
    std::function<QString()> path; // the file written
    std::function<Said()> write;
};

declarations::OutputContext sweepContext()
{
    return {QStringLiteral("ABC"), QStringLiteral("ABC Tekstil"), QStringLiteral("202403")};
}

QString chosenFile(const char* name) { return Paths::data(QStringLiteral("Disari/") + QString::fromLatin1(name)); }

// A folder the user chose outside the program's data, shared by the cases of a run.
QString outsideFile(const char* name)
{
    static QTemporaryDir outside;
    return QDir(outside.path()).filePath(QString::fromLatin1(name));
}

// A report as the report layer exports it (the print windows and the preview use the same).
reporting::RenderedDocument oneLineReport()
{
    reporting::RenderedDocument doc;
    doc.title = QStringLiteral("Sendika Listesi");
    doc.pages.resize(1);
    reporting::RenderedBand band;
    band.type = reporting::BandType::MasterData;
    reporting::RenderedItem item;
    item.text = QStringLiteral("Şükrü Işık");
    item.rect = QRectF(10, 10, 60, 5);
    band.items.push_back(item);
    doc.pages[0].bands.push_back(band);
    return doc;
}

Said exported(reporting::ExportKind kind, const QString& path)
{
    return Said{reporting::exportDocument(oneLineReport(), kind, path), {}};
}

class WriteFailureSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void TearDown() override { failFileWritesForTests({}); }
    ScopedScriptedPrompter prompts;
};

TEST_P(WriteFailureSweep, OldContentStaysAndTheFileIsNamedInTurkish)
{
    const SweepCase& c = GetParam();
    const QString path = c.path();
    const QByteArray old("ESKI ICERIK - bu satirlar kaybolmamali\r\n");
    ASSERT_TRUE(writeFileAtomically(path, old));
    for (int i = 0; i < 4; ++i) // the questions on the way (write over? go on?) are answered Yes
        prompts->queueAnswer(Answer::Yes);

    failFileWritesForTests(QFileInfo(path).fileName(), WriteStep::Write, ENOSPC);
    Said said = c.write();
    failFileWritesForTests({});
    if (said.text.isEmpty())
        said.text = prompts->texts().join(QStringLiteral("\n"));

    EXPECT_FALSE(said.ok) << c.name;
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray("<yok>")), old) << c.name;
    EXPECT_TRUE(QDir(QFileInfo(path).absolutePath())
                    .entryList({QStringLiteral("*.yaziliyor-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(said.text.contains(QDir::toNativeSeparators(path))) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(QStringLiteral("Diskte yeterli yer yok"))) << said.text.toStdString();
    for (const QString& success : {QStringLiteral("başarıyla"), QStringLiteral("başarılı bir şekilde")})
        EXPECT_FALSE(prompts->texts().join(u'\n').contains(success)) << success.toStdString();
}

// The file the program writes when the disk has room, whether it lies in the data root or in a
// folder the user chose, and whatever the file it replaced allowed: owner-only.
TEST_P(WriteFailureSweep, TheWrittenFileIsOwnerOnly)
{
    const SweepCase& c = GetParam();
    const QString path = c.path();
    ASSERT_TRUE(writeFileAtomically(path, "eski"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
    for (int i = 0; i < 4; ++i)
        prompts->queueAnswer(Answer::Yes);
    const Said said = c.write();
    ASSERT_TRUE(said.ok) << c.name << ": " << said.text.toStdString() << prompts->texts().join(u'\n').toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name << ": " << std::oct << (st.st_mode & 0777);
}

Said fromError(bool ok, const QString& error) { return {ok, error}; }

// On a real full disk (a small file system filled to the last byte) the report layer's exports
// over an earlier export keep it whole and say so: no empty or cut-off file reported as saved.
TEST(FullDiskExports, TheEarlierExportStaysAndNothingIsReportedSaved)
{
    velmora::test::SmallDisk disk("8m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const struct {
        const char* name;
        reporting::ExportKind kind;
    } kinds[] = {{"sendika.csv", reporting::ExportKind::Csv},
                 {"sendika.txt", reporting::ExportKind::Text},
                 {"sendika.pdf", reporting::ExportKind::Pdf}};
    const QByteArray old(168, 'e');
    for (const auto& k : kinds)
        ASSERT_TRUE(writeFileAtomically(disk.filePath(QString::fromLatin1(k.name)), old));
    disk.fill();
    for (const auto& k : kinds) {
        ScopedScriptedPrompter prompts;
        const QString path = disk.filePath(QString::fromLatin1(k.name));
        EXPECT_FALSE(reporting::exportDocument(oneLineReport(), k.kind, path)) << k.name;
        EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), old) << k.name;
        const QString said = prompts->texts().join(u'\n');
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Diskte yeterli yer yok"))) << said.toStdString();
    }
    EXPECT_TRUE(QDir(disk.path()).entryList({QStringLiteral("*.yaziliyor-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFile, WriteFailureSweep,
    ::testing::Values(
        SweepCase{"backup password Yedekler.dan", [] { return shell::backup::settingsPath(); },
                  [] {
                      QString e;
                      const bool ok = shell::backup::storePassword(QStringLiteral("yeni şifre"), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"program options gbayar.apr", [] { return shell::WorkingSettings::path(); },
                  [] {
                      QString e;
                      const bool ok = shell::WorkingSettings{}.save(&e);
                      return fromError(ok, e);
                  }},
        SweepCase{"payroll options Puantaj.pua", [] { return rates::payrollOptionsPath(); },
                  [] {
                      QString e;
                      const bool ok = rates::writePayrollOptions(rates::PayrollOptions{}, rates::payrollOptionsPath(), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"payroll window Bordro.ini", [] { return payroll::bordroIniPath(); },
                  [] {
                      QString e;
                      const bool ok = payroll::writeBordroOptions(payroll::bordroIniPath(), payroll::BordroOptions{}, &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"account import ExcelCariAyar.ini", [] { return accounts::ImportSettings::path(); },
                  [] {
                      QString e;
                      const bool ok = accounts::ImportSettings{}.write(accounts::ImportSettings::path(), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"attendance import ExcelPuantajAyar.ini", [] { return timekeeping::importSettingsPath(); },
                  [] {
                      QString e;
                      const bool ok = timekeeping::writeImportSettings(timekeeping::ImportSettings::defaults(),
                                                                       timekeeping::importSettingsPath(), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"list file Turler.pbr", [] { return accounts::KindList::path(); },
                  [] {
                      QString e;
                      const bool ok = accounts::KindList::add(QStringLiteral("Yeni Tür"), &e)
                                      == accounts::KindList::AddResult::Added;
                      return fromError(ok, e);
                  }},
        SweepCase{"list file izinSekli.ods", [] { return leave::reasonsFile(); },
                  [] { return Said{leave::LeaveReasons().add(QStringLiteral("Yeni sebep")), {}}; }},
        SweepCase{"declaration work file", [] { return declarations::WorkFiles(QStringLiteral("ABC"), QStringLiteral("202403")).periodSgk(); },
                  [] {
                      const QStringList failed = declarations::WorkFiles(QStringLiteral("ABC"), QStringLiteral("202403"))
                                                     .save(test::cleanDeclaration());
                      return Said{failed.isEmpty(), {}};
                  }},
        SweepCase{"declaration XML", [] { return chosenFile("beyanname.xml"); },
                  [] {
                      return Said{declarations::writeXmlFile(test::cleanDeclaration(), sweepContext(),
                                                             [](const QString&) { return chosenFile("beyanname.xml"); }),
                                  {}};
                  }},
        SweepCase{"declaration list", [] { return chosenFile("odemeler.txt"); },
                  [] {
                      return Said{declarations::writeList({QStringLiteral("1\t2")}, declarations::ListKind::Payments,
                                                          sweepContext(),
                                                          [](const QString&) { return chosenFile("odemeler.txt"); }),
                                  {}};
                  }},
        SweepCase{"withholding transfer text", [] { return chosenFile("MUHTASAR.txt"); },
                  [] {
                      const auto outcome = payroll_forms::offerTransferFile(
                          QStringLiteral("ABC"), QStringLiteral("ABC Tekstil"), WorkingPeriod(2024, 3),
                          [] { return QByteArray("satir\r\n"); },
                          [](const QString&, const QString&, const QString&, const QString&) {
                              return chosenFile("MUHTASAR.txt");
                          });
                      return Said{outcome == payroll_forms::TransferOutcome::Written, {}};
                  }},
        SweepCase{"report CSV export", [] { return outsideFile("sendika.csv"); },
                  [] { return exported(reporting::ExportKind::Csv, outsideFile("sendika.csv")); }},
        SweepCase{"report text export", [] { return outsideFile("sendika.txt"); },
                  [] { return exported(reporting::ExportKind::Text, outsideFile("sendika.txt")); }},
        SweepCase{"report PDF export", [] { return outsideFile("sendika.pdf"); },
                  [] { return exported(reporting::ExportKind::Pdf, outsideFile("sendika.pdf")); }},
        SweepCase{"Excel workbook", [] { return outsideFile("liste.xlsx"); },
                  [] {
                      XlsxWriter book;
                      book.setText(0, 0, QStringLiteral("Adı Soyadı"));
                      QString e;
                      const bool ok = book.save(outsideFile("liste.xlsx"), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"picture JPG Olarak Sakla", [] { return outsideFile("evrak.jpg"); },
                  [] {
                      QImage picture(40, 30, QImage::Format_RGB32);
                      picture.fill(Qt::white);
                      QString e;
                      const bool ok = writeJpeg(picture, outsideFile("evrak.jpg"), &e);
                      return fromError(ok, e);
                  }},
        SweepCase{"withholding transfer text chosen folder", [] { return outsideFile("MUHTASAR.txt"); },
                  [] {
                      const auto outcome = payroll_forms::offerTransferFile(
                          QStringLiteral("ABC"), QStringLiteral("ABC Tekstil"), WorkingPeriod(2024, 3),
                          [] { return QByteArray("satir\r\n"); },
                          [](const QString&, const QString&, const QString&, const QString&) {
                              return outsideFile("MUHTASAR.txt");
                          });
                      return Said{outcome == payroll_forms::TransferOutcome::Written, {}};
                  }},
        SweepCase{"backup archive", [] { return outsideFile("yedek.zip"); },
                  [] {
                      const QString db = Paths::data(QStringLiteral("Data/SWP.db"));
                      if (!QFileInfo::exists(db))
                          exec(ScopedDatabase(db, std::nullopt, OpenMode::CreateIfMissing).db(), QStringLiteral("CREATE TABLE t (a)"));
                      const shell::backup::Outcome o = shell::backup::writeDatabases(outsideFile("yedek.zip"), {db});
                      return fromError(o.ok, o.error);
                  }}),
    [](const ::testing::TestParamInfo<SweepCase>& i) { return test::testNameOf(i.param.name); });

} // namespace
