// The dates a window proposes come from the working month, not from the day the program runs:
// a January month end done in December prints January on its payslips.
#include "common/prompter.h"
#include "common/session.h"
#include "reporting/report.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QDateTimeEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct DateDefault {
    const char* window;
    const char* box;
    QDate january;  // after the login into January 2025
    QDate february; // after the month changed to February 2025
};

TEST(WorkingMonthDates, DatesStartInTheWorkingMonthAndFollowItsChange)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    shell::CompanyFiles::create(u"A"_qs, 2025);
    shell::WindowRegistry::createAll();
    ASSERT_TRUE(logIntoCompany(*prompts, u"A"_qs, 2025));
    const QDate today = QDate::currentDate();
    ASSERT_NE(WorkingPeriod::fromDate(today), WorkingPeriod(2025, 1)) << "the test needs a day outside January 2025";
    const DateDefault defaults[] = {
        {"BordroFor", "DateTimePicker1", QDate(2025, 1, 31), QDate(2025, 2, 28)}, // "Rapor Tarihi" of the payslips
        {"BordroFor", "DateTimePicker2", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"avansF", "DateTimePicker1", QDate(2025, 1, 31), QDate(2025, 2, 28)}, // "Avans Tarihi"
        {"izinucretF", "DateTimePicker1", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"bireyselF", "DateTimePicker1", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"perscariF", "ilktarihDate", QDate(2025, 1, 1), QDate(2025, 1, 1)},
        {"perscariF", "gununtarihiDate", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"caritumuF", "ilktarihDate", QDate(2025, 1, 1), QDate(2025, 1, 1)},
        {"caritumuF", "gununtarihiDate", QDate(2025, 1, 31), QDate(2025, 2, 28)},
    };
    const auto box = [](const DateDefault& d) -> QDateTimeEdit* {
        QWidget* w = shell::WindowRegistry::find(QString::fromLatin1(d.window));
        return w ? w->findChild<QDateTimeEdit*>(QString::fromLatin1(d.box)) : nullptr;
    };
    for (const DateDefault& d : defaults) {
        QDateTimeEdit* b = box(d);
        ASSERT_NE(b, nullptr) << d.window << "." << d.box;
        EXPECT_EQ(b->date(), d.january) << d.window << "." << d.box << " " << b->date().toString().toStdString();
    }
    session().setPeriod(WorkingPeriod(2025, 2));
    for (const DateDefault& d : defaults)
        EXPECT_EQ(box(d)->date(), d.february) << d.window << "." << d.box << " " << box(d)->date().toString().toStdString();
    takeProgramApart();
    reporting::Report::setTemplateCaptions({});
}

} // namespace
} // namespace velmora::test
