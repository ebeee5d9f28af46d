// Every date entry of the assembled program takes a date as the clerk types it ("01.02.2025",
// "1.2.2025", "01022025"), typed key by key after Ctrl+A or put in as text, and the date the box
// then holds is the date it shows; a day the month has not, a year the office does not keep
// ("31.12.9999", "01.01.1800") and an emptied box are refused naming the box. The walks run in an
// empty program and in a company full of data.
#include "accounts/payment_tables.h"
#include "common/connections.h"
#include "common/date_box.h"
#include "common/date_text.h"
#include "common/pasted_text.h"
#include "common/program_look.h"
#include "common/prompter.h"
#include "reporting/report.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "declarations/TMuhtasarF.h"
#include "declarations/declaration.h"
#include "declarations/declarations_fixture.h"
#include "declarations/editing.h"
#include "declarations/work_files.h"
#include "leave/leave_schema.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include "paste_ways.h"
#include "stored_rows.h"
#include <QApplication>
#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QCalendarWidget>
#include <QClipboard>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const char* const kForms[] = {"01.02.2025", "1.2.2025", "01022025"};
const QDate kTarget(2025, 2, 1);

// The window's own rule on the box refuses `date` as the box stands (a last day before the
// first): the date walks of valid dates leave such a box to the walks of its rule.
bool refusedByItsRule(QDateTimeEdit* box, const QDate& date)
{
    auto* b = qobject_cast<DateBox*>(box);
    return b && !b->ruleRefusal(date).isEmpty();
}

// The window shown and active with the focus in `w`, as when the clerk clicks into it.
void reach(QWidget* window, QWidget* w)
{
    window->show();
    QApplication::setActiveWindow(window);
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

QString dateMessages(const ScriptedPrompter& p)
{
    QString said;
    for (const auto& r : p.records())
        if (r.text.contains(QStringLiteral("geçerli bir tarih değildir")))
            said += r.text + u'\n';
    return said;
}

using Windows = QList<std::pair<QString, QWidget*>>;

class DateEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::RelabelService::resetForTests();
        installDateTyping(*qApp);
        installPasteRule(*qApp);
        startAssembledProgram(home.path());
        ASSERT_FALSE(HasFatalFailure());
        shell::WindowRegistry::createAll();
        windows = everyWindowMade();
    }
    void TearDown() override
    {
        takeProgramApart();
        reporting::Report::setTemplateCaptions({});
        shell::RelabelService::resetForTests();
    }
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    Windows windows; // by the name start-up gives them
};

// Every date box holds the date typed or put in, in each of the forms a clerk writes.
void holdsTheDateTypedOrPutIn(const Windows& windows, ScriptedPrompter* prompts)
{
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || !box->isEnabled() || box->isReadOnly())
                continue;
            if (kTarget < box->minimumDate() || kTarget > box->maximumDate() || refusedByItsRule(box, kTarget))
                continue;
            const QString where = name + u'.' + box->objectName();
            found << where;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            for (const char* form : kForms) {
                // Typed key by key after Ctrl+A.
                box->setDate(QDate(2026, 12, 15));
                reach(window, box);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::fromLatin1(form));
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(box->date(), kTarget) << where.toStdString() << " typed " << form;
                EXPECT_EQ(edit->text(), dateShown(box->date())) << where.toStdString() << " typed " << form;
                // Put in as text (pasted, or set by the window) and finished with Enter.
                box->setDate(QDate(2026, 12, 15));
                reach(window, box);
                edit->setText(QString::fromLatin1(form));
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(box->date(), kTarget) << where.toStdString() << " put in " << form;
                EXPECT_EQ(edit->text(), dateShown(box->date())) << where.toStdString() << " put in " << form;
            }
            window->hide();
        }
    }
    EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << dateMessages(*prompts).toStdString();
    for (const char* expected : {"izintakipF.islemDate", "izintakipF.baslamaDate", "izintakipF.bitisDate",
                                 "izintakipF.donusisebaslamaDate", "avansF.DateTimePicker1"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

// The captions a window shows: its labels, group titles and button texts, as a message names them.
QStringList captionsShown(QWidget* window)
{
    QStringList out;
    const auto add = [&out](QString text) { out << text.remove(u'&').remove(u':').simplified(); };
    for (QLabel* l : window->findChildren<QLabel*>())
        add(l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        add(g->title());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        add(b->text());
    return out;
}

// Something of the window that takes a click and does nothing: a label in sight whose text holds
// no link (a label lets a link take a click by default) and that shows no pointing hand (a label
// showing one takes a click as a link does, "Tek Personel Bordro Hesapla" of the payroll).
QLabel* plainLabelIn(QWidget* w)
{
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->isVisible() && l->metaObject() == &QLabel::staticMetaObject
            && !l->text().contains(QStringLiteral("<a"), Qt::CaseInsensitive) && !l->openExternalLinks()
            && l->cursor().shape() != Qt::PointingHandCursor
            && w->childAt(l->mapTo(w, l->rect().center())) == l)
            return l;
    return nullptr;
}

// The ways a clerk types into a date box that already holds a date, each finished as he
// finishes an entry: Enter, or a click on something else of the window.
enum class Way { WholeTextSelected, SectionSelected, CaretAtStart, PutInAsText, PastedByMenu, Dropped };
const std::pair<Way, const char*> kWays[] = {{Way::WholeTextSelected, "over the whole text (Ctrl+A)"},
                                             {Way::SectionSelected, "over the section selected on entering"},
                                             {Way::CaretAtStart, "key by key from the start"},
                                             {Way::PutInAsText, "pasted with Ctrl+V"},
                                             {Way::PastedByMenu, "pasted by the right-click menu"},
                                             {Way::Dropped, "dragged in and dropped"}};

// `text` pasted into the box with Ctrl+V, as a clerk puts in a date copied from elsewhere.
void pasteInto(QWidget* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Every date box refuses a day the month has not, however typed and finished, naming its caption.
void refusesADayItHasNot(const Windows& windows, ScriptedPrompter* prompts, QLabel* (*besideTheBox)(QWidget*))
{
    const QDate held(2026, 12, 15);
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || !box->isEnabled() || box->isReadOnly())
                continue;
            if (kTarget < box->minimumDate() || kTarget > box->maximumDate() || held > box->maximumDate() || box->window() != window)
                continue;
            const QString where = name + u'.' + box->objectName();
            found << where;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            for (const auto& [way, how] : kWays) {
                // (A box that takes no drop refuses the drag before anything is let go.)
                if (way == Way::Dropped && !box->acceptDrops() && !edit->acceptDrops())
                    continue;
                for (const bool byClick : {false, true}) {
                    reach(window, box);
                    QLabel* elsewhere = byClick ? besideTheBox(window) : nullptr;
                    if (byClick && !elsewhere)
                        continue;
                    // The box holding `held` is typed into in this way and finished.
                    const auto typeAndFinish = [&](const QString& text, const std::string& at) {
                        box->setDate(held);
                        reach(window, box);
                        prompts->clear();
                        switch (way) {
                        case Way::WholeTextSelected:
                            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(box, text);
                            break;
                        case Way::SectionSelected:
                            QTest::keyClicks(box, text);
                            break;
                        case Way::CaretAtStart:
                            QTest::keyClick(box, Qt::Key_Home);
                            QTest::keyClicks(box, text);
                            break;
                        case Way::PutInAsText:
                            pasteInto(box, text);
                            break;
                        case Way::PastedByMenu:
                            EXPECT_TRUE(pasteByMenu(text)) << at << ": no menu with a paste command";
                            reach(window, box);
                            break;
                        case Way::Dropped:
                            EXPECT_TRUE(dropOnFocus(text)) << at << ": the box takes no drop";
                            break;
                        }
                        try {
                            if (byClick)
                                QTest::mouseClick(elsewhere, Qt::LeftButton);
                            else
                                QTest::keyClick(box, Qt::Key_Return);
                            QApplication::processEvents();
                        } catch (const std::exception& e) {
                            ADD_FAILURE() << at << ": " << e.what();
                        }
                    };
                    for (const char* bad : {"31.02.2025", "31022025", "29.02.2025", "31.04.2025"}) {
                        const QString text = QString::fromLatin1(bad);
                        const std::string at = where.toStdString() + " " + how + (byClick ? " then a click" : " then Enter") + " " + bad;
                        typeAndFinish(text, at);
                        // The date from before stays, shown as it is held, and the message says
                        // once what was typed, naming the box by the caption the window shows.
                        EXPECT_EQ(box->date(), held) << at << " holds " << box->date().toString().toStdString();
                        EXPECT_EQ(edit->text(), dateShown(box->date())) << at << " shows " << edit->text().toStdString();
                        const QString said = dateMessages(*prompts);
                        EXPECT_EQ(said.count(QStringLiteral("geçerli bir tarih değildir")), 1) << at << "\n" << said.toStdString();
                        EXPECT_TRUE(said.contains(u'"' + text + u'"')) << at << "\n" << said.toStdString();
                        const QString caption = said.section(u'"', 1, 1);
                        EXPECT_TRUE(captionsShown(window).contains(caption) && caption != box->objectName())
                            << at << " names the box \"" << caption.toStdString() << "\"";
                    }
                    // A date it has is taken in the same way, the same way finished.
                    for (const char* form : kForms) {
                        if (refusedByItsRule(box, kTarget))
                            break;
                        const std::string at = where.toStdString() + " " + how + (byClick ? " then a click" : " then Enter") + " " + form;
                        typeAndFinish(QString::fromLatin1(form), at);
                        EXPECT_EQ(box->date(), kTarget) << at << " holds " << box->date().toString().toStdString();
                        EXPECT_EQ(edit->text(), dateShown(box->date())) << at;
                        EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << at << "\n" << dateMessages(*prompts).toStdString();
                    }
                }
            }
            window->hide();
        }
    }
    for (const char* expected : {"izintakipF.baslamaDate", "izintakipF.donusisebaslamaDate"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
    // The payroll's report date among them.
    EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [](const QString& f) { return f.startsWith(QStringLiteral("BordroFor")) && f.endsWith(QStringLiteral(".DateTimePicker1")); }))
        << found.join(u' ').toStdString();
}

// Every date entry that is a line edit keeps the date typed or refuses the text with the message.
void editsKeepTheDateOrRefuseIt(const Windows& windows, ScriptedPrompter* prompts)
{
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            if (!e->property(kDateEntryProperty).isValid() || e->isReadOnly())
                continue;
            const QString where = name + u'.' + e->objectName();
            const QString caption = e->property(kDateEntryProperty).toString();
            found << where;
            // The date typed is shown as the program shows dates, unless the window's own rule
            // refused it with its message and shows the date it keeps.
            const auto shownOrSaid = [&](const char* how, const char* form) {
                EXPECT_TRUE(isDateText(e->text())) << where.toStdString() << how << form;
                if (e->text() != dateShown(kTarget)) {
                    EXPECT_FALSE(prompts->records().empty()) << where.toStdString() << how << form << " changed silently to "
                                                            << e->text().toStdString();
                }
                EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << where.toStdString() << how << form;
            };
            for (const char* form : kForms) {
                prompts->clear();
                e->setText(QString::fromLatin1(form)); // put in as text
                emit e->editingFinished();
                shownOrSaid(" put in ", form);
                prompts->clear();
                e->clear();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, QString::fromLatin1(form)); // typed key by key
                emit e->editingFinished();
                shownOrSaid(" typed ", form);
            }
            for (const char* bad : {"31.02.2025", "1.2.25", "bir şubat", "31.12.9999", "01.01.1800"}) {
                prompts->clear();
                e->setText(QString::fromUtf8(bad));
                emit e->editingFinished();
                EXPECT_EQ(e->text(), QString::fromUtf8(bad)) << where.toStdString();
                EXPECT_EQ(prompts->lastText(), dateTextMessage(caption, QString::fromUtf8(bad))) << where.toStdString();
                EXPECT_FALSE(dateEntriesReadable({e})) << where.toStdString();
            }
            e->clear();
        }
    }
    for (const char* expected : {"ozluk.giris_tarihi", "ozluk.cikis_tarihi", "ozluk.dogum_tarihi"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

// One row of every declared column of a table, of January 2024: the person P0001 hired in 2020
// and gone on 31.01.2024 (a severance case: the card's severance fields hold amounts), the
// month's payroll, monthly and hourly sheet, account, time-clock and leave rows.
Row januaryRow(const TableDef& t)
{
    Row r;
    for (const ColumnDef& c : t.columns) {
        const QString name = c.name.toLower();
        if (c.primaryKey) {
            r.set(c.name, 1);
        } else if (name == u"pkod" || name == u"personel_kodu" || name == u"perkod") {
            r.set(c.name, QStringLiteral("P0001"));
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, t.name == leave::kRegisterTable ? QStringLiteral("Ocak") : QStringLiteral("202401"));
        } else if (name == u"giris_tarihi") {
            r.set(c.name, QDate(2020, 3, 2));
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, QStringLiteral("Değer")); break;
            case ColumnType::Integer: r.set(c.name, 1); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1500.0); break;
            case ColumnType::Date: r.set(c.name, QDate(2024, 1, 31)); break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(QDate(2024, 1, 15), QTime(9, 30))); break;
            case ColumnType::Flag: r.set(c.name, QStringLiteral("E")); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// The date walk on a company full of data: persons (one gone, with a severance computed), the
// month computed, a leave from 10.01 to 15.01 back at work on 16.01, a monthly and an hourly
// sheet and the month's declaration saved; every window with its first rows picked and the leave
// loaded for a correction.
class DateEntriesWithData : public ProgramWalk {
protected:
    void SetUp() override
    {
        shell::RelabelService::resetForTests();
        installDateTyping(*qApp);
        installPasteRule(*qApp);
        startWalk({QStringLiteral("A")});
        ASSERT_FALSE(HasFatalFailure());
        logInto(QStringLiteral("A"));
        ASSERT_FALSE(HasFatalFailure());
        fillEveryTable(1, januaryRow);
        RowStore(connections().db(Conn::Company), QStringLiteral("pers"))
            .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P0002")},
                        {QStringLiteral("perno"), 2},
                        {QStringLiteral("adi"), QStringLiteral("Ayşe")},
                        {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                        {QStringLiteral("giris_tarihi"), QDate(2021, 5, 3)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 30000.0},
                        {QStringLiteral("izinlioldugugun"), QStringLiteral("Pazar")}});
        RowStore(connections().db(Conn::Leave), leave::kRegisterTable)
            .insert(Row{{QStringLiteral("perno"), 2},
                        {QStringLiteral("pkod"), QStringLiteral("P0002")},
                        {QStringLiteral("adi"), QStringLiteral("Ayşe")},
                        {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                        {QStringLiteral("izin_basvuru_tarihi"), QDate(2024, 1, 8)},
                        {QStringLiteral("izin_cikis_tarihi"), QDate(2024, 1, 10)},
                        {QStringLiteral("izin_donus_tarihi"), QDate(2024, 1, 15)},
                        {QStringLiteral("izin_isbasi_tarihi"), QDate(2024, 1, 16)},
                        {QStringLiteral("izin_isgunu"), 5},
                        {QStringLiteral("izin_hafta_tatili"), 1},
                        {QStringLiteral("izin_gun"), 6},
                        {QStringLiteral("bordro_ay"), QStringLiteral("Ocak")},
                        {QStringLiteral("ucretten_dusulecek"), true}});
        declarations::Declaration d = cleanDeclaration();
        d.month = QStringLiteral("Ocak");
        ASSERT_TRUE(declarations::WorkFiles(QStringLiteral("A"), QStringLiteral("202401")).save(d).isEmpty());
        shell::WindowRegistry::createAll();
        windows = everyWindowMade();
        for (const auto& [name, window] : std::as_const(windows))
            pickFirstRows(window);
        // The leave loaded into the register's editor, as for a correction.
        if (QWidget* leaves = shell::WindowRegistry::existing(QStringLiteral("izintakipF"))) {
            if (auto* grid = leaves->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
                grid && grid->model()->rowCount() > 0)
                grid->setCurrentIndex(grid->model()->index(0, 0)); // the leave of 10.01 to 15.01
            if (auto* fix = leaves->findChild<QAbstractButton*>(QStringLiteral("duzeltBut")))
                fix->click();
        }
        prompts->clear();
    }
    void TearDown() override
    {
        ProgramWalk::TearDown();
        reporting::Report::setTemplateCaptions({});
        shell::RelabelService::resetForTests();
    }
    QList<std::pair<QString, QWidget*>> windows;
};

// The messages of a date box: a text that is no date, a year the program does not keep, or no
// date at all.
QStringList dateBoxMessages(const ScriptedPrompter& p)
{
    QStringList said;
    for (const auto& r : p.records())
        if (r.text.contains(QStringLiteral("geçerli bir tarih değildir"))
            || r.text.contains(QStringLiteral("boş bırakılamaz")))
            said << r.text;
    return said;
}

TEST_F(DateEntriesWithData, EveryDateBoxRefusesAFarYearAndAnEmptiedBoxKeepingItsDateAndNamingItsCaption)
{
    enum class Empty { DeleteKey, Backspace, PutInEmpty };
    const std::pair<Empty, const char*> emptyings[] = {{Empty::DeleteKey, "emptied with Ctrl+A and Delete"},
                                                       {Empty::Backspace, "emptied with Ctrl+A and Backspace"},
                                                       {Empty::PutInEmpty, "emptied as text"}};
    QStringList found, failures;
    for (const auto& [name, window] : std::as_const(windows)) {
        QList<QDateTimeEdit*> boxes;
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>())
            if (!(box->displayedSections() & QDateTimeEdit::TimeSections_Mask) && box->isEnabled() && !box->isReadOnly()
                && box->window() == window)
                boxes << box;
        if (boxes.isEmpty())
            continue;
        const QStringList storedBefore = rowsOfCompanyFiles();
        for (QDateTimeEdit* box : std::as_const(boxes)) {
            const QString where = name + u'.' + box->objectName();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            reach(window, box);
            const QDate held = box->date(); // the date the window gave it from the company's data
            found << where + u' ' + dateShown(held);
            for (const bool byClick : {false, true}) {
                QLabel* elsewhere = byClick ? plainLabelIn(window) : nullptr;
                if (byClick && !elsewhere)
                    continue;
                const auto finish = [&] {
                    if (byClick)
                        QTest::mouseClick(elsewhere, Qt::LeftButton);
                    else
                        QTest::keyClick(box, Qt::Key_Return);
                    QApplication::processEvents();
                };
                // The box keeps its date, shows it, and one message names its caption.
                const auto refused = [&](const QString& at, const QString& mark) {
                    const QStringList said = dateBoxMessages(*prompts);
                    const QString caption = said.value(0).section(u'"', 1, 1);
                    if (box->date() != held || edit->text() != box->date().toString(box->displayFormat())
                        || said.size() != 1 || !said[0].contains(mark) || !captionsShown(window).contains(caption)
                        || caption == box->objectName())
                        failures << at + QStringLiteral(": holds ") + dateShown(box->date())
                                + QStringLiteral(", shows \"") + edit->text() + QStringLiteral("\", said: ")
                                + said.join(u'|').simplified();
                };
                for (const char* far : {"31.12.9999", "01.01.1800", "31129999"}) {
                    const QString text = QString::fromLatin1(far);
                    for (const auto& [way, how] : kWays) {
                        if (way == Way::CaretAtStart)
                            continue;
                        const QString at = where + u' ' + QString::fromLatin1(how)
                            + (byClick ? u" then a click "_qs : u" then Enter "_qs) + text;
                        box->setDate(held);
                        reach(window, box);
                        prompts->clear();
                        if (way == Way::WholeTextSelected)
                            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                        if (way == Way::PutInAsText)
                            pasteInto(box, text);
                        else
                            QTest::keyClicks(box, text);
                        finish();
                        refused(at, u"Yıl "_qs);
                    }
                }
                for (const auto& [how, what] : emptyings) {
                    const QString at =
                        where + u' ' + QString::fromLatin1(what) + (byClick ? u" then a click"_qs : u" then Enter"_qs);
                    box->setDate(held);
                    reach(window, box);
                    prompts->clear();
                    if (how == Empty::PutInEmpty) {
                        pasteInto(box, QString());
                    } else {
                        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(box, how == Empty::DeleteKey ? Qt::Key_Delete : Qt::Key_Backspace);
                    }
                    finish();
                    refused(at, u"boş bırakılamaz"_qs);
                }
            }
            box->setDate(held);
        }
        window->hide();
        EXPECT_EQ(rowsOfCompanyFiles(), storedBefore) << name.toStdString() << " wrote while its dates were refused";
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " refusals missed:\n" << failures.join(u'\n').toStdString();
    // Among them the leave being corrected, the payroll's and the severance's report date and the
    // time clock's day.
    for (const char* expected : {"izintakipF.bitisDate 15.01.2024", "izintakipF.donusisebaslamaDate 16.01.2024",
                                 "ozluk.DateTimePicker1", "GelisGidisF."})
        EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(),
                                [expected](const QString& f) { return f.contains(QString::fromUtf8(expected)); }))
            << expected << "\n"
            << found.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [](const QString& f) {
        return f.startsWith(QStringLiteral("BordroFor")) && f.contains(QStringLiteral(".DateTimePicker1"));
    })) << found.join(u'\n').toStdString();
}


// Where the clerk clicks into a date box's text, and how he goes on before typing.
enum class Spot { Day, Month, Year, End };
const std::pair<Spot, const char*> kSpots[] = {
    {Spot::Day, "a click in the day"}, {Spot::Month, "a click in the month"}, {Spot::Year, "a click in the year"},
    {Spot::End, "a click after the year"}};
enum class Then { TypeAtOnce, SelectAll, Home, DoubleClick };
const std::pair<Then, const char*> kThens[] = {{Then::TypeAtOnce, "typed at once"},
                                               {Then::SelectAll, "Ctrl+A then typed"},
                                               {Then::Home, "Home then typed"},
                                               {Then::DoubleClick, "a double click then typed"}};

QPoint spotIn(const QLineEdit* edit, Spot spot)
{
    const QString shown = edit->text();
    const int chars = spot == Spot::Day ? 1 : spot == Spot::Month ? 4 : spot == Spot::Year ? 8 : int(shown.size());
    const int x = std::min(edit->width() - 2, 4 + edit->fontMetrics().horizontalAdvance(shown.left(chars)));
    return {spot == Spot::End ? edit->width() - 3 : x, edit->height() / 2};
}

// The keys of `text` sent one by one to whatever has the focus, as the keyboard sends them.
void typeIntoFocus(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// The date box reached by a click at `spot` of its text and the way `then`, as a clerk does.
void clickInto(QWidget* window, QDateTimeEdit* box, Spot spot, Then then)
{
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    auto* edit = box->findChild<QLineEdit*>();
    const QPoint at = spotIn(edit, spot);
    if (then == Then::DoubleClick)
        QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    if (then == Then::SelectAll)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    if (then == Then::Home)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
}

// Leaves the box with Tab, as a clerk goes on to the next box.
void tabOn()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// Every date box of the program, reached by a click anywhere in its text (and Ctrl+A, Home or a
// double click after it), takes a whole date typed key by key as it shows dates, and refuses a
// day the month has not and a text that is no date, naming its caption, with its date kept.
void takesTheWholeDateFromAnyClick(const Windows& windows, ScriptedPrompter* prompts)
{
    QStringList found, failures;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || !box->isEnabled() || box->isReadOnly()
                || box->window() != window || kTarget < box->minimumDate() || kTarget > box->maximumDate())
                continue;
            const QString where = name + u'.' + box->objectName();
            found << where;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            const QDate held = box->date();
            for (const auto& [spot, clicked] : kSpots) {
                for (const auto& [then, how] : kThens) {
                    const QString at = where + u' ' + QString::fromLatin1(clicked) + u' ' + QString::fromLatin1(how);
                    for (const char* typed : {"01.02.2025", "31.02.2025", "abc"}) {
                        const QString text = QString::fromLatin1(typed);
                        if (text == u"01.02.2025"_qs && refusedByItsRule(box, kTarget))
                            continue;
                        box->setDate(held);
                        clickInto(window, box, spot, then);
                        if (!box->hasFocus()) {
                            failures << at + QStringLiteral(": the click gave the box no focus");
                            continue;
                        }
                        prompts->clear();
                        QList<QDate> heldDates;
                        const QMetaObject::Connection seen =
                            QObject::connect(box, &QDateTimeEdit::dateChanged, [&heldDates](const QDate& d) { heldDates << d; });
                        typeIntoFocus(text);
                        tabOn();
                        QObject::disconnect(seen);
                        const QStringList said = dateBoxMessages(*prompts);
                        const bool taken = text == QLatin1String("01.02.2025");
                        // A window that derives this date from another one (a leave's last day from
                        // its first and its days) sets it again once the box has taken the date typed.
                        const QDate expected = taken && heldDates.contains(kTarget) ? box->date() : taken ? kTarget : held;
                        if (box->date() != expected || edit->text() != dateShown(expected)) {
                            failures << at + u' ' + text + QStringLiteral(": holds ") + dateShown(box->date())
                                    + QStringLiteral(", shows \"") + edit->text() + u'"';
                        } else if (taken != said.isEmpty()) {
                            failures << at + u' ' + text + QStringLiteral(": said ") + said.join(u'|').simplified();
                        } else if (!taken) {
                            const QString caption = said.value(0).section(u'"', 1, 1);
                            if (said.size() != 1 || !said[0].contains(u'"' + text + u'"') || caption == box->objectName()
                                || !captionsShown(window).contains(caption))
                                failures << at + u' ' + text + QStringLiteral(": said ") + said.join(u'|').simplified();
                        }
                    }
                }
            }
            box->setDate(held);
            window->hide();
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " entries missed:\n" << failures.join(u'\n').toStdString();
    for (const char* expected : {"izintakipF.baslamaDate", "avansF.DateTimePicker1", "GelisGidisF.puantajgunuDate"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
    EXPECT_GE(found.size(), 30) << found.join(u' ').toStdString();
}

TEST_F(DateEntries, EveryDateBoxTakesTheWholeDateTypedFromAnyClickOrRefusesItByName)
{
    takesTheWholeDateFromAnyClick(windows, &*prompts);
}
TEST_F(DateEntriesWithData, EveryDateBoxTakesTheWholeDateTypedFromAnyClickOrRefusesItByName)
{
    takesTheWholeDateFromAnyClick(windows, &*prompts);
}

// The advance window and the declaration editor of a company full of data, as a clerk keeps
// them: what he types into their dates is what the files get, or it is refused by name.
class DatesOfACompany : public ProgramWalk {
protected:
    void SetUp() override
    {
        installDateTyping(*qApp);
        installPasteRule(*qApp);
        startLoggedInto(QStringLiteral("A"));
        ASSERT_FALSE(HasFatalFailure());
        fillCompanyWithData(*prompts);
        ASSERT_FALSE(HasFatalFailure());
        // Advances are paid before the month's payroll is computed: "BORDRO SİL" first.
        shell::Hooks::run(shell::hook::PayrollRun);
        QWidget* payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        ASSERT_TRUE(payroll);
        auto* erase = payroll->findChild<QAbstractButton*>(QStringLiteral("tabloyusil"));
        ASSERT_TRUE(erase);
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(erase, Qt::LeftButton);
        payroll->hide();
        shell::Hooks::run(shell::hook::Advances);
        advances = shell::WindowRegistry::existing(QStringLiteral("avansF"));
        ASSERT_TRUE(advances);
        pickAli();
        ASSERT_FALSE(HasFatalFailure());
        date = advances->findChild<QDateTimeEdit*>(QStringLiteral("DateTimePicker1"));
        amount = advances->findChild<QLineEdit*>(QStringLiteral("islemTutariEdit"));
        save = advances->findChild<QAbstractButton*>(QStringLiteral("SaklaBut"));
        ASSERT_TRUE(date && amount && save);
        prompts->clear();
    }
    // Ali Yılmaz double clicked in the window's person list, as a clerk picks him.
    void pickAli()
    {
        auto* people = advances->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        ASSERT_TRUE(people);
        const int column = firstShownColumn(people);
        int row = -1;
        for (int r = 0; r < people->model()->rowCount() && row < 0; ++r)
            if (people->model()->index(r, column).data().toString().trimmed() == u"Ali Yılmaz"_qs)
                row = r;
        ASSERT_GE(row, 0);
        doubleClickCell(people, row, column);
    }
    // The dates of the advances stored, in the order of their keys.
    static QStringList storedAdvanceDates()
    {
        QStringList out;
        QSqlQuery q(connections().db(Conn::Company));
        q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(accounts::pay::advanceDate, accounts::pay::advances));
        while (q.next())
            out << dateShown(q.value(0).toDate());
        return out;
    }
    // The amount typed after the date, and Sakla pressed with every question answered Yes.
    void typeAmountAndSave(bool tabbedToTheAmount)
    {
        if (!tabbedToTheAmount || QApplication::focusWidget() != amount)
            QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("5000"));
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
    }
    QWidget* advances = nullptr;
    QDateTimeEdit* date = nullptr;
    QLineEdit* amount = nullptr;
    QAbstractButton* save = nullptr;
};

TEST_F(DatesOfACompany, TheAdvanceDateTypedAfterAClickIsTheDateStored)
{
    struct Case {
        Spot spot;
        Then then;
        const char* typed;
    };
    const Case cases[] = {{Spot::Month, Then::TypeAtOnce, "15.01.2024"}, {Spot::Day, Then::TypeAtOnce, "16.01.2024"},
                          {Spot::Year, Then::TypeAtOnce, "17.01.2024"},  {Spot::End, Then::TypeAtOnce, "18.01.2024"},
                          {Spot::Month, Then::SelectAll, "19.01.2024"},  {Spot::Year, Then::Home, "20.01.2024"},
                          {Spot::Day, Then::DoubleClick, "21.01.2024"},  {Spot::Month, Then::TypeAtOnce, "22012024"}};
    QStringList expected = storedAdvanceDates();
    for (const Case& c : cases) {
        const std::string at = std::string(kSpots[int(c.spot)].second) + ", " + kThens[int(c.then)].second + " " + c.typed;
        pickAli();
        date->setDate(QDate(2024, 1, 10));
        clickInto(advances, date, c.spot, c.then);
        ASSERT_TRUE(date->hasFocus()) << at;
        typeIntoFocus(QString::fromLatin1(c.typed));
        tabOn();
        EXPECT_EQ(date->date(), dateOf(QString::fromLatin1(c.typed)).value_or(QDate())) << at;
        typeAmountAndSave(true);
        expected << dateShown(*dateOf(QString::fromLatin1(c.typed)));
        std::sort(expected.begin(), expected.end());
        QStringList stored = storedAdvanceDates();
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, expected) << at << "\n" << prompts->texts().join(u'|').toStdString();
        expected = stored;
    }
}

TEST_F(DatesOfACompany, ADateTheCalendarHasNotIsRefusedByNameAndNothingIsStored)
{
    QTest::mouseClick(amount, Qt::LeftButton);
    typeIntoFocus(QStringLiteral("5000"));
    // A whole date is read at its last key: refused there, Sakla stores the date the box shows
    // again. Any other text is read by the click on Sakla, which it takes with it.
    for (const char* typed : {"31.02.2024", "31.04.2024", "15.13.2024", "abc", "0", "1.5"}) {
        const QString text = QString::fromLatin1(typed);
        const bool whole = text.size() == 10;
        const QStringList before = storedAdvanceDates();
        date->setDate(QDate(2024, 1, 10));
        clickInto(advances, date, Spot::Month, Then::TypeAtOnce);
        prompts->clear();
        typeIntoFocus(text);
        // Straight to Sakla: its click ends the entry.
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList said = dateBoxMessages(*prompts);
        EXPECT_EQ(said.size(), 1) << typed << "\n" << prompts->texts().join(u'|').toStdString();
        EXPECT_TRUE(said.value(0).contains(u"\"Avans Tarihi\""_qs) && said.value(0).contains(u'"' + text + u'"'))
            << typed << ": " << said.join(u'|').toStdString();
        EXPECT_EQ(date->date(), QDate(2024, 1, 10)) << typed;
        EXPECT_EQ(date->findChild<QLineEdit*>()->text(), u"10.01.2024"_qs) << typed;
        const QStringList stored = storedAdvanceDates();
        if (whole)
            EXPECT_EQ(stored.filter(u"10.01.2024"_qs), stored) << typed << " stored " << stored.join(u' ').toStdString();
        else
            EXPECT_EQ(stored, before) << typed;
        pickAli();
    }
}

TEST_F(DatesOfACompany, TheCalendarPopUpStillSetsTheDate)
{
    date->setDate(QDate(2024, 1, 10));
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 8, date->height() / 2)); // its arrow
    QApplication::processEvents();
    auto* calendar = date->calendarWidget();
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(date->date(), QDate(2024, 1, 11));
    EXPECT_EQ(date->findChild<QLineEdit*>()->text(), u"11.01.2024"_qs);
}

TEST_F(DatesOfACompany, TheDeclarationDocumentDateTakesADayOfTheCalendarOrRefusesItByName)
{
    advances->hide();
    auto* editor = shell::WindowRegistry::get<declarations::TMuhtasarF>(u"MuhtasarF"_qs);
    ASSERT_TRUE(editor);
    editor->resize(1366, 768);
    editor->show();
    QApplication::setActiveWindow(editor);
    QTableWidget* grid = editor->grid(declarations::TMuhtasarF::GridId::Payments);
    ASSERT_TRUE(grid);
    const int row = 2, column = declarations::col::PayDate;
    ASSERT_GT(grid->rowCount(), row);
    const auto typeInto = [&](const QString& text) {
        clickCell(grid, row, column);
        typeIntoFocus(text);
        tabOn();
        QApplication::processEvents();
    };
    const auto cell = [&] { return grid->item(row, column) ? grid->item(row, column)->text() : QString(); };
    typeInto(u"7.3.24"_qs);
    EXPECT_EQ(cell(), u"07.03.2024"_qs) << prompts->texts().join(u'|').toStdString();
    for (const char* typed : {"31.02.2025", "0", "31.04.2024"}) {
        prompts->clear();
        typeInto(QString::fromLatin1(typed));
        // The earlier date back, and the refusal names the column.
        EXPECT_EQ(cell(), u"07.03.2024"_qs) << typed;
        const QString said = prompts->texts().join(u'|');
        EXPECT_TRUE(said.contains(u"Belgenin Tarihi"_qs) && said.contains(declarations::kMsgBadDate)) << typed << ": " << said.toStdString();
    }
}

// The window made ready to save, as a clerk starts. Where the window corrects a stored record
// ("Düzelt" beside a list of its records), the first record of the list is clicked and taken for
// correction: a whole record, whose save then stores the date typed. Elsewhere a new record is
// begun: "Yeni" pressed, the first person of its list double clicked, a new entitlement computed;
// the usage window is opened from the entitlements window for a new usage of its entitlement.
void readyToSave(const QString& name, QWidget* window)
{
    const auto press = [](QWidget* in, const char* button) {
        if (auto* b = in ? in->findChild<QAbstractButton*>(QString::fromLatin1(button)) : nullptr; b && b->isEnabled())
            b->click();
    };
    QAbstractButton* correct = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->text().remove(u'&') == u"Düzelt"_qs && b->isEnabled() && b->isVisibleTo(window))
            correct = b;
    QTableView* records = nullptr;
    for (QTableView* grid : window->findChildren<QTableView*>())
        if (!records && correct && grid->window() == window && grid->objectName() != u"ozlukizle"_qs
            && grid->isVisibleTo(window) && grid->model() && grid->model()->rowCount() > 0)
            records = grid;
    if (name == u"yillikizinkullanimF"_qs) {
        press(shell::WindowRegistry::existing(QStringLiteral("yillikizinF")), "kullanimButton");
        records = nullptr; // a new usage of the entitlement picked there
    }
    if (records) {
        reach(window, records);
        clickCell(records, 0, firstShownColumn(records));
        QTest::mouseClick(correct, Qt::LeftButton);
        QApplication::processEvents();
        return;
    }
    press(window, "yeniBut");
    if (auto* people = window->findChild<QTableView*>(QStringLiteral("ozlukizle")); people && people->model()->rowCount() > 0) {
        reach(window, people);
        doubleClickCell(people, 0, firstShownColumn(people));
    }
    press(window, "hesaplaBut");
    QApplication::processEvents();
}

// Every date box of every window with a save of its own: a date typed into it with the keys, then
// the window's save clicked. What the files then hold has the date typed, or nothing was stored,
// or the date was refused naming the box: a window's own rule never stores another date instead.
void storesTheDateTypedOrRefusesItByName(const Windows& windows, ScriptedPrompter* prompts)
{
    QStringList stored, failures;
    for (const auto& [name, window] : std::as_const(windows)) {
        QAbstractButton* save = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window && QStringList{u"Sakla"_qs, u"İzni Sakla"_qs}.contains(b->text().remove(u'&')))
                save = b;
        if (!save)
            continue;
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || box->window() != window
                || !qobject_cast<DateBox*>(box))
                continue;
            const QString where = name + u'.' + box->objectName();
            for (const QDate typed : {QDate(2024, 3, 15), QDate(2025, 1, 2)}) {
                readyToSave(name, window);
                if (!box->isEnabled() || !box->isVisibleTo(window))
                    continue;
                const QString text = dateShown(typed);
                const QString at = where + u' ' + text;
                const QDate held = box->date();
                if (held == typed)
                    continue;
                const QStringList before = storedNow();
                prompts->clear();
                for (int k = 0; k < 12; ++k)
                    prompts->queueAnswer(Answer::Yes);
                clickInto(window, box, Spot::Day, Then::SelectAll);
                typeIntoFocus(text);
                tabOn();
                try {
                    QTest::mouseClick(save, Qt::LeftButton);
                    QApplication::processEvents();
                } catch (const std::exception& e) {
                    failures << at + QStringLiteral(": ") + QString::fromUtf8(e.what());
                    continue;
                }
                const QString caption = u'"' + static_cast<DateBox*>(box)->caption() + u'"';
                bool named = false;
                for (const auto& r : prompts->records())
                    named = named || r.text.contains(caption);
                QStringList written = storedNow();
                for (const QString& line : before)
                    written.removeOne(line);
                window->hide();
                if (named || written.isEmpty())
                    continue;
                stored << where;
                if (written.filter(typed.toString(Qt::ISODate)).isEmpty())
                    failures << at + QStringLiteral(": stored without it, nothing said: ") + written.join(u" / ")
                            + QStringLiteral(" | ") + prompts->texts().join(u'|').simplified();
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " dates stored other than typed:\n"
                                    << failures.join(u'\n').toStdString();
    // The walk reached saves that store: it is no walk past windows that refuse every save.
    EXPECT_FALSE(stored.isEmpty());
}

TEST_F(DateEntriesWithData, EveryDateTypedAndSavedIsTheDateStoredOrIsRefusedByName)
{
    storesTheDateTypedOrRefusesItByName(windows, &*prompts);
}

TEST_F(DateEntries, EveryDateBoxHoldsTheDateTypedOrPutIn) { holdsTheDateTypedOrPutIn(windows, &*prompts); }
TEST_F(DateEntriesWithData, EveryDateBoxHoldsTheDateTypedOrPutIn) { holdsTheDateTypedOrPutIn(windows, &*prompts); }
TEST_F(DateEntries, EveryDateBoxRefusesADayItHasNotHoweverItIsTypedAndNamesItsCaption)
{
    refusesADayItHasNot(windows, &*prompts, plainLabelIn);
}
TEST_F(DateEntriesWithData, EveryDateBoxRefusesADayItHasNotHoweverItIsTypedAndNamesItsCaption)
{
    refusesADayItHasNot(windows, &*prompts, plainLabelIn);
}
TEST_F(DateEntries, EveryDateEditKeepsTheDateTypedOrRefusesItWithTheMessage)
{
    editsKeepTheDateOrRefuseIt(windows, &*prompts);
}
TEST_F(DateEntriesWithData, EveryDateEditKeepsTheDateTypedOrRefusesItWithTheMessage)
{
    editsKeepTheDateOrRefuseIt(windows, &*prompts);
}

} // namespace
} // namespace velmora::test
