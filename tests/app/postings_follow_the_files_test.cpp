// Postings of the current accounts follow what the files hold, driven through the program's own
// windows as a clerk works: the monthly sheet's "Tahakkuk Et" posts the month's saved rows, read
// inside the posting's own transaction, whatever another copy saved or deleted meanwhile (a real
// second process, stopped at the exact point by the company file's write lock); amounts shown
// and not saved are named before anything is posted; the sheet's postings that the saved rows no
// longer hold are named after the sheet's save and after the payroll run; and "BORDRO SİL" and
// "Bu Kişinin Bordrosunu Sil" name the postings they take out of the accounts.
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "monthly_sheet.h"
#include "held_write.h"
#include "second_process.h"
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QContextMenuEvent>
#include <gtest/gtest.h>
#include <cstdio>

namespace velmora::test {
namespace {

namespace col = attendance::col;
constexpr qint64 kBonusAccrual = 94439748; // the sheet's "Prim/İkramiye" accrual
const WorkingPeriod kPostingsMonth(2024, 1);

// The monthly sheet of the program logged into company A, as the clerk works in it.
class SheetClerk {
public:
    // Opens the sheet of the working month from the task bar.
    void open(ScriptedPrompter& prompts)
    {
        sheet = openMonthlySheet(prompts);
        ASSERT_TRUE(sheet);
    }
    // A click on the person's bonus cell and the figure typed.
    void typeBonus(const QString& pkod, const QString& figure)
    {
        makeActive(sheet);
        const int row = sheet->grid().findRow(pkod);
        ASSERT_GE(row, 0) << pkod.toStdString();
        clickCell(sheet->view(), row, col::Prim);
        QTest::keyClicks(sheet->view(), figure);
        ASSERT_TRUE(sheet->unsaved());
    }
    void ctrlS()
    {
        makeActive(sheet);
        QTest::keyClick(sheet->view(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // "Prim/İkramiye" chosen and "Tahakkuk Et" pressed.
    void accrueBonus()
    {
        auto* item = sheet->findChild<QRadioButton*>(QStringLiteral("perscariRadio5"));
        ASSERT_TRUE(item);
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
        ASSERT_TRUE(item->isChecked());
        auto* accrue = sheet->findChild<QPushButton*>(QStringLiteral("ilavecariButton"));
        ASSERT_TRUE(accrue);
        QTest::mouseClick(accrue, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    attendance::TaylikpunajF* sheet = nullptr;
};

// Three persons of company A employed through January 2024, paid gross.
void addPersons()
{
    const QSqlDatabase db = connections().db(Conn::Company);
    const struct { const char* code; const char* first; const char* last; } persons[] = {
        {"P001", "Ali", "Kaya"}, {"P002", "Elif", "Demir"}, {"P003", "Mehmet", "Öztürk"}};
    int perno = 0;
    for (const auto& p : persons)
        RowStore(db, pers::table)
            .insert(Row{{QStringLiteral("pkod"), QString::fromLatin1(p.code)},
                        {QStringLiteral("perno"), ++perno},
                        {QStringLiteral("adi"), QString::fromUtf8(p.first)},
                        {QStringLiteral("soyadi"), QString::fromUtf8(p.last)},
                        {QStringLiteral("tckimlik"), QStringLiteral("1000000000%1").arg(perno)},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 30000.0},
                        {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
}

// The bonus accruals of January in the accounts, in kuruş by person.
QMap<QString, qint64> postedBonuses()
{
    QMap<QString, qint64> out;
    for (const Row& m : RowStore(connections().db(Conn::Company), accounts::perscariTable())
                            .list(Where(accounts::cari::marker, kBonusAccrual).and_(accounts::cari::month, kPostingsMonth.text())))
        out[m.text(accounts::cari::code)] += toKurus(m.number(accounts::cari::credit));
    return out;
}

QString oneLine(QString text) { return text.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' '); }

class PostingsFollowTheFiles : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        shell::Login::changeMonth(kPostingsMonth);
    }
    QString told() { return oneLine(prompts->texts().join(QStringLiteral(" || "))); }
    // The persons added and the sheet opened; `figure` typed as P001's bonus and saved, then the
    // bonus posted ("Tahakkuk Et", its questions answered Yes).
    void postP001Bonus(const QString& figure)
    {
        addPersons();
        clerk.open(*prompts);
        ASSERT_FALSE(HasFatalFailure());
        clerk.typeBonus(QStringLiteral("P001"), figure);
        clerk.ctrlS();
        prompts->clear();
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        clerk.accrueBonus();
    }

    SheetClerk clerk;
};

} // namespace

// ---- two copies posting the sheet ----

// The other copy: the program started on the same data root, logged into A, January's sheet
// opened (before this copy saved); on "go" it types VELMORA_CHILD_FIGURE as P002's bonus and
// saves, on "post" it presses "Tahakkuk Et" for the bonus, telling at once when the posting
// waits for the file. What it was told is printed.
TEST(PostingsOtherCopy, SavesAndPostsTheBonus)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second copy of the sheet's postings tests";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    shell::Login::changeMonth(kPostingsMonth);
    SheetClerk clerk;
    clerk.open(*prompts);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    SecondProcess::say("opened");
    ASSERT_EQ(SecondProcess::hear(), QStringLiteral("go"));
    clerk.typeBonus(QStringLiteral("P002"), qEnvironmentVariable("VELMORA_CHILD_FIGURE"));
    clerk.ctrlS();
    for (const QString& t : prompts->texts())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(oneLine(t)));
    SecondProcess::say("saved");
    ASSERT_EQ(SecondProcess::hear(), QStringLiteral("post"));
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    SecondProcess::sayWhenWaiting();
    clerk.accrueBonus();
    for (const QString& t : prompts->texts())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(oneLine(t)));
    std::fflush(stdout);
    takeProgramApart();
    SecondProcess::say("done");
}

// A posts P001's bonus, then B (opened before A saved) saves and posts P002's; B's posting waits
// for the file while A corrects P001's bonus and saves. B posts what the file holds once it has
// the file: P001's corrected bonus beside its own, never taking P001's out as fallen to zero. A
// posting again keeps both. (Posting the grid, B removed P001's bonus and posted only its own.)
TEST_F(PostingsFollowTheFiles, TwoCopiesPostingTheSheetKeepEachOthersPersons)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
    env.insert(QStringLiteral("VELMORA_CHILD_FIGURE"), QStringLiteral("2020"));
    addPersons();
    SecondProcess b("PostingsOtherCopy.SavesAndPostsTheBonus", env);
    ASSERT_TRUE(b.waitFor(QStringLiteral("opened"), 60000)) << b.output().toStdString();

    clerk.open(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    clerk.typeBonus(QStringLiteral("P001"), QStringLiteral("1010"));
    clerk.ctrlS();
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    clerk.accrueBonus();
    ASSERT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 101000}})) << told().toStdString();

    b.tell(QStringLiteral("go"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("saved"))) << b.output().toStdString();
    {
        // A holds the file; B's posting comes to it and waits; A corrects P001 and saves.
        Transaction hold(connections().db(Conn::Company));
        b.tell(QStringLiteral("post"));
        ASSERT_TRUE(b.waitFor(QStringLiteral("waiting"))) << b.output().toStdString();
        prompts->clear();
        clerk.typeBonus(QStringLiteral("P001"), QStringLiteral("1111"));
        clerk.ctrlS();
        EXPECT_TRUE(prompts->texts().value(0).startsWith(attendance::kMsgSheetSaved)) << told().toStdString();
        hold.commit();
    }
    ASSERT_TRUE(b.finishedWell(60000)) << b.output().toStdString();
    const QString bSaid = QString::fromUtf8(b.output());
    EXPECT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 111100}, {QStringLiteral("P002"), 202000}}))
        << bSaid.toStdString();
    // B is told that its grid (the file as its own save left it) showed P001 otherwise than the
    // file it posted from.
    EXPECT_TRUE(bSaid.contains(QStringLiteral("P001 Ali Kaya: ekranda 1.010,00, kayıtlı 1.111,00"))) << bSaid.toStdString();

    // A again: the file holds both bonuses, and so do the accounts after A's posting.
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    clerk.accrueBonus();
    EXPECT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 111100}, {QStringLiteral("P002"), 202000}}))
        << told().toStdString();
}

VELMORA_HELD_WRITE_CHILD(PostingsHeldDeletion)

// B has P001's bonus saved and posted (500), and 777 typed over it. Another copy's "Tüm
// Bordro/Puantajı Sil" takes the sheet and its postings out while B's "Tahakkuk Et" starts: B is
// asked about the 777 it shows and does not hold, answers to post what is saved, and once it has
// the file finds nothing to post. (Posting the grid, it wrote the 777 the file does not hold.)
TEST_F(PostingsFollowTheFiles, APostingAfterTheOtherCopysDeletionPostsNothingTheFileDoesNotHold)
{
    postP001Bonus(QStringLiteral("500"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 50000}})) << told().toStdString();
    clerk.typeBonus(QStringLiteral("P001"), QStringLiteral("777"));

    QStringList markers;
    for (int item = 0; item < attendance::kPostingItems; ++item)
        for (auto side : {attendance::PostingSide::Accrual, attendance::PostingSide::Payment})
            markers << QString::number(attendance::postingMarker(item, side));
    HeldWrite other("PostingsHeldDeletion.HeldWriteChild", databasePath(connections().db(Conn::Company)),
                    {QStringLiteral("DELETE FROM aypuantaj"), QStringLiteral("DELETE FROM perscari WHERE bordroid IN (%1)").arg(markers.join(u','))});
    ASSERT_TRUE(other.holding()) << other.output().toStdString();
    prompts->clear();
    prompts->queueAnswer(Answer::No); // not saved first: what the file holds is posted
    prompts->queueAnswer(Answer::Yes);
    clerk.accrueBonus();
    ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();
    EXPECT_GE(other.waits(), 1) << "the posting never met the other copy's deletion";
    const QString said = told();
    EXPECT_TRUE(said.contains(QStringLiteral("P001 Ali Kaya: ekranda 777,00, kayıtlı 500,00"))) << said.toStdString();
    EXPECT_TRUE(postedBonuses().isEmpty()) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Aktarılacak tutar bulunamadı"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("tamamlandı"))) << said.toStdString();
}

// ---- amounts shown and not saved ----

// A bonus typed and not saved is named before the posting: Cancel posts nothing and keeps the
// figure; Yes saves the sheet and posts it. (The grid was posted as it stood, without a word.)
TEST_F(PostingsFollowTheFiles, TypedAmountsAreNamedBeforeThePosting)
{
    addPersons();
    clerk.open(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    clerk.typeBonus(QStringLiteral("P003"), QStringLiteral("20"));
    prompts->clear();
    prompts->queueAnswer(Answer::Cancel);
    clerk.accrueBonus();
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().front().kind, QStringLiteral("yesNoCancel")) << told().toStdString();
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("P003 Mehmet Öztürk: ekranda 20,00, puantajı kayıtlı değil")))
        << told().toStdString();
    EXPECT_TRUE(postedBonuses().isEmpty());
    EXPECT_TRUE(clerk.sheet->unsaved());

    prompts->clear();
    for (int k = 0; k < 6; ++k)
        prompts->queueAnswer(Answer::Yes);
    clerk.accrueBonus();
    EXPECT_FALSE(clerk.sheet->unsaved()) << told().toStdString();
    EXPECT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P003"), 2000}})) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("Prim/İkramiye tahakkuku personel cari hesabına aktarma işlemi tamamlandı."))) << told().toStdString();
}

// ---- postings left behind ----

// P001's bonus of 10.000 posted from the sheet, then 15.000 typed and saved: the save names the
// posting that no longer holds the saved bonus, and so does the payroll run. (Neither said a
// word: 10.000 stayed posted for a bonus of 15.000.)
TEST_F(PostingsFollowTheFiles, TheSheetsPostingsLeftBehindAreNamedAfterTheSaveAndTheRun)
{
    postP001Bonus(QStringLiteral("10000"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 1000000}})) << told().toStdString();

    const QString line = QStringLiteral("Puantaj Prim/İkramiye Tahakkuku: Ali Kaya (aktarılan 10.000,00, puantajda 15.000,00)");
    clerk.typeBonus(QStringLiteral("P001"), QStringLiteral("15000"));
    prompts->clear();
    clerk.ctrlS();
    EXPECT_EQ(prompts->texts().value(0), attendance::kMsgSheetSaved) << told().toStdString();
    ASSERT_EQ(prompts->records().size(), 2u) << told().toStdString();
    EXPECT_EQ(prompts->records()[1].kind, QStringLiteral("warning"));
    EXPECT_TRUE(prompts->texts()[1].contains(line)) << told().toStdString();
    EXPECT_FALSE(prompts->texts()[1].contains(QStringLiteral("Elif"))) << told().toStdString();

    // "BORDRO HESAPLA" in the payroll window.
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    auto* payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    payroll->setRunAdjust([](payroll::RunSetup& s) {
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
        };
    });
    makeActive(payroll);
    prompts->clear();
    for (int k = 0; k < 8; ++k)
        prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(payroll->findChild<QPushButton*>(QStringLiteral("yukle")), Qt::LeftButton);
    const QString run = told();
    EXPECT_TRUE(run.contains(QStringLiteral("Bordro hesaplama işlemi tamamlandı"))) << run.toStdString();
    EXPECT_TRUE(run.contains(line)) << run.toStdString();
}

// ---- deletions ----

// The sheet's "Sil" names the sheet's postings it takes out with the rows. (It said nothing.)
TEST_F(PostingsFollowTheFiles, TheSheetsDeletionNamesThePostingsItTakesOut)
{
    postP001Bonus(QStringLiteral("500"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(postedBonuses(), (QMap<QString, qint64>{{QStringLiteral("P001"), 50000}})) << told().toStdString();
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(clerk.sheet->findChild<QPushButton*>(QStringLiteral("silBut")), Qt::LeftButton);
    EXPECT_TRUE(postedBonuses().isEmpty());
    EXPECT_TRUE(told().contains(QStringLiteral("Puantaj Prim/İkramiye Tahakkuku: Ali Kaya 500,00"))) << told().toStdString();
}


// January computed and its net pay and payments posted from the payroll window; "BORDRO SİL"
// names, with its completion, each posting it took out of the accounts: kind, person, amount.
// "Bu Kişinin Bordrosunu Sil" of a person computed again and posted names his. (Both said only
// that the deletion was done.)
TEST_F(PostingsFollowTheFiles, PayrollDeletionsNameThePostingsTheyTakeOut)
{
    fillCompanyWithData(*prompts);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    auto* payroll = shell::WindowRegistry::getExisting<payroll::TBordroFor>(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    payroll->setRunAdjust([](payroll::RunSetup& s) {
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
        };
    });
    makeActive(payroll);
    const QSqlDatabase db = connections().db(Conn::Company);
    const auto press = [&](const char* name) {
        auto* button = payroll->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        prompts->clear();
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    press("JvXPButton7");  // "Net Ücreti Cari Hesaba Aktar"
    press("JvXPButton11"); // "Ödemeleri Cari Hesaba Aktar"
    const Row ali = *RowStore(db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P001")));
    const double net = ali.number(QStringLiteral("net_hakedis")), paid = ali.number(QStringLiteral("odenecek"));
    ASSERT_GT(net, 0);
    ASSERT_GT(scalar(db, QStringLiteral("SELECT count(*) FROM perscari WHERE bordroid = 99999999")).toInt(), 0);

    press("tabloyusil");
    const QString said = told();
    EXPECT_TRUE(said.contains(QStringLiteral("Bordro silme işlemi tamamlandı"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Net Ücret Tahakkuku: Ali Yılmaz ") + formatMoney(net))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Banka Ödemesi: Ali Yılmaz ") + formatMoney(paid))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Net Ücret Tahakkuku: Ayşe Yılmaz"))) << said.toStdString();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM perscari WHERE bordroid IN (91919191, 99999999)")).toInt(), 0);

    // Computed and posted again; then one person's payroll deleted from the grid's pop-up menu.
    press("yukle");
    press("JvXPButton7");
    auto* grid = payroll->findChild<QTableView*>(QStringLiteral("hizligir"));
    ASSERT_TRUE(grid);
    ASSERT_GT(grid->model()->rowCount(), 0);
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
        for (int c = 0; c < grid->model()->columnCount() && row < 0; ++c)
            if (grid->model()->index(r, c).data().toString() == QStringLiteral("P001"))
                row = r;
    ASSERT_GE(row, 0);
    clickCell(grid, row, firstShownColumn(grid));
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    // The grid's pop-up menu as a right click opens it, and its item chosen by the keys.
    QPoint at;
    QWidget* target = widgetOnCell(grid, row, firstShownColumn(grid), &at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menuEvent);
    auto* menu = payroll->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_TRUE(menu && menu->isVisible());
    for (int k = 0; k < 12 && !(menu->activeAction() && menu->activeAction()->objectName() == QStringLiteral("BuKiininBordrosunuSil1")); ++k)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->activeAction());
    ASSERT_EQ(menu->activeAction()->objectName(), QStringLiteral("BuKiininBordrosunuSil1"));
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QString one = told();
    EXPECT_TRUE(one.contains(QStringLiteral("adlı personelin bordrosu silindi"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("Net Ücret Tahakkuku: Ali Yılmaz ") + formatMoney(net))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Ayşe"))) << one.toStdString();
}

} // namespace velmora::test
