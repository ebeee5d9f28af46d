#include "annual_fixture.h"
#include "leave/TyillikizinF.h"
#include "leave/TyillikizinkullanimF.h"
#include "leave/leave_prints.h"
#include "leave/leave_shell.h"

#include "common/amount_text.h"
#include "common/loaded_rows.h"
#include "held_write.h"
#include "common/connections.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "personnel/definitions_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <tuple>

using namespace velmora;
using namespace velmora::leave;

namespace {

struct AnnualWindows : test::AnnualFixture {
    std::unique_ptr<TyillikizinF> w;
    std::unique_ptr<TyillikizinkullanimF> u;

    void SetUp() override
    {
        AnnualFixture::SetUp();
        registerPersonnelDefinitionTables();
        ensureSchema(db, DbKind::Company);
        session().resetForTests();
        session().setPeriod(WorkingPeriod(2024, 6));
        PersonRow a = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
        a.set(QStringLiteral("giris_tarihi"), QDate(2022, 3, 15));
        a.set(QStringLiteral("dogum_tarihi"), QDate(1990, 1, 1));
        stored(a);
        PersonRow m = person(QStringLiteral("Mehmet"), QStringLiteral("Demir"));
        m.set(QStringLiteral("dogum_tarihi"), QDate(1990, 1, 1));
        stored(m);
        w = std::make_unique<TyillikizinF>(db, leaveDb, [this] { return BracketsOrMessage(brackets); });
        u = std::make_unique<TyillikizinkullanimF>(w.get(), *calendar);
        w->setUsageWindow(u.get());
        w->setNow(now);
        w->prepare();
        w->show();
    }
    void TearDown() override { session().resetForTests(); }

    template <class T> T* child(QWidget* in, const char* name)
    {
        T* c = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString text(QWidget* in, const char* name) { return child<QLineEdit>(in, name)->text(); }
    void click(QWidget* in, const char* name) { child<QPushButton>(in, name)->click(); }
    int rows(QWidget* in, const char* grid) { return child<QTableView>(in, grid)->model()->rowCount(); }
    void pick(const QString& adi)
    {
        for (int r = 0; r < w->personCount(); ++r) {
            w->setCurrentPersonRow(r);
            if (w->currentPerson()->text(QStringLiteral("adi")) == adi)
                return;
        }
        FAIL() << adi.toStdString();
    }
    static void grab(QWidget& win, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR")) {
            win.resize(1280, 760);
            win.grab().save(qEnvironmentVariable("VELMORA_GRAB_DIR") + u'/' + QString::fromLatin1(name) +
                            QStringLiteral(".png"));
        }
    }
};

TEST_F(AnnualWindows, ListMenuNewLeavePreparesAnEntitlement)
{
    QAction* make = nullptr;
    for (QWidget* list : w->findChildren<QWidget*>())
        for (QAction* a : list->actions())
            if (a->text() == QStringLiteral("Yeni İzin Oluştur"))
                make = a;
    ASSERT_NE(make, nullptr);
    pick(QStringLiteral("Ayşe"));
    make->trigger();
    EXPECT_EQ(text(w.get(), "AdiEdit"), QStringLiteral("Ayşe"));
    EXPECT_EQ(text(w.get(), "izinyiliEdit"), QStringLiteral("2023"));
    EXPECT_EQ(text(w.get(), "izingunEdit"), QStringLiteral("14"));
}

TEST_F(AnnualWindows, PrepareSaveUseAndDelete)
{
    ASSERT_EQ(w->personCount(), 2);
    pick(QStringLiteral("Mehmet"));
    click(w.get(), "kullanimButton");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoEntitlementForUsage));
    EXPECT_FALSE(u->isVisible());

    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    EXPECT_EQ(text(w.get(), "AdiEdit"), QStringLiteral("Ayşe"));
    EXPECT_EQ(text(w.get(), "sonizintarihiEdit"), QStringLiteral("15.03.2022"));
    EXPECT_EQ(text(w.get(), "izinyiliEdit"), QStringLiteral("2023"));
    EXPECT_EQ(text(w.get(), "izingunEdit"), QStringLiteral("14"));
    EXPECT_EQ(child<QDateEdit>(w.get(), "hakedisDate")->date(), QDate(2023, 3, 15));
    click(w.get(), "saklaBut");
    click(w.get(), "saklaBut");
    EXPECT_EQ(store->entitlementStore().count(), 1) << "a second save edits the same row";
    EXPECT_EQ(rows(w.get(), "DBGrid1"), 1);
    EXPECT_EQ(text(w.get(), "toplankalanizingunEdit"), QStringLiteral("14"));
    grab(*w, "yillikizinF");

    click(w.get(), "kullanimButton");
    ASSERT_TRUE(u->isVisible());
    EXPECT_EQ(rows(u.get(), "izinHakedisGrid"), 1);
    click(u.get(), "yeniBut");
    EXPECT_EQ(text(u.get(), "izinyiliEdit"), QStringLiteral("2023"));
    EXPECT_EQ(text(u.get(), "KullanilicakGunEdit"), QStringLiteral("14"));
    child<QDateEdit>(u.get(), "baslamaDate")->setDate(QDate(2023, 7, 3));
    child<QLineEdit>(u.get(), "KullanilicakGunEdit")->setText(QStringLiteral("10"));
    click(u.get(), "BitisBulBut");
    EXPECT_EQ(child<QDateEdit>(u.get(), "bitisDate")->date(), QDate(2023, 7, 13)) << "Sunday rest";
    EXPECT_EQ(child<QDateEdit>(u.get(), "donusisebaslamaDate")->date(), QDate(2023, 7, 14));
    EXPECT_EQ(text(u.get(), "toplamgunEdit"), QStringLiteral("11"));
    click(u.get(), "saklaBut");
    EXPECT_EQ(rows(u.get(), "izinkullanGrid"), 1);
    EXPECT_EQ(text(u.get(), "toplamizinkalanEdit"), QStringLiteral("4"));
    EXPECT_EQ(text(w.get(), "toplankalanizingunEdit"), QStringLiteral("4"));
    grab(*u, "yillikizinkullanimF");

    // A used entitlement cannot be deleted; once its usage is gone it can.
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "KaydiSilBut");
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgEntitlementUsed));
    prompts->queueAnswer(Answer::Yes);
    click(u.get(), "silBut");
    EXPECT_EQ(rows(u.get(), "izinkullanGrid"), 0);
    EXPECT_EQ(store->entitlements(w->currentPerson()->text(QStringLiteral("pkod")))[0].used(), 0);
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "KaydiSilBut");
    EXPECT_EQ(store->entitlementStore().count(), 0);
    EXPECT_EQ(text(w.get(), "izinyiliEdit"), QStringLiteral("2023")) << "a new entitlement is prepared";
}

// The usage grid's menu carries the window's three actions on a usage; its "Yazdır" prints as
// the button does (here: no usage listed yet, the same message).
TEST_F(AnnualWindows, UsageGridMenuPrintsAsTheButton)
{
    auto* grid = child<QTableView>(u.get(), "izinkullanGrid");
    ASSERT_TRUE(grid);
    QStringList items;
    QAction* print = nullptr;
    for (QAction* a : grid->actions()) {
        items << a->text();
        if (a->text() == QStringLiteral("Yazdır"))
            print = a;
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("İzni Sil"), QStringLiteral("Düzelt"), QStringLiteral("Yazdır")}));
    ASSERT_TRUE(print);
    print->trigger();
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoUsageToPrint));
}

TEST_F(AnnualWindows, BulkRunsOverTheList)
{
    prompts->queueAnswer(Answer::Yes);
    session().setPeriod(WorkingPeriod(2024, 6));
    // The window's brackets come from its source; the run writes every missing year up to 2024.
    click(w.get(), "JvXPButton2");
    const auto list = store->entitlementStore().count();
    EXPECT_EQ(list, 2 + 1) << "Ayşe 2023 and 2024, Mehmet 2024";
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "isyeribolumButton");
    prompts->queueAnswer(Answer::Yes);
    click(w.get(), "OtomatikIzinKullanimButton");
    EXPECT_EQ(store->usageStore().count(), 1) << "only Ayşe's 2023 entitlement lies before the current year";
    EXPECT_TRUE(prompts->allAnswersUsed());
}

// An entitlement's days, or the days of its service not worked, beyond what their boxes take (a
// year's leave, the days of one working year) are refused at "İzni Sakla" naming the box, never
// stored cut or wrapped round; the most a box takes is stored as typed.
TEST_F(AnnualWindows, AnEntitlementDayCountItsFieldCannotHoldIsRefusedNamingTheBox)
{
    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    ASSERT_EQ(text(w.get(), "izingunEdit"), QStringLiteral("14"));
    const auto typeInto = [this](const char* box, const QString& typed) {
        auto* e = child<QLineEdit>(w.get(), box);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, typed);
    };
    // earned days, illness, absence typed; the box named, the figure refused and the most it takes
    const std::tuple<const char*, const char*, const char*, const char*, const char*, int> cases[] = {
        {"40000", "", "", "İzin Günü", "40000", 365},
        {"99999999999", "", "", "İzin Günü", "99999999999", 365},
        {"366", "", "", "İzin Günü", "366", 365},
        {"14", "4294967299", "", "Hastalık", "4294967299", 366}, // wrapped round it would read 3
        {"14", "", "32768", "Devamsızlık", "32768", 366},
        {"14", "20000", "20000", "Hastalık", "20000", 366},
    };
    for (const auto& [days, illness, absence, caption, figure, most] : cases) {
        typeInto("izingunEdit", QString::fromLatin1(days));
        typeInto("eksikhastalikEdit", QString::fromLatin1(illness));
        typeInto("eksikdevamsizlikEdit", QString::fromLatin1(absence));
        prompts->clear();
        QTest::mouseClick(child<QPushButton>(w.get(), "saklaBut"), Qt::LeftButton);
        EXPECT_EQ(prompts->texts(),
                  QStringList{amountRuleMessage(QString::fromUtf8(caption), QString::fromLatin1(figure), countRule(most))})
            << days << " " << illness << " " << absence;
        EXPECT_EQ(store->entitlementStore().count(), 0) << days << " " << illness << " " << absence;
    }
    typeInto("izingunEdit", QStringLiteral("365"));
    typeInto("eksikhastalikEdit", QString());
    typeInto("eksikdevamsizlikEdit", QString());
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>(w.get(), "saklaBut"), Qt::LeftButton);
    ASSERT_EQ(store->entitlementStore().count(), 1) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(store->entitlements(w->currentPerson()->text(QStringLiteral("pkod")))[0].izin_suresi, 365);
}

// A usage's day count typed, or the days to use asked for, beyond what their boxes take (the days of
// one leave) is refused naming the box: nothing is found for it, and nothing is stored. The most a
// box takes is found at once.
TEST_F(AnnualWindows, AUsageDayCountItsFieldCannotHoldIsRefusedNamingTheBox)
{
    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    click(w.get(), "saklaBut");
    ASSERT_EQ(store->entitlementStore().count(), 1);
    click(w.get(), "kullanimButton");
    ASSERT_TRUE(u->isVisible());
    QTest::mouseClick(child<QPushButton>(u.get(), "yeniBut"), Qt::LeftButton);
    const auto typeInto = [this](const char* box, const QString& typed) {
        auto* e = child<QLineEdit>(u.get(), box);
        // What the box holds selected and taken away ("Kullanılacak Gün" takes no Ctrl+A).
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, typed);
    };
    const auto refusal = [](const char* caption, const char* figure) {
        return QStringList{amountRuleMessage(QString::fromUtf8(caption), QString::fromLatin1(figure), countRule(365))};
    };
    auto* last = child<QDateEdit>(u.get(), "bitisDate");
    for (const char* days : {"40000", "99999999999", "366"}) {
        const QDate lastBefore = last->date();
        typeInto("KullanilicakGunEdit", QString::fromLatin1(days));
        prompts->clear();
        ASSERT_EQ(text(u.get(), "KullanilicakGunEdit"), QString::fromLatin1(days));
        QTest::mouseClick(child<QPushButton>(u.get(), "BitisBulBut"), Qt::LeftButton);
        EXPECT_EQ(prompts->texts(), refusal("Kullanılacak Gün", days)) << days;
        EXPECT_EQ(last->date(), lastBefore) << days;
    }

    // The most a box takes is found: its last day a workday, the days adding up to the dates.
    const QDate first(1925, 1, 1);
    child<QDateEdit>(u.get(), "baslamaDate")->setDate(first);
    typeInto("KullanilicakGunEdit", QStringLiteral("365"));
    prompts->clear();
    QTest::mouseClick(child<QPushButton>(u.get(), "BitisBulBut"), Qt::LeftButton);
    EXPECT_TRUE(prompts->texts().filter(QStringLiteral("kabul edilemez")).isEmpty()) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(text(u.get(), "izingunEdit"), QStringLiteral("365"));
    EXPECT_EQ(text(u.get(), "toplamgunEdit"), QString::number(first.daysTo(last->date()) + 1));
    EXPECT_EQ(splitRange(*calendar, last->date(), last->date(), RestMode::One, RestDays{1, 7})->workdays, 1)
        << last->date().toString().toStdString();

    // Days that add up to the dates, one box beyond what it takes.
    last->setDate(first.addDays(40009));
    child<QDateEdit>(u.get(), "donusisebaslamaDate")->setDate(first.addDays(40010));
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"40000", "", "Hafta Tatili", "40000"}, {"365", "366", "Resmi Tatil", "366"}};
    for (const auto& [rest, official, caption, figure] : cases) {
        typeInto("izingunEdit", QStringLiteral("10"));
        typeInto("haftatatiliEdit", QString::fromLatin1(rest));
        typeInto("resmitatilEdit", QString::fromLatin1(official));
        typeInto("bayramtatiliEdit", QString());
        prompts->clear();
        QTest::mouseClick(child<QPushButton>(u.get(), "saklaBut"), Qt::LeftButton);
        EXPECT_EQ(prompts->texts(), refusal(caption, figure)) << rest;
        EXPECT_EQ(store->usageStore().count(), 0) << rest;
        EXPECT_EQ(store->entitlements(w->currentPerson()->text(QStringLiteral("pkod")))[0].used(), 0) << rest;
    }
}

// A date typed into a box of `win` as a clerk types it: a click into the box, Ctrl+A, the keys,
// then Tab on to the next box.
void typeDate(QWidget* win, QDateEdit* box, const QString& text)
{
    win->show();
    QApplication::setActiveWindow(win);
    QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// The usage window's rules on its dates refuse a date out of order as it is typed, naming the box
// and the rule, and never move a date typed to another day: a last day before the first, a
// return before the last day. A return on the last day is taken, and stored as typed.
TEST_F(AnnualWindows, UsageDatesOutOfOrderAreRefusedByNameNeverMoved)
{
    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    click(w.get(), "saklaBut");
    click(w.get(), "kullanimButton");
    ASSERT_TRUE(u->isVisible());
    click(u.get(), "yeniBut");
    auto* first = child<QDateEdit>(u.get(), "baslamaDate");
    auto* last = child<QDateEdit>(u.get(), "bitisDate");
    auto* back = child<QDateEdit>(u.get(), "donusisebaslamaDate");
    struct Case {
        const char* first;
        QDateEdit* box;
        const char* typed;
        const char* caption;
    };
    const Case cases[] = {{"05.02.2024", back, "12.02.2024", "İşe Başlama"},
                          {"17.12.2026", last, "15.03.2024", "İzin Bitiş Tarihi"},
                          {"17.12.2026", back, "15.03.2024", "İşe Başlama"}};
    for (const Case& c : cases) {
        typeDate(u.get(), first, QString::fromLatin1(c.first));
        typeDate(u.get(), last, first->date().addDays(11).toString(QStringLiteral("dd.MM.yyyy")));
        typeDate(u.get(), back, first->date().addDays(12).toString(QStringLiteral("dd.MM.yyyy")));
        const QDate held = c.box->date();
        prompts->clear();
        typeDate(u.get(), c.box, QString::fromLatin1(c.typed));
        const std::string at = std::string(c.caption) + " " + c.typed + " after " + c.first;
        EXPECT_EQ(c.box->date(), held) << at;
        EXPECT_EQ(c.box->findChild<QLineEdit*>()->text(), held.toString(QStringLiteral("dd.MM.yyyy"))) << at;
        ASSERT_EQ(prompts->texts().size(), 1) << at << ": " << prompts->texts().join(u'|').toStdString();
        const QString said = prompts->lastText();
        EXPECT_TRUE(said.contains(u'"' + QString::fromUtf8(c.caption) + u'"') && said.contains(QString::fromLatin1(c.typed)))
            << at << ": " << said.toStdString();
    }
    // The first case through to the file: a return on the last day is the day stored.
    typeDate(u.get(), first, QStringLiteral("05.02.2024"));
    typeDate(u.get(), last, QStringLiteral("16.02.2024"));
    typeDate(u.get(), back, QStringLiteral("12.02.2024"));
    typeDate(u.get(), back, QStringLiteral("16.02.2024"));
    click(u.get(), "gunbulBut");
    prompts->clear();
    click(u.get(), "saklaBut");
    const auto usages = store->usages(w->currentPerson()->text(QStringLiteral("pkod")), 2023);
    ASSERT_EQ(usages.size(), 1u) << prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(usages[0].izin_cikis_tarihi, QDate(2024, 2, 5));
    EXPECT_EQ(usages[0].izin_bitis_tarihi, QDate(2024, 2, 16));
    EXPECT_EQ(usages[0].izin_ise_baslama_tarihi, QDate(2024, 2, 16));
}

// A return the clerk did not give follows a last day typed past it; dates out of order that come
// about otherwise (a first day typed after the last) are refused by the save, naming the box.
TEST_F(AnnualWindows, AReturnNotGivenFollowsTheLastDayAndASaveRefusesDatesOutOfOrder)
{
    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    click(w.get(), "saklaBut");
    click(w.get(), "kullanimButton");
    ASSERT_TRUE(u->isVisible());
    click(u.get(), "yeniBut"); // the dates the window finds for the days left
    auto* last = child<QDateEdit>(u.get(), "bitisDate");
    auto* back = child<QDateEdit>(u.get(), "donusisebaslamaDate");
    const QDate after = back->date().addDays(3);
    typeDate(u.get(), last, after.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(back->date(), after.addDays(1));
    typeDate(u.get(), back, after.addDays(2).toString(QStringLiteral("dd.MM.yyyy")));
    typeDate(u.get(), last, after.addDays(5).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(back->date(), after.addDays(2)) << "a return the clerk gave stays his";
    UsageBoxes b;
    b.first = QDate(2024, 7, 1);
    b.last = QDate(2024, 7, 15);
    b.returnDay = QDate(2024, 7, 12);
    EXPECT_TRUE(b.datesRefusal().contains(QStringLiteral("\"İşe Başlama\""))) << b.datesRefusal().toStdString();
    b.returnDay = QDate(2024, 7, 15);
    EXPECT_TRUE(b.datesRefusal().isEmpty());
    b.first = QDate(2024, 7, 20);
    EXPECT_TRUE(b.datesRefusal().contains(QStringLiteral("\"İzin Bitiş Tarihi\""))) << b.datesRefusal().toStdString();
}

// A day picked from the calendar is the clerk's as a typed one: a last day before the first is
// refused naming the box, and the box keeps its day.
TEST_F(AnnualWindows, ALastDayPickedFromTheCalendarBeforeTheFirstIsRefusedByName)
{
    auto* first = child<QDateEdit>(u.get(), "baslamaDate");
    auto* last = child<QDateEdit>(u.get(), "bitisDate");
    first->setDate(QDate(2024, 7, 10));
    last->setDate(QDate(2024, 7, 15));
    u->show();
    QApplication::setActiveWindow(u.get());
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(last->width() - 8, last->height() / 2)); // its arrow
    QApplication::processEvents();
    auto* calendar = last->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    prompts->clear();
    QTest::keyClick(days, Qt::Key_PageUp); // a month back: 15.06.2024
    QTest::keyClick(days, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(last->date(), QDate(2024, 7, 15));
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("\"İzin Bitiş Tarihi\""))) << prompts->texts().join(u'|').toStdString();
}

// The entitlement date is computed and computed again by the save: its box takes no key, and a
// key typed into it says why; the save stores the computed date.
TEST_F(AnnualWindows, TheEntitlementDateIsComputedAndItsBoxSaysSo)
{
    pick(QStringLiteral("Ayşe"));
    click(w.get(), "hesaplaBut");
    auto* due = child<QDateEdit>(w.get(), "hakedisDate");
    EXPECT_EQ(due->date(), QDate(2023, 3, 15));
    prompts->clear();
    typeDate(w.get(), due, QStringLiteral("02.01.2025"));
    EXPECT_EQ(due->date(), QDate(2023, 3, 15));
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgEntitlementDateComputed)});
    click(w.get(), "saklaBut");
    const auto rows = store->entitlements(w->currentPerson()->text(QStringLiteral("pkod")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].izin_kazandigi_tarih, QDate(2023, 3, 15));
}

// Start-up wiring: the task-bar item prepares and shows the entitlements window.
TEST_F(AnnualWindows, TaskBarItemOpensTheWindow)
{
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    connections().open(Conn::Company, dir.filePath(QStringLiteral("F1.db")));
    connections().open(Conn::Genel, dir.filePath(QStringLiteral("Genel.db")));
    connections().open(Conn::Leave, dir.filePath(QStringLiteral("PTakipF1.db")));
    shell::WindowRegistry::add(9, QStringLiteral("ozlukraporF"),
                               [] { return new TozlukraporF(connections().db(Conn::Company)); });
    registerLeaveWindows();
    shell::WindowRegistry::createAll();
    EXPECT_EQ(shell::Hooks::run(shell::hook::AnnualLeave), 1);
    auto* annual = shell::WindowRegistry::get<TyillikizinF>(QStringLiteral("yillikizinF"));
    ASSERT_NE(annual, nullptr);
    EXPECT_TRUE(annual->isVisible());
    EXPECT_EQ(annual->personCount(), 2);
    EXPECT_NE(shell::WindowRegistry::get<TyillikizinkullanimF>(QStringLiteral("yillikizinkullanimF")), nullptr);
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    connections().closeAll();
}

} // namespace

VELMORA_HELD_WRITE_CHILD(AnnualLeaveOtherCopy)

// Another copy of the program saves a usage of five days of the same entitlement and changes
// its description, its write landing inside this window's "Sakla" of a usage of three days
// (the other process holds the leave file until this one waits for it): both usages count in
// the entitlement's used days and text, and the description stays the other copy's. A usage
// that with the other copy's would pass the days earned is refused; nothing is written.
TEST_F(AnnualWindows, AUsageSavedBesideAnotherCopysUsageCountsBothAndKeepsItsChanges)
{
    QApplication::setActiveWindow(w.get());
    pick(QStringLiteral("Ayşe"));
    QTest::mouseClick(child<QPushButton>(w.get(), "hesaplaBut"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w.get(), "saklaBut"), Qt::LeftButton);
    ASSERT_EQ(store->entitlementStore().count(), 1) << prompts->lastText().toStdString();
    const AnnualRow e = store->entitlements(w->currentPerson()->text(QStringLiteral("pkod")))[0];
    ASSERT_EQ(e.izin_suresi, 14);
    QTest::mouseClick(child<QPushButton>(w.get(), "kullanimButton"), Qt::LeftButton);
    ASSERT_TRUE(u->isVisible());
    QApplication::setActiveWindow(u.get());
    const auto typeUsage = [&](const QDate& first, const char* days) {
        QTest::mouseClick(child<QPushButton>(u.get(), "yeniBut"), Qt::LeftButton);
        child<QDateEdit>(u.get(), "baslamaDate")->setDate(first);
        auto* box = child<QLineEdit>(u.get(), "KullanilicakGunEdit");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(days));
        QTest::mouseClick(child<QPushButton>(u.get(), "BitisBulBut"), Qt::LeftButton);
    };
    const QString path = dir.filePath(QStringLiteral("PTakipF1.db"));
    const char* childTest = "AnnualLeaveOtherCopy.HeldWriteChild";
    const QString otherUsage =
        QStringLiteral("INSERT INTO %1 (yitakipid, perno, pkod, adi, soyadi, izin_yili, izin_suresi, izin_cikis_tarihi, "
                       "izin_bitis_tarihi, izin_isgunu) VALUES (%2, %3, '%4', 'Ayşe', 'Kaya', 2023, 14, '2023-09-04', "
                       "'2023-09-08', %5)")
            .arg(kUsageTable).arg(e.izid).arg(e.perno).arg(e.pkod);

    typeUsage(QDate(2023, 7, 3), "3");
    {
        test::HeldWrite other(childTest, path,
                              {otherUsage.arg(5),
                               QStringLiteral("UPDATE %1 SET izin_isgunu = 5, yenibostext1 = '04.09.2023-08.09.2023/5Gün', "
                                              "aciklama = 'İkinci kopya' WHERE izid = %2")
                                   .arg(kEntitlementTable).arg(e.izid)});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        QTest::mouseClick(child<QPushButton>(u.get(), "saklaBut"), Qt::LeftButton);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_GT(other.waits(), 0) << "the save met the other copy's write";
        EXPECT_TRUE(prompts->records().empty()) << prompts->lastText().toStdString();
    }
    AnnualRow now = *store->entitlement(e.izid);
    EXPECT_EQ(now.used(), 8);
    EXPECT_EQ(now.aciklama, QStringLiteral("İkinci kopya"));
    EXPECT_EQ(now.usageText(), QStringLiteral("04.09.2023-08.09.2023/5Gün + 03.07.2023-05.07.2023/3Gün"));
    EXPECT_EQ(store->usageStore().count(), 2);

    // Five more by the other copy, four more here: 17 of 14 days; refused.
    typeUsage(QDate(2023, 10, 2), "4");
    {
        test::HeldWrite other(childTest, path,
                              {otherUsage.arg(5), QStringLiteral("UPDATE %1 SET izin_isgunu = 13 WHERE izid = %2")
                                                      .arg(kEntitlementTable).arg(e.izid)});
        ASSERT_TRUE(other.holding()) << other.output().toStdString();
        prompts->clear();
        QTest::mouseClick(child<QPushButton>(u.get(), "saklaBut"), Qt::LeftButton);
        EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMoreThanEarned));
    }
    EXPECT_EQ(store->entitlement(e.izid)->used(), 13);
    EXPECT_EQ(store->usageStore().count(), 3);
}

// Another copy deleted a person this window still lists: an entitlement saved for him is
// refused naming him, and nothing is written into the leave file.
TEST_F(AnnualWindows, AnEntitlementForAPersonDeletedByAnotherCopyIsRefusedNamingHim)
{
    QApplication::setActiveWindow(w.get());
    pick(QStringLiteral("Ayşe"));
    const QString pkod = w->currentPerson()->text(QStringLiteral("pkod"));
    QTest::mouseClick(child<QPushButton>(w.get(), "hesaplaBut"), Qt::LeftButton);
    {
        test::HeldWrite other("AnnualLeaveOtherCopy.HeldWriteChild", dir.filePath(QStringLiteral("F1.db")),
                              {QStringLiteral("DELETE FROM pers WHERE pkod = '%1'").arg(pkod)}, true);
        ASSERT_TRUE(other.committed()) << other.output().toStdString();
    }
    prompts->clear();
    QTest::mouseClick(child<QPushButton>(w.get(), "saklaBut"), Qt::LeftButton);
    EXPECT_EQ(prompts->lastText(), personDeletedMeanwhileMessage(pkod + QStringLiteral(" Ayşe Kaya")));
    EXPECT_EQ(store->entitlementStore().count(), 0);
}
