// A change of the working month while windows are open: every window the program can show,
// opened in January as the user opens it, the month then moved to February (from the main
// window or the payroll window's own list): whatever any button of any window does afterwards
// with every question answered Yes, the rows it writes, the files it writes (names and
// contents), the messages it gives and the labels of the window name one month only, the one
// the window acts on. Beside the walk, each way a mix was met, through the program's own path.
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/desktop.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/session.h"
#include "declarations/TMuhtasarF.h"
#include "shell/TfrmMain.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"
#include "shell/working_year.h"
#include "timekeeping/day_register.h"
#include "timekeeping/timeclock_schema.h"

#include "assembled_program.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

const WorkingPeriod kJanuary{2024, 1};
const WorkingPeriod kFebruary{2024, 2};
constexpr qint64 kMonthRowKey = 7;
constexpr qint64 kMarchRowKey = 8;

// The months of January and February 2024 a text names: a six-digit month, a date, the XML's
// period, a month's name or a "02 ayına" of a message.
QSet<int> monthsNamedIn(const QString& text)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(u"(?<!\\d)2024(0[12])(?!\\d)"_qs),
        QRegularExpression(u"(?<!\\d)\\d\\d[./](0[12])[./]2024(?!\\d)"_qs),
        QRegularExpression(u"(?<!\\d)2024-(0[12])-\\d\\d(?!\\d)"_qs),
        QRegularExpression(u"<yil>2024</yil>\\s*<ay>0?([12])</ay>"_qs),
        QRegularExpression(u"(?<!\\d)(0[12]) ay"_qs),
    };
    static const QRegularExpression names(u"(?<!\\w)(Ocak|Şubat|OCAK|ŞUBAT)(?!\\w)"_qs,
                                          QRegularExpression::UseUnicodePropertiesOption);
    QSet<int> out;
    for (const QRegularExpression& p : patterns)
        for (auto it = p.globalMatch(text); it.hasNext();)
            out.insert(it.next().captured(1).toInt());
    for (auto it = names.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).startsWith(u'O') ? 1 : 2);
    return out;
}

// What names the month a window shows: its title, labels and the boxes and lists the user
// cannot change (read-only or disabled). A value the user sets is a choice made in the window,
// not the month it shows: an enabled list (a period picker, a range's months), a date box
// (a posting date, a range's ends), and a label that repeats a date box's date (a title naming
// the chosen range).
QStringList monthLabelsOf(QWidget* w)
{
    const QList<QWidget*> all = w->findChildren<QWidget*>();
    QStringList chosenDates;
    for (QWidget* c : all)
        if (auto* d = qobject_cast<QDateTimeEdit*>(c); d && !d->isReadOnly() && d->window() == w)
            chosenDates << d->date().toString(u"dd.MM.yyyy"_qs);
    const auto withoutChosenDates = [&chosenDates](QString text) {
        for (const QString& date : std::as_const(chosenDates))
            text.replace(date, QString());
        return text;
    };
    QStringList out{w->windowTitle()};
    for (QWidget* c : all) {
        if (c->isWindow() || c->window() != w)
            continue; // a window of its own is looked at as one
        if (qobject_cast<QDateTimeEdit*>(c) || qobject_cast<QDateTimeEdit*>(c->parentWidget()))
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            out << withoutChosenDates(l->text());
        else if (auto* e = qobject_cast<QLineEdit*>(c); e && (e->isReadOnly() || !e->isEnabled()))
            out << e->text();
        else if (auto* box = qobject_cast<QComboBox*>(c); box && !box->isEditable() && !box->isEnabled())
            out << box->currentText();
    }
    return out;
}

struct FileSeen {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileSeen&) const = default;
};

// Every file under the data root but the databases: what an action writes shows here.
QHash<QString, FileSeen> filesUnder(const QString& root)
{
    QHash<QString, FileSeen> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.suffix() == u"db" || fi.fileName().endsWith(u"-journal") || fi.fileName().endsWith(u"-wal")
            || fi.fileName().endsWith(u"-shm"))
            continue;
        out.insert(fi.filePath(), FileSeen{fi.size(), fi.lastModified()});
    }
    return out;
}

// The rows an action wrote that belong to the month check. An action that changes the rows of
// March, a month no window is shown in, acts across the months of the year (a personnel update
// of every month's rows), not on a month a window shows: its rows of that table are left out.
QStringList rowsOfTheMonthCheck(const QSet<QString>& before, const QStringList& after)
{
    static const QRegularExpression march(u"(?<!\\d)202403(?!\\d)|(?<!\\d)2024-03-\\d\\d(?!\\d)"_qs);
    QStringList written;
    QSet<QString> acrossMonths;
    for (const QString& row : after)
        if (!before.contains(row)) {
            written << row;
            if (march.match(row).hasMatch())
                acrossMonths.insert(row.section(u": "_qs, 0, 0));
        }
    QStringList out;
    for (const QString& row : std::as_const(written))
        if (!acrossMonths.contains(row.section(u": "_qs, 0, 0)))
            out << row;
    return out;
}

// A row of every declared column of a table, of a month of 2024 (its month column and its
// times in it; its dates, a start or a birth, before the year) under the key `key`.
Row rowOfMonth(const TableDef& t, qint64 key, int month)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, key);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, u"P0007"_qs);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, WorkingPeriod(2024, month).text());
        } else if (name == u"cikis_tarihi" || name == u"istencikistarihi") {
            continue; // the person is employed
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, u"AY-"_qs + c.name); break;
            case ColumnType::Integer: r.set(c.name, kMonthRowKey); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1250.0); break;
            case ColumnType::Date: r.set(c.name, QDate(2023, 6, 1)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, month, 15), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, u"E"_qs); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

class MonthChange : public ProgramWalk {
protected:
    void SetUp() override { startWalk({u"A"_qs}); }
    void login(int year = 2024) { logInto(u"A"_qs, year); }
    // A row of January in every table of the company's files, and one of March.
    static void fillJanuary()
    {
        fillEveryTable(kMonthRowKey, [](const TableDef& t) { return rowOfMonth(t, kMonthRowKey, 1); });
        fillEveryTable(kMarchRowKey, [](const TableDef& t) { return rowOfMonth(t, kMarchRowKey, 3); });
    }
    void answerYesToAll()
    {
        prompts->clear();
        for (int k = 0; k < 30; ++k) {
            prompts->queueAnswer(Answer::Yes);
            prompts->queueText(std::nullopt);
        }
    }
    // The messages of the action that tell what it did or asks to do (a refusal names both
    // months by its nature and writes nothing).
    QStringList toldTexts()
    {
        QStringList out;
        for (const ScriptedPrompter::Record& r : prompts->records())
            if (r.kind != u"warning" && r.kind != u"error")
                out << r.text;
        return out;
    }
};

QString describe(const QSet<int>& months)
{
    QStringList names;
    for (int m : months)
        names << (m == 1 ? u"Ocak"_qs : u"Şubat"_qs);
    names.sort();
    return names.join(u'+');
}

TEST_F(MonthChange, EveryActionOfEveryWindowNamesOnlyTheMonthItActsOn)
{
    login();
    shell::Login::changeMonth(kJanuary);
    fillJanuary();
    auto* main = shell::WindowRegistry::get<TfrmMain>(u"frmMain"_qs);
    ASSERT_NE(main, nullptr);

    QList<QPointer<QWidget>> toWalk;
    QSet<QWidget*> queued;
    const auto queueShown = [&] {
        for (const auto& [name, w] : everyWindowMade())
            if (w->isVisible() && !queued.contains(w) && !shell::WindowRegistry::isProgramWindow(name)) {
                queued.insert(w);
                toWalk << w;
            }
    };
    // Opened as the user opens them: every item of the first task bar, then every other window.
    const QList<shell::XpBar*> bars = main->taskBars()->bars();
    ASSERT_FALSE(bars.isEmpty());
    for (QPushButton* item : bars.first()->items()) {
        if (!item->isEnabled())
            continue;
        shell::Login::changeMonth(kJanuary);
        prompts->clear();
        item->click();
        queueShown();
    }
    for (const QString& name : shell::WindowRegistry::registered()) {
        if (shell::WindowRegistry::isProgramWindow(name) || name == u"ebeyannameF")
            continue;
        if (QWidget* w = shell::WindowRegistry::find(name); w && !w->isVisible()) {
            shell::Login::changeMonth(kJanuary);
            w->show();
        }
        queueShown();
    }

    const QString root = Paths::data(QString());
    QStringList went;
    int actions = 0;
    for (qsizetype i = 0; i < toWalk.size(); ++i) {
        QPointer<QWidget> w = toWalk[i];
        if (!w)
            continue;
        const QString name = w->objectName();
        // Shown in January (a window another one opened is shown again in January), then the
        // working month moves on as the main window moves it.
        w->hide();
        shell::Login::changeMonth(kJanuary);
        w->show();
        shell::Login::changeMonth(kFebruary);
        const QSet<int> shown = monthsNamedIn(monthLabelsOf(w).join(u'\n'));
        EXPECT_LE(shown.size(), 1) << name.toStdString() << " names " << describe(shown).toStdString()
                                   << " after the month changed: " << monthLabelsOf(w).join(u" | "_qs).toStdString();
        QStringList pressed;
        for (const QPointer<QAbstractButton> b : w->findChildren<QAbstractButton*>()) {
            if (!w || !session().isLoggedIn())
                break;
            if (!b || !b->isEnabled() || b->text().isEmpty() || b->window() != w)
                continue;
            const QHash<QString, FileSeen> filesBefore = filesUnder(root);
            const QStringList rowsListed = rowsOfCompanyFiles();
            const QSet<QString> rowsBefore(rowsListed.cbegin(), rowsListed.cend());
            answerYesToAll();
            const QString button = b->objectName() + u" \""_qs + b->text() + u'"';
            pressed << b->objectName();
            ++actions;
            try {
                b->click();
            } catch (const std::exception& e) {
                ADD_FAILURE() << name.toStdString() << "/" << button.toStdString() << ": " << e.what();
            }
            // What the action wrote, told and shows afterwards.
            QStringList produced;
            for (const QString& text : toldTexts())
                produced << u"message: "_qs + text;
            const QHash<QString, FileSeen> filesAfter = filesUnder(root);
            for (auto it = filesAfter.cbegin(); it != filesAfter.cend(); ++it) {
                if (filesBefore.value(it.key()) == it.value())
                    continue;
                produced << u"file: "_qs + QDir(root).relativeFilePath(it.key());
                QFile f(it.key());
                if (it.value().size < 2'000'000 && !it.key().endsWith(u".zip") && f.open(QIODevice::ReadOnly))
                    produced << u"content: "_qs + QString::fromLatin1(f.readAll());
            }
            for (const QString& row : rowsOfTheMonthCheck(rowsBefore, rowsOfCompanyFiles()))
                produced << u"row: "_qs + row;
            if (!w)
                break;
            const QString labels = monthLabelsOf(w).join(u'\n');
            const QSet<int> months = monthsNamedIn(produced.join(u'\n') + u'\n' + labels);
            EXPECT_LE(months.size(), 1) << name.toStdString() << "/" << button.toStdString() << " mixes "
                                        << describe(months).toStdString() << ":\n  "
                                        << produced.join(u"\n  "_qs).left(3000).toStdString() << "\n  window shows: "
                                        << labels.simplified().left(1500).toStdString();
            if (!session().isLoggedIn() || session().companyCode() != u"A") {
                ADD_FAILURE() << name.toStdString() << "/" << button.toStdString() << " left the company";
                break;
            }
            // A window the button opened is walked too.
            queueShown();
        }
        went << name + u" ["_qs + pressed.join(u' ') + u']';
    }
    std::cout << "Windows walked after a change of month (" << actions << " actions):\n  "
              << went.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_GT(toWalk.size(), 20);
    // The program windows follow the working month.
    for (const QString& name : shell::WindowRegistry::created())
        if (shell::WindowRegistry::isProgramWindow(name))
            if (QWidget* w = shell::WindowRegistry::existing(name)) {
                const QSet<int> months = monthsNamedIn(monthLabelsOf(w).join(u'\n'));
                EXPECT_LE(months.size(), 1) << name.toStdString() << " names " << describe(months).toStdString();
            }
}

// The declaration editor holds January's declaration after the month moved to February in the
// payroll window: none of its outputs writes January's rows under February's name.
TEST_F(MonthChange, TheDeclarationEditorsOutputsAreRefusedOnceItsMonthIsNoLongerTheWorkingMonth)
{
    login();
    shell::Login::changeMonth(kJanuary);
    auto* editor = shell::WindowRegistry::get<declarations::TMuhtasarF>(u"MuhtasarF"_qs);
    ASSERT_NE(editor, nullptr);
    editor->show();
    shell::Login::changeMonth(kFebruary);
    const QString folder = Paths::data(u"Muhtasar"_qs);
    for (const char* name : {"EBYNodemelerButton", "EBYNvergiyetabiButton", "EBYNSGKButton", "IsyeriSGKliButton",
                             "EBYNAktarButton", "PaketHazirlaButton", "kontrolButton", "saklaBut"}) {
        auto* b = editor->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        prompts->clear();
        b->click();
        ASSERT_FALSE(prompts->records().empty()) << name;
        EXPECT_TRUE(prompts->records().front().text.startsWith(u"Pencerede gösterilen ay (Ocak 2024) artık çalışma ayı (Şubat 2024) değil"_qs))
            << name << ": " << prompts->records().front().text.toStdString();
        EXPECT_EQ(prompts->records().size(), 1u) << name;
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << name << " wrote " << QDir(folder).entryList(QDir::Files).join(u", "_qs).toStdString();
    }
    // Read again in the working month, the window acts on February and names it.
    editor->findChild<QPushButton*>(u"acButton"_qs)->click();
    EXPECT_EQ(editor->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Şubat"_qs);
    prompts->clear();
    editor->findChild<QPushButton*>(u"EBYNodemelerButton"_qs)->click();
    for (const ScriptedPrompter::Record& r : prompts->records())
        EXPECT_FALSE(r.text.contains(u"artık çalışma ayı"_qs)) << r.text.toStdString();
}

// The declaration editor closed holding February's declaration and opened again in January
// shows February, the month it holds: its outputs are refused until January's files are read.
TEST_F(MonthChange, TheDeclarationEditorOpenedAgainInAnotherMonthNamesTheMonthItHolds)
{
    login();
    shell::Login::changeMonth(kFebruary);
    auto* editor = shell::WindowRegistry::get<declarations::TMuhtasarF>(u"MuhtasarF"_qs);
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->findChild<QPushButton*>(u"acButton"_qs)->click();
    editor->hide();
    shell::Login::changeMonth(kJanuary);
    editor->show();
    EXPECT_EQ(editor->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Şubat"_qs);
    EXPECT_EQ(editor->findChild<QComboBox*>(u"ayCombo"_qs)->currentText(), u"Şubat"_qs);
    const QString folder = Paths::data(u"Muhtasar"_qs);
    for (const char* name : {"EBYNodemelerButton", "EBYNAktarButton", "PaketHazirlaButton", "saklaBut"}) {
        prompts->clear();
        answerYesToAll();
        editor->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        ASSERT_FALSE(prompts->records().empty()) << name;
        EXPECT_TRUE(prompts->records().front().text.startsWith(
            u"Pencerede gösterilen ay (Şubat 2024) artık çalışma ayı (Ocak 2024) değil"_qs))
            << name << ": " << prompts->records().front().text.toStdString();
        EXPECT_TRUE(QDir(folder).entryList({u"*.txt"_qs, u"*.xml"_qs, u"*.zip"_qs}, QDir::Files).isEmpty())
            << name << " wrote " << QDir(folder).entryList(QDir::Files).join(u", "_qs).toStdString();
    }
    // Read in the working month, the window holds January's declaration and names January.
    editor->findChild<QPushButton*>(u"acButton"_qs)->click();
    EXPECT_EQ(editor->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Ocak"_qs);
    editor->hide();
    editor->show();
    EXPECT_EQ(editor->findChild<QLabel*>(u"ayLabel"_qs)->text(), u"Ocak"_qs);
}

// January's sheet posted after the working month moved to February: January's movement, dated in January.
TEST_F(MonthChange, ASheetPostingAfterTheMonthMovedIsDatedInTheMonthTheSheetShows)
{
    login();
    shell::Login::changeMonth(kJanuary);
    fillJanuary();
    auto* sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(u"aylikpunajF"_qs);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    ASSERT_GE(sheet->grid().dataRows(), 1);
    sheet->grid().setText(0, attendance::col::Ilave, u"100,00"_qs);
    shell::Login::changeMonth(kFebruary);
    auto* accrue = sheet->findChild<QPushButton*>(u"ilavecariButton"_qs);
    ASSERT_NE(accrue, nullptr);
    answerYesToAll();
    accrue->click();
    const std::vector<Row> rows = RowStore(connections().db(Conn::Company), accounts::perscariTable())
                                      .list(Where{accounts::cari::marker, qint64(98989898)}, {});
    ASSERT_EQ(rows.size(), 1u) << prompts->texts().join(u" / "_qs).toStdString();
    EXPECT_EQ(rows[0].text(accounts::cari::month), u"202401"_qs);
    EXPECT_EQ(rows[0].date(accounts::cari::date), QDate(2024, 1, 31));
}

// The hourly sheet of a month whose payroll is computed asks before writing, as the monthly sheet does.
TEST_F(MonthChange, TheHourlySheetAsksBeforeWritingAComputedMonth)
{
    login();
    shell::Login::changeMonth(kJanuary);
    shell::WorkingYear(connections().db(Conn::Company)).setClosed(kJanuary, true);
    ASSERT_EQ(shell::Hooks::run(shell::hook::HourlyAttendance), 1);
    QWidget* hourly = shell::WindowRegistry::existing(u"saatPuantajF"_qs);
    ASSERT_NE(hourly, nullptr);
    auto* save = hourly->findChild<QPushButton*>(u"sakla"_qs);
    ASSERT_NE(save, nullptr);
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    save->click();
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().front().kind, u"yesNo"_qs);
    EXPECT_EQ(prompts->records().front().text, u"Ocak"_qs + QString::fromUtf8(attendance::kMsgLockedMonth));
}

// The payroll window's declaration, postings and special-report tabs name the month its buttons act on,
// whether the month is changed in the window's own list or from the main window.
TEST_F(MonthChange, ThePayrollWindowsTabsNameTheMonthItActsOn)
{
    login();
    shell::Login::changeMonth(kJanuary);
    ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
    QWidget* payroll = shell::WindowRegistry::existing(u"BordroFor"_qs);
    ASSERT_NE(payroll, nullptr);
    const auto shownMonths = [payroll] {
        QStringList texts;
        for (const char* tab : {"DeclarationTab", "SpecialReportTab", "cariAktarmaBox"}) {
            QWidget* page = payroll->findChild<QWidget*>(QString::fromLatin1(tab));
            if (!page)
                continue;
            for (auto* l : page->findChildren<QLabel*>(u"bayi"_qs))
                texts << l->text();
            for (auto* e : page->findChildren<QLineEdit*>(u"bayi"_qs))
                texts << e->text();
        }
        return texts;
    };
    EXPECT_EQ(shownMonths(), (QStringList{u"Ocak"_qs, u"Ocak"_qs, u"Ocak"_qs}));
    // The window's own list.
    auto* months = payroll->findChild<QComboBox*>(u"JvDBLookupCombo1"_qs);
    ASSERT_NE(months, nullptr);
    const int february = months->findData(kFebruary.number());
    ASSERT_GE(february, 0);
    months->setCurrentIndex(february);
    emit months->activated(february);
    EXPECT_EQ(session().period(), kFebruary);
    EXPECT_EQ(shownMonths(), (QStringList{u"Şubat"_qs, u"Şubat"_qs, u"Şubat"_qs}));
    // The main window.
    shell::Login::changeMonth(WorkingPeriod(2024, 3));
    EXPECT_EQ(shownMonths(), (QStringList{u"Mart"_qs, u"Mart"_qs, u"Mart"_qs}));
}

// Logged into 2025, a day of 2024 is not written into the 2025 time-clock file.
TEST_F(MonthChange, TheTimeClockWritesNoDayOfAnotherYearIntoTheOpenYearsFile)
{
    login(2024);
    login(2025);
    ASSERT_EQ(connections().year(), 2025);
    RowStore(connections().db(Conn::Company), u"pers"_qs)
        .insert(Row{{u"perno"_qs, 1}, {u"pkod"_qs, u"P1"_qs}, {u"adi"_qs, u"Ali"_qs}, {u"soyadi"_qs, u"Kaya"_qs},
                    {u"giris_tarihi"_qs, QDate(2024, 6, 1)}});
    ASSERT_EQ(shell::Hooks::run(shell::hook::DailyComingsAndGoings), 1);
    QWidget* clock = shell::WindowRegistry::existing(u"GelisGidisF"_qs);
    ASSERT_NE(clock, nullptr);
    auto* day = clock->findChild<QDateEdit*>(u"puantajgunuDate"_qs);
    ASSERT_NE(day, nullptr);
    day->setDate(QDate(2024, 12, 31));
    const auto entries = [] {
        return scalar(connections().db(Conn::TimeClock), u"SELECT count(*) FROM "_qs + timekeeping::kRegisterTable).toInt();
    };
    ASSERT_EQ(entries(), 0);
    for (const char* name : {"TumuOtomatikBut", "sakla", "JvXPButton9"}) {
        auto* b = clock->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        answerYesToAll();
        b->click();
        EXPECT_EQ(entries(), 0) << name << " wrote 31.12.2024 into the 2025 file";
        ASSERT_FALSE(prompts->records().empty()) << name;
        EXPECT_EQ(prompts->records().front().text, timekeeping::kMsgDayOfAnotherYear.arg(u"31.12.2024"_qs, u"2024"_qs, u"2025"_qs))
            << name << ": " << prompts->records().front().text.toStdString();
    }
    // A day of the open year is written.
    day->setDate(QDate(2025, 1, 6));
    answerYesToAll();
    clock->findChild<QPushButton*>(u"TumuOtomatikBut"_qs)->click();
    EXPECT_EQ(entries(), 1) << prompts->texts().join(u" / "_qs).toStdString();
}

} // namespace
} // namespace velmora::test
