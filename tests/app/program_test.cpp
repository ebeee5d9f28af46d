// The program as start-up assembles it: every subsystem registered, every window made.
#include "app/program.h"
#include "common/connections.h"
#include "common/paths.h"
#include "payroll/bordro_window_parts.h"
#include "reporting/report.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Assembles the whole program on a temporary data root, makes every registered window, and checks
// the result through the live widget tree and models. Both tests follow one order: the data root
// is set in the environment, its folders are made, the program is assembled, the windows are
// created, and only then is anything looked up. The second test also drives the shared relabel
// service, whose names must reach both an existing grid and a report template.
TEST(Program, EveryWindowIsMadeAndThePayrollWindowHasEveryPart)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    // Qt WebEngine reads this variable when it starts, so it is set before any window is made.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(Paths::ensureDataFolders());
    assembleProgram();
    shell::WindowRegistry::createAll();
    const QStringList made = shell::WindowRegistry::created();
    for (const char* name : {"frmMain", "BordroFor", "aylikpunajF", "saatPuantajF", "puantajexcelalF", "Rapor", "bordroraporF"})
        EXPECT_TRUE(made.contains(QString::fromLatin1(name))) << name;
    // A set drops repeats, so a name listed twice leaves it smaller: eight entries with one
    // repeated give 8 against 7.
    EXPECT_EQ(made.size(), QSet<QString>(made.cbegin(), made.cend()).size()) << "each window once";

    QWidget* payroll = shell::WindowRegistry::find(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    auto* tabs = payroll->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(tabs);
    // Page indexes count from zero, so this is the second tab, searched for yazayar_0 to
    // yazayar_34.
    for (int item = 0; item < 35; ++item)
        EXPECT_TRUE(tabs->widget(1)->findChild<QRadioButton*>(QStringLiteral("yazayar_%1").arg(item))->isEnabled()) << item;
    for (int item = 0; item < 13; ++item)
        EXPECT_TRUE(tabs->widget(4)->findChild<QRadioButton*>(QStringLiteral("yazayar2_%1").arg(item))->isEnabled()) << item;
    EXPECT_TRUE(tabs->widget(2)->findChild<QWidget*>(QStringLiteral("ComboBox1")));
    EXPECT_FALSE(tabs->widget(2)->findChild<QWidget*>(QStringLiteral("sgkBildirgeBox"))) << "the tab's own combos, no stand-in";
    EXPECT_TRUE(tabs->widget(3)->findChild<QWidget*>(QStringLiteral("digerfirmaEdit")));

    takeProgramApart();
}

// The allowance names of the working settings reach the payroll grid's column titles and the
// payroll print templates of the assembled program.
TEST(Program, RelabelledNamesReachThePayrollGridAndItsTemplates)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(Paths::ensureDataFolders());
    // The service is one shared instance, so names left by an earlier test are cleared before the
    // program is assembled.
    shell::RelabelService::resetForTests();
    assembleProgram();
    shell::WindowRegistry::createAll();
    QWidget* payroll = shell::WindowRegistry::find(QStringLiteral("BordroFor"));
    ASSERT_TRUE(payroll);
    auto* grid = payroll->findChild<QTableView*>(QStringLiteral("hizligir"));
    ASSERT_TRUE(grid);
    const auto titleOf = [grid](const char* field) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal, Qt::EditRole).toString() == QLatin1String(field))
                return grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return QStringLiteral("<none>");
    };
    shell::RelabelService::instance().BaslikAyarla();
    EXPECT_EQ(titleOf("aile_yardimi"), QStringLiteral("A.H.Z"));
    EXPECT_EQ(titleOf("yakacak_parasi"), QStringLiteral("B.S.Y.Z"));
    auto slip = reporting::Report::open(QStringLiteral("TBordroFor"), QStringLiteral("pusulaReport"));
    ASSERT_TRUE(slip);
    // Stays empty when no band holds an S63, so a missing object fails the check below too.
    QString caption;
    for (const auto& band : slip->reportTemplate().bands)
        for (const auto& o : band.objects)
            if (o.name == QLatin1String("S63"))
                caption = o.text.source();
    EXPECT_EQ(caption, QStringLiteral("A.H.Z"));
    // The same grid is read again without being remade, so the restored name has to reach a live
    // model.
    shell::RelabelService::instance().BaslikGeriAyarla();
    EXPECT_EQ(titleOf("aile_yardimi"), QStringLiteral("Aile Yardımı"));

    takeProgramApart();
    // Captions set on the report class are not tied to one report, so they are emptied here for
    // later tests.
    reporting::Report::setTemplateCaptions({});
    shell::RelabelService::resetForTests();
}

} // namespace
} // namespace velmora::test
