// A clerk's way through the assembled program: log in, change company, change year, restore a
// one-company backup and log in again, saving a personnel card after each step.
#include "app/program.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "common/session.h"
#include "documents/RaporS.h"
#include "leave/TizintakipF.h"
#include "leave/leave_schema.h"
#include "reporting/report.h"
#include "payroll/bordro_window_parts.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/personnel_list.h"
#include "shell/TfrmMain.h"
#include "shell/TgirisRF.h"
#include "common/file_swap.h"
#include "common/zip_archive.h"
#include "shell/backup_actions.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Fixture that starts the whole program on an empty data folder, registers the companies ABC and
// DEF and drives the real windows by their object names. The helpers depend on order: logIn needs
// the login panel, which SetUp, changeCompany or a restore leaves in front, and saveCard needs a
// login, because it counts persons over the logged-in company's connection.
class MonthEnd : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last: the folder with the database files outlives the
    // scripted prompter and whatever TearDown still closes.
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    TfrmMain* main = nullptr;
    // Replaced by logIn, since a login brings a new card window. A pointer to the card or to one
    // of its fields taken before a login must not be used after it.
    Tozluk* card = nullptr;

    void SetUp() override
    {
        startAssembledProgram(home.path());
        // A fatal assertion inside startAssembledProgram returns from that function alone, so
        // SetUp has to look for it and stop before it uses databases that may not be there.
        if (HasFatalFailure())
            return;
        // The password must match the one logIn types. The user name is not typed by logIn.
        shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
        for (const char* code : {"ABC", "DEF"})
            registerCompany(QString::fromLatin1(code));
        shell::WindowRegistry::createAll();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
        ASSERT_TRUE(main && card);
        main->show();
    }

    void TearDown() override
    {
        // The choosers installed by the tests capture local variables by reference. Those locals
        // are gone once the test body ends, so the chooser is dropped before anything else runs.
        shell::backup::setFileChooser({});
        main->closeWithoutAsking = true;
        takeProgramApart();
        // The session is one object for the whole process. Without the reset the next test would
        // begin with this test's company and year.
        session().resetForTests();
    }

    static void registerCompany(const QString& code)
    {
        const QString name = code + QStringLiteral(" Tekstil Ltd");
        // The company is written twice: here into the common database, and below into the
        // company's own file, which has a firmalar table of its own. Both rows carry the same
        // code, name and telephone.
        exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, tel1, vergiozel) VALUES (?, ?, ?, 'H')"),
             {code, name, QStringLiteral("02826540000")});
        createDatabaseFile(companyDbPath(code), DbKind::Company);
        ScopedDatabase db(companyDbPath(code));
        exec(db.db(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, tel1, vergiozel) VALUES (?, ?, ?, 'H')"),
             {code, name, QStringLiteral("02826540000")});
    }

    template <class W> W* mainChild(const char* name) { return main->findChild<W*>(QString::fromLatin1(name)); }
    template <class W> W* cardChild(const char* name)
    {
        // The search starts from the current card, so it follows the window that logIn fetched. A
        // missing field is recorded as a failure but null is still returned, which is why type
        // asserts its field before using it.
        W* w = card->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // "Tamam" on the login panel with the code and year typed; a new year is accepted.
    void logIn(const QString& code, int year)
    {
        // The three fields and the OK button belong to the main window, so they are looked up
        // there and not on the card. The same fields are filled again at a later login, which
        // replaces the earlier code and year.
        mainChild<QLineEdit>("firmaedit")->setText(code);
        mainChild<QLineEdit>("yiliedit")->setText(QString::number(year));
        mainChild<QLineEdit>("Password")->setText(QStringLiteral("gizli"));
        prompts->queueAnswer(Answer::Yes); // the working year's months are made on the first login
        QTest::mouseClick(mainChild<QPushButton>("OKBtn"), Qt::LeftButton);
        // Messages of the login are dropped here, so that a later check on the number or the text
        // of messages sees what its own step said.
        prompts->clear();
        // Checking the flag alone would not do: the two checks below also show that the session
        // took this code and year, and not those of the previous login.
        ASSERT_TRUE(session().isLoggedIn()) << code.toStdString() << " " << year;
        EXPECT_EQ(session().company().code, code);
        EXPECT_EQ(session().workingYear(), year);
        // The card of this login: the one of the previous login was dropped with it.
        card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
        ASSERT_TRUE(card);
    }

    // "Firmayı Değiştir": back at the login panel.
    void changeCompany()
    {
        QTest::mouseClick(mainChild<QPushButton>("JvXPButton7"), Qt::LeftButton);
        EXPECT_FALSE(session().isLoggedIn());
    }

    void type(const char* name, const QString& text)
    {
        auto* e = cardChild<QLineEdit>(name);
        ASSERT_TRUE(e);
        e->setFocus();
        e->clear();
        for (const QChar ch : text) {
            // Each character travels as the text of a key event with no key code, so letters such
            // as "ş" and "ğ" need no key of their own. The field takes it as typing, which setText
            // would not imitate: QLineEdit emits textEdited for typed input and not for setText.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
    }

    // A new person on the card, saved.
    void saveCard(const QString& surname)
    {
        shell::Hooks::run(shell::hook::PersonnelCard);
        QTest::mouseClick(cardChild<QPushButton>("JvXPButton26"), Qt::LeftButton);
        type("adi", QStringLiteral("Ayşe"));
        type("soyadi", surname);
        type("giris_tarihi", QStringLiteral("02.01.2024"));
        auto* gross = cardChild<QComboBox>("ucret_bruttenmi");
        // The entry is found by its stored value "E", not by the caption shown, so the wording of
        // the list can change without breaking the test.
        gross->setCurrentIndex(gross->findData(QStringLiteral("E")));
        // Qt emits activated when a user picks an entry, not when code sets the index. It is sent
        // by hand so that whatever listens for the user's choice runs before the wage is typed.
        emit gross->activated(gross->currentIndex());
        type("aldigi_ucret_brut", QStringLiteral("30.000,00"));
        prompts->clear();
        // Up to four questions of the save are answered Yes. How many are really asked is not
        // checked here; the saved row below is what counts.
        for (int i = 0; i < 4; ++i)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(cardChild<QPushButton>("JvXPButton27"), Qt::LeftButton);
        EXPECT_FALSE(card->isEditing()) << surname.toStdString() << ": " << prompts->texts().join(u'|').toStdString();
        // The person is looked up by surname and must be there exactly once, so a test has to use
        // a different surname for each card it saves in the same company.
        EXPECT_EQ(scalar(connections().db(Conn::Company), QStringLiteral("SELECT count(*) FROM pers WHERE soyadi = ?"), {surname}).toInt(), 1)
            << surname.toStdString() << ": " << prompts->texts().join(u'|').toStdString();
        prompts->clear();
        card->hide();
    }

    int persons(const QString& code)
    {
        // Opens the company's file by its path instead of using the session's connection, so the
        // count also works while nobody is logged in, as right after a restore, and for a company
        // other than the current one.
        ScopedDatabase db(companyDbPath(code));
        return scalar(db.db(), QStringLiteral("SELECT count(*) FROM pers")).toInt();
    }
};

TEST_F(MonthEnd, LogInChangeCompanyAndYearRestoreAndLogInAgainSavingACardEachTime)
{
    logIn(QStringLiteral("ABC"), 2025);
    saveCard(QStringLiteral("Birinci"));

    changeCompany();
    logIn(QStringLiteral("DEF"), 2025);
    saveCard(QStringLiteral("İkinci"));

    changeCompany();
    logIn(QStringLiteral("DEF"), 2024);
    saveCard(QStringLiteral("Üçüncü"));

    // A one-company backup of ABC, a person saved after it, then the backup restored.
    changeCompany();
    logIn(QStringLiteral("ABC"), 2025);
    const QString archive = home.filePath(QStringLiteral("ABC.ydk"));
    // One path serves both directions: the backup below writes to it and the restore later reads
    // from it.
    shell::backup::setFileChooser([&](const shell::backup::FileChoice&) { return archive; });
    prompts->queueText(QStringLiteral("yedek"));
    prompts->queueText(QStringLiteral("yedek"));
    ASSERT_TRUE(shell::backup::Actions::backupCompany(QStringLiteral("ABC")));
    saveCard(QStringLiteral("Dördüncü"));
    // "Birinci" from the first login and "Dördüncü", saved after the backup was taken.
    EXPECT_EQ(persons(QStringLiteral("ABC")), 2);

    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(shell::backup::Actions::restoreCompany()) << prompts->texts().join(u'|').toStdString();
    // The restore ends the login, so the next logIn follows without changeCompany.
    EXPECT_FALSE(session().isLoggedIn());
    // Back to "Birinci" alone: "Dördüncü" is not in the backup. This drop from 2 to 1 shows that
    // the file was really replaced.
    EXPECT_EQ(persons(QStringLiteral("ABC")), 1);

    logIn(QStringLiteral("ABC"), 2025);
    saveCard(QStringLiteral("Beşinci"));
    EXPECT_EQ(persons(QStringLiteral("ABC")), 2);
    // "İkinci" was saved under 2025 and "Üçüncü" under 2024, yet both count: a company has one
    // file for all its years. It also shows that restoring ABC left DEF as it was.
    EXPECT_EQ(persons(QStringLiteral("DEF")), 2);
}

// "Tek Firma Yedekten Geri Yükle" clicked on the company list while logged in, with backups this
// program cannot put back whole: one whose company file a newer version wrote is refused before
// anything is replaced, naming the file and the cause; one holding the company file alone (the
// leave and time-clock files would stay from today) asks first, naming them, and "Hayır" keeps
// everything. The company keeps its persons and is logged into again.
TEST_F(MonthEnd, ARestoreTheProgramCannotPutBackWholeChangesNothing)
{
    logIn(QStringLiteral("ABC"), 2025);
    saveCard(QStringLiteral("Birinci"));
    const QString good = home.filePath(QStringLiteral("ABC.ydk"));
    shell::backup::setFileChooser([&](const shell::backup::FileChoice&) { return good; });
    prompts->queueText(QStringLiteral("yedek"));
    prompts->queueText(QStringLiteral("yedek"));
    ASSERT_TRUE(shell::backup::Actions::backupCompany(QStringLiteral("ABC")));
    const QString alone = home.filePath(QStringLiteral("ABC_yalniz.ydk"));
    ASSERT_TRUE(shell::backup::writeDatabases(alone, {companyDbPath(QStringLiteral("ABC"))}, QStringLiteral("yedek")).ok);
    // The same backup with its company file as a newer version of the program writes it.
    QDir(home.path()).mkpath(QStringLiteral("kaynak"));
    QList<archive::Entry> entries;
    // Works on copies, so that marking one of them below does not touch the files the program is
    // logged into. The archive entries carry bare file names without the folder.
    for (const QString& f : shell::backup::companyFiles(QStringLiteral("ABC"))) {
        const QString copy = home.filePath(QStringLiteral("kaynak/") + QFileInfo(f).fileName());
        ASSERT_TRUE(snapshotDatabase(f, copy));
        entries.append({QFileInfo(f).fileName(), copy});
    }
    {
        // The inner block ends this connection before the file is packed, so the archive gets the
        // copy with the new number already in it.
        ScopedDatabase copy(home.filePath(QStringLiteral("kaynak/ABC.db")));
        // SQLite keeps user_version in the database file itself, so the mark travels inside the
        // archive. The number has to stay above the one this program writes, or the refusal
        // expected below would not come.
        exec(copy.db(), QStringLiteral("PRAGMA user_version = 99"));
    }
    const QString newer = home.filePath(QStringLiteral("ABC_yeni.ydk"));
    ASSERT_TRUE(archive::writeArchive(newer, entries, QStringLiteral("yedek")));
    // Saved after all three archives were made. If either restore replaced the company file, the
    // count would fall from 2 to 1, which is how the checks below would notice it.
    saveCard(QStringLiteral("İkinci"));
    ASSERT_EQ(persons(QStringLiteral("ABC")), 2);
    // The company's files without its main one are exactly those the archive "alone" lacks. The
    // list is used below to build the expected question word for word.
    QStringList staying = shell::backup::companyFiles(QStringLiteral("ABC"));
    staying.removeAll(companyDbPath(QStringLiteral("ABC")));
    // With no other files there would be nothing to ask about, and the second half of the test
    // would prove nothing.
    ASSERT_FALSE(staying.isEmpty());

    TgirisRF::openPicker(shell::CompanyPickerMode::PayrollOther);
    auto* list = shell::WindowRegistry::getExisting<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_TRUE(list && list->isVisible());
    auto* restore = list->findChild<QPushButton*>(QStringLiteral("TekFirmaGeriYukleBtn"));
    ASSERT_TRUE(restore && restore->isVisible() && restore->isEnabled());

    QString chosen = newer;
    // The variable is captured by reference, so giving it another path before the second click
    // changes the file chosen without installing a new chooser.
    shell::backup::setFileChooser([&](const shell::backup::FileChoice&) { return chosen; });
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
    // Two messages: the question answered Yes, then the refusal. A third would mean that the
    // restore went on after refusing.
    ASSERT_EQ(prompts->texts().size(), 2) << prompts->texts().join(u'|').toStdString();
    const QString refused = prompts->texts().last();
    EXPECT_TRUE(refused.startsWith(shell::backup::kMsgRestoreFailed)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("ABC.db"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("daha yeni bir sürümüyle yazılmış"))) << refused.toStdString();
    EXPECT_EQ(persons(QStringLiteral("ABC")), 2);

    chosen = alone;
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No);
    QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
    // Again two: the first question answered Yes, then the one about the files that would stay,
    // answered No. Nothing may follow the No, neither an error nor a success message.
    ASSERT_EQ(prompts->texts().size(), 2) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(prompts->texts().last(), shell::backup::stayingQuestion(staying));
    EXPECT_EQ(persons(QStringLiteral("ABC")), 2);

    // The test does not depend on whether the declined restore left the user logged in; it only
    // needs the login panel in front. The login that follows shows that the company can still be
    // opened.
    if (session().isLoggedIn())
        changeCompany();
    logIn(QStringLiteral("ABC"), 2025);
    EXPECT_EQ(persons(QStringLiteral("ABC")), 2);
}

TEST_F(MonthEnd, TheListsCurrentRowIsAlwaysThePersonOnTheCard)
{
    logIn(QStringLiteral("ABC"), 2025);
    for (const char* surname : {"Akın", "Bulut", "Cengiz", "Doğan"})
        saveCard(QString::fromUtf8(surname));
    // The list belongs to the report window and is shared with the card, so moving its current row
    // here is what another window would do.
    PersonnelList& list = shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF"))->list();
    // Both helpers read the windows afresh at each call, so they can be compared after every move.
    const auto listed = [&] { return list.currentValue(QStringLiteral("pkod")).toString(); };
    const auto shown = [&] { return cardChild<QLineEdit>("pkod")->text(); };

    // Another window moved the shared list; opening the card brings them together.
    list.setCurrentRow(list.rowCount() - 1);
    shell::Hooks::run(shell::hook::PersonnelCard);
    ASSERT_FALSE(shown().isEmpty());
    // Only agreement is checked; the test leaves open which of the two gives way to the other.
    EXPECT_EQ(listed(), shown()) << "on opening";

    // One click in the card's list loads the person clicked.
    auto* grid = cardChild<QTableView>("ozlukizle");
    ASSERT_TRUE(grid);
    // Each row differs from the one before, so no click can pass just because the person was
    // already shown. With four persons saved, rows 0 to 3 exist.
    for (int row : {2, 0, 3}) {
        const QModelIndex at = grid->model()->index(row, list.column(QStringLiteral("adsoyad")));
        // A table receives its mouse events on the viewport, and visualRect gives positions in the
        // viewport's coordinates, so the click goes there and not to the table itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
        // Compares with the shared list's record of the same row number, so the grid must show the
        // persons in the list's own order.
        EXPECT_EQ(shown(), list.record(row).value(QStringLiteral("pkod")).toString()) << row;
        EXPECT_EQ(listed(), shown()) << "click on row " << row;
    }

    // The card's own moves take the list's highlight with them.
    for (const char* button : {"ilkBtn", "sonrakiBtn", "sonBtn", "oncekiBtn"}) {
        QTest::mouseClick(cardChild<QPushButton>(button), Qt::LeftButton);
        EXPECT_EQ(listed(), shown()) << button;
    }

    // A click while the card holds an unsaved edit: kept on "No", and the list goes back.
    const QString before = shown();
    type("soyadi", QStringLiteral("Değişti"));
    ASSERT_TRUE(card->isEditing());
    prompts->queueAnswer(Answer::No);
    // Picks a row that is not the current one: from row 0 it takes 1, from any other, such as 2,
    // it takes 0. A click on the current row would not try to leave the edited person.
    const int other = list.currentRow() == 0 ? 1 : 0;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(other, list.column(QStringLiteral("adsoyad")))).center());
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(listed(), shown()) << "the edited person stays highlighted";
    // Shows that the question was really asked. Without this check, a click that did nothing at
    // all would pass the two comparisons above.
    EXPECT_TRUE(prompts->allAnswersUsed());
}

// The severance form of a person with unpaid days: the card's two finders bring the recorded days
// (the payroll rows of every year, the daily leave register), the form prints them and the
// service starts that many days later.
TEST_F(MonthEnd, TheSeveranceFormsMissingDaysAreTheRecordedUnpaidDays)
{
    logIn(QStringLiteral("ABC"), 2025);
    saveCard(QStringLiteral("Eksik"));
    const QSqlDatabase company = connections().db(Conn::Company);
    const QString pkod = scalar(company, QStringLiteral("SELECT pkod FROM pers WHERE soyadi = 'Eksik'")).toString();
    ASSERT_FALSE(pkod.isEmpty());
    // One of the rows lies in 2024 while the login is for 2025, so a finder that kept to the
    // working year would bring 7 days instead of 9. The year column is cut from the month text:
    // "202401" gives 2024.
    for (const auto& [ay, days] : {std::pair{"202401", 2}, std::pair{"202501", 3}, std::pair{"202502", 4}})
        exec(company, QStringLiteral("INSERT INTO bordro (personel_kodu, bordro_ay, bordroyil, ucretsizizin, eksikgunnedeni) "
                                     "VALUES (?, ?, ?, ?, '21')"),
             {pkod, QString::fromLatin1(ay), QString::fromLatin1(ay).left(4).toInt(), days});
    // Two unpaid leaves recorded in the daily leave window: Monday to Friday, and one Monday.
    shell::Hooks::run(shell::hook::DailyLeave);
    auto* leaves = shell::WindowRegistry::get<leave::TizintakipF>(QStringLiteral("izintakipF"));
    ASSERT_TRUE(leaves);
    for (const auto& [first, last] : {std::pair{QDate(2025, 1, 6), QDate(2025, 1, 10)}, std::pair{QDate(2025, 2, 3), QDate(2025, 2, 3)}}) {
        leaves->pickPerson();
        leaves->findChild<QDateEdit*>(QStringLiteral("baslamaDate"))->setDate(first);
        leaves->findChild<QDateEdit*>(QStringLiteral("bitisDate"))->setDate(last);
        leaves->findDays();
        leaves->findChild<QComboBox*>(QStringLiteral("izinnedenBox"))->setCurrentText(QStringLiteral("Ücretsiz İzin"));
        leaves->findChild<QCheckBox*>(QStringLiteral("UcretDusCheck"))->setChecked(true);
        // The payroll month follows the first day of the leave: 6 January goes to "Ocak", 3
        // February to "Şubat".
        leaves->findChild<QComboBox*>(QStringLiteral("bordroayCombo"))->setCurrentText(first.month() == 1 ? QStringLiteral("Ocak") : QStringLiteral("Şubat"));
        QTest::mouseClick(leaves->findChild<QPushButton*>(QStringLiteral("saklaBut")), Qt::LeftButton);
    }
    leaves->hide();
    // The leaves lie in a database of their own, apart from the payroll rows inserted above. That
    // lets the two finders give different sums for the same person.
    ASSERT_EQ(scalar(connections().db(Conn::Leave), QStringLiteral("SELECT count(*) FROM gunluk_izin_takip WHERE pkod = ?"), {pkod}).toInt(), 2)
        << prompts->texts().join(u'|').toStdString();

    shell::Hooks::run(shell::hook::PersonnelCard);
    // The finders and the form work for the person on the card, so the card must show this one
    // before anything is pressed.
    ASSERT_EQ(card->row().pkod(), pkod);
    auto* tab = card->findChild<documents::RaporS*>();
    ASSERT_TRUE(tab);
    std::vector<reporting::RenderedDocument> printed;
    // Replaces the preview window: the report is laid out as for printing, and its pages are kept
    // for reading instead of being shown.
    tab->preview = [&](const reporting::Report& r) { printed.push_back(r.prepare()); };
    cardChild<QDateEdit>("DateTimePicker1")->setDate(QDate(2025, 12, 31));
    // Presses the finder, prints the form and returns the printed texts by item name. If a name
    // occurs more than once, the last one on the pages stays.
    const auto printSeverance = [&](const char* finder) -> std::map<QString, QString> {
        QTest::mouseClick(cardChild<QPushButton>(finder), Qt::LeftButton);
        cardChild<QRadioButton>("yazayarItem6")->setChecked(true);
        printed.clear();
        prompts->clear();
        QTest::mouseClick(cardChild<QPushButton>("yazBut"), Qt::LeftButton);
        std::map<QString, QString> memos;
        // ASSERT cannot be used in a lambda that returns a value, so the failure is added by hand
        // and an empty map returned. The caller then reads empty texts, and its comparisons fail
        // without a crash.
        if (printed.size() != 1u) {
            ADD_FAILURE() << finder << ": " << prompts->texts().join(u'|').toStdString();
            return memos;
        }
        for (const auto& page : printed[0].pages)
            for (const auto& band : page.bands)
                for (const auto& item : band.items)
                    memos[item.name] = item.text;
        return memos;
    };

    // Payroll: 2 + 3 + 4 days of every year; the service runs from 11.01.2024 to 31.12.2025.
    auto memos = printSeverance("PuantajdanEksikGunButton");
    EXPECT_EQ(cardChild<QLineEdit>("EksikGunleriEdit")->text(), QStringLiteral("9"));
    EXPECT_EQ(memos[QStringLiteral("Memo54")], QStringLiteral("9 (Devamsızlık,istirahat vs.)"));
    // The entry date 02.01.2024 moved on by 9 days is 11.01.2024. Counting both end days, 2024
    // gives 356 and 2025 gives 365, together 721. The full year up to 10.01.2025 takes 366 of
    // them, 29 February included, and leaves 355.
    EXPECT_EQ(memos[QStringLiteral("Memo45")], QStringLiteral("1 Yıl - 355 Gün (Toplam 721 Gün)"));

    // The daily leave register: 5 + 1 days; from 08.01.2024.
    memos = printSeverance("GunlukIzindenEksikGunButton");
    // The second finder replaces the 9 found before; adding to it would give 15.
    EXPECT_EQ(cardChild<QLineEdit>("EksikGunleriEdit")->text(), QStringLiteral("6"));
    EXPECT_EQ(memos[QStringLiteral("Memo54")], QStringLiteral("6 (Devamsızlık,istirahat vs.)"));
    // Three days fewer are missing, so both figures rise by three: 359 days in 2024 and 365 in
    // 2025 make 724, and 724 less 366 leaves 358.
    EXPECT_EQ(memos[QStringLiteral("Memo45")], QStringLiteral("1 Yıl - 358 Gün (Toplam 724 Gün)"));
    for (const auto& r : prompts->records())
        EXPECT_NE(r.kind, QStringLiteral("error")) << r.text.toStdString();
}

} // namespace
} // namespace velmora::test
