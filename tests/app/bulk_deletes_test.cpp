// The bulk deletes of the "Ayarlar" bar follow the rules of the single deletes, in the program as
// start-up assembles it: after "Tüm Kayıtları Sil" no row of any declared table carries a
// person any more (a later person given the same code inherits nothing), and "Tüm
// Bordro/Puantajı Sil" takes the postings of the rows it deletes along.
#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/leave_code_change.h"
#include "common/maintenance.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "personnel/personnel_saver.h"
#include "shell/company_files.h"
#include "shell/login.h"

#include "accounts/posting_notes.h"
#include "common/number_text.h"
#include "shell/TfrmMain.h"
#include "shell/hooks.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

const QString kGone = QStringLiteral("P001");

// A value of every declared column, the person columns set to the deleted person.
Row personRow(const TableDef& t, int n)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        if (c.primaryKey)
            continue;
        if (personCodeColumns().contains(c.name, Qt::CaseInsensitive)) {
            r.set(c.name, kGone);
            continue;
        }
        if (c.name.compare(QStringLiteral("perno"), Qt::CaseInsensitive) == 0) {
            r.set(c.name, 1);
            continue;
        }
        switch (c.type) {
        case ColumnType::Text: r.set(c.name, QStringLiteral("%1-%2").arg(c.name).arg(n)); break;
        case ColumnType::Integer: r.set(c.name, n); break;
        case ColumnType::Money:
        case ColumnType::Real: r.set(c.name, 10000.0 + n); break;
        case ColumnType::Date: r.set(c.name, QDate(2024, 1, 1 + n)); break;
        case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, 1 + n), QTime(8, 0))); break;
        case ColumnType::Flag: r.set(c.name, QStringLiteral("E")); break;
        case ColumnType::Blob: break;
        }
    }
    return r;
}

bool carriesAPerson(const TableDef& t)
{
    for (const QString& c : personCodeColumns())
        if (t.column(c))
            return true;
    return t.column(QStringLiteral("perno")) != nullptr;
}

// How many rows of the table carry a person (a code or a number).
int personRows(const QSqlDatabase& db, const TableDef& t)
{
    QStringList tests;
    for (const QString& c : personCodeColumns())
        if (t.column(c))
            tests << QStringLiteral("COALESCE(%1, '') <> ''").arg(quoteIdent(c));
    if (t.column(QStringLiteral("perno")))
        tests << QStringLiteral("COALESCE(perno, 0) <> 0");
    return scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(quoteIdent(t.name), tests.join(QStringLiteral(" OR "))))
        .toInt();
}

class BulkDeletes : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        prompts->clear();
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes); // the working year is made when missing
        ASSERT_TRUE(shell::Login::openCompany(QStringLiteral("A"), 2024, QStringLiteral("1")));
        prompts->clear();
    }
    void TearDown() override { takeProgramApart(); }

    // The files of the company: the open ones and last year's time-clock file.
    struct File {
        QString path;
        DbKind kind;
    };
    std::vector<File> files() const
    {
        return {{connections().filePath(Conn::Company), DbKind::Company},
                {connections().filePath(Conn::Leave), DbKind::Leave},
                {connections().filePath(Conn::TimeClock), DbKind::TimeClock},
                {timeClockDbPath(QStringLiteral("A"), 2023), DbKind::TimeClock}};
    }
    static void answerGoOn(ScriptedPrompter& p)
    {
        p.queueAnswer(Answer::Yes);
        p.queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

TEST_F(BulkDeletes, AllRecordsLeaveNoRowOfTheDeletedPersonsInAnyDeclaredTable)
{
    createDatabaseFile(timeClockDbPath(QStringLiteral("A"), 2023), DbKind::TimeClock);
    // Every declared table of every file holds a row of person P001 and, where it has no
    // person column, a definition that must stay.
    std::map<QString, int> definitions;
    QStringList walked;
    for (const File& f : files()) {
        ScopedDatabase file(f.path, f.kind);
        for (const TableDef* t : SchemaRegistry::instance().tables(f.kind)) {
            RowStore store(file.db(), *t);
            try {
                store.insert(personRow(*t, 1));
            } catch (const DbError& e) {
                ADD_FAILURE() << t->name.toStdString() << ": " << e.what();
            }
            if (carriesAPerson(*t))
                walked << QFileInfo(f.path).fileName() + u':' + t->name;
            else
                definitions[f.path + u':' + t->name] = store.count();
        }
    }
    std::cout << "Tables carrying persons: " << walked.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const char* must : {"izinucreti", "biremek", "sendikalilar", "avans", "ucret", "gelis_gidis_takip", "yillik_izin_takip"})
        EXPECT_TRUE(walked.join(u' ').contains(QLatin1String(must))) << must;

    answerGoOn(*prompts);
    ASSERT_TRUE(TumKayitlariSil(connections()));

    for (const File& f : files()) {
        ScopedDatabase file(f.path, f.kind);
        for (const TableDef* t : SchemaRegistry::instance().tables(f.kind)) {
            if (carriesAPerson(*t)) {
                EXPECT_EQ(personRows(file.db(), *t), 0) << QFileInfo(f.path).fileName().toStdString() << ": " << t->name.toStdString();
            } else if (t->name != QLatin1String("bordroay")) {
                EXPECT_EQ(RowStore(file.db(), *t).count(), definitions[f.path + u':' + t->name])
                    << t->name.toStdString() << ": a definition went";
            }
        }
        EXPECT_EQ(scalar(file.db(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    // The next person hired gets the deleted one's code again, and nothing with it.
    PersonnelSaver saver(connections().db(Conn::Company));
    EXPECT_EQ(saver.newRow().pkod(), kGone);
    EXPECT_TRUE(saver.holdersOf(kGone, 1).isEmpty()) << saver.holdersOf(kGone, 1).join(u',').toStdString();
}

TEST_F(BulkDeletes, PayrollAndSheetsTakeTheirPostingsAlong)
{
    using namespace accounts;
    const QSqlDatabase db = connections().db(Conn::Company);
    const QString jan = QStringLiteral("202401");
    // With the mark of a deleted sheet row: no person is asked about in a month gone with it.
    for (const char* table : {"bordro", "aypuantaj", "saatpuantaj", "silinenpuantaj"})
        RowStore(db, QString::fromLatin1(table)).insert(Row{{QStringLiteral("bordro_ay"), jan}, {QStringLiteral("personel_kodu"), kGone}});
    RowStore cari(db, perscariTable());
    const auto movement = [&](qint64 marker, qint64 advance = 0) {
        Row r{{cari::code, kGone}, {cari::month, jan}, {cari::credit, 95959292.0}};
        if (marker)
            r.set(cari::marker, marker);
        if (advance)
            r.set(cari::advanceId, advance);
        cari.insert(r);
    };
    // Net pay, a bank payment, a sheet accrual and its payment, the hourly accrual: theirs.
    for (qint64 m : {marker::NetPay, marker::BankPayment, qint64(98989898), qint64(96969697), marker::Hourly})
        movement(m);
    // An advance and a manual movement: not the payroll's nor a sheet's.
    movement(marker::Advance, 5);
    movement(0);

    answerGoOn(*prompts);
    ASSERT_TRUE(BordroPuantajSil(connections()));
    const QSqlDatabase after = connections().db(Conn::Company);
    EXPECT_EQ(RowStore(after, perscariTable()).count(), 2);
    EXPECT_EQ(RowStore(after, perscariTable()).count(Where(cari::marker, marker::Advance)), 1);
    for (const char* table : {"bordro", "aypuantaj", "saatpuantaj", "silinenpuantaj"})
        EXPECT_EQ(RowStore(after, QString::fromLatin1(table)).count(), 0) << table;
    EXPECT_EQ(scalar(after, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A clerk's month, computed, its net pay and payments posted from the payroll window, then
// "Tüm Bordro/Puantajı Sil" clicked in the "Ayarlar" bar: every movement that went from the
// accounts is named in what the deletion says, by its kind, person and amount.
class BulkDeletesByTheMenu : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        fillCompanyWithData(*prompts);
    }
};

TEST_F(BulkDeletesByTheMenu, PayrollAndSheetsDeletedNameEveryPostingThatWent)
{
    using namespace accounts;
    const auto press = [this](QWidget* w, const char* name) {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(Answer::Yes);
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    shell::Hooks::run(shell::hook::PayrollRun);
    QWidget* payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    press(payroll, "JvXPButton7");  // the net pay accrued
    press(payroll, "JvXPButton11"); // the payments
    payroll->hide();
    const QSqlDatabase db = connections().db(Conn::Company);
    const std::vector<Row> before = RowStore(db, perscariTable()).list();
    ASSERT_GE(before.size(), 5u) << prompts->texts().join(u" | ").toStdString();

    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    QPushButton* item = nullptr;
    for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
        for (QPushButton* b : bar->items())
            if (b->objectName() == QLatin1String("BordroPuantajSilClick"))
                item = b;
    ASSERT_TRUE(item);
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
    QTest::mouseClick(item, Qt::LeftButton);
    const QString told = prompts->lastText();
    ASSERT_TRUE(told.startsWith(QString::fromUtf8(kMsgBordroPuantajSilindi))) << prompts->texts().join(u" | ").toStdString();

    // What went is found by effect: the movements of the file before, less those still there.
    QSet<qint64> left;
    {
        ScopedDatabase file(companyDbPath(QStringLiteral("A")), DbKind::Company);
        for (const Row& m : RowStore(file.db(), perscariTable()).list())
            left.insert(m.integer(cari::bid));
    }
    int gone = 0;
    for (const Row& m : before) {
        if (left.contains(m.integer(cari::bid)))
            continue;
        ++gone;
        const PostingSource* source = postingSource(QStringLiteral("banka"), m.integer(cari::marker));
        if (!source)
            source = postingSource(QStringLiteral("bordro"), m.integer(cari::marker));
        ASSERT_TRUE(source) << m.integer(cari::marker);
        const double amount = m.number(cari::debit) + m.number(cari::credit);
        const QString line = source->label + QStringLiteral(": ") + m.text(cari::name) + u' ' + formatMoney(amount);
        EXPECT_TRUE(told.contains(line)) << line.toStdString() << "\n" << told.toStdString();
    }
    EXPECT_GE(gone, 5);
    EXPECT_EQ(told.count(QStringLiteral("\n\r")), gone + 1) << told.toStdString();
}

} // namespace
} // namespace velmora::test
