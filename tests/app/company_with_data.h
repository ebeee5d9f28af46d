#pragma once
// The company a clerk works in, for the walks over the assembled program: after the login to its
// working year (January 2024), persons paid gross, net and by the hour, one of them gone with a
// severance case, a leave, the hourly and the monthly sheet of the month, its payroll computed and
// its declaration saved. Each is made through the program's own classes or windows.
#include "attendance/TaylikpunajF.h"
#include "common/connections.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "declarations/declaration.h"
#include "declarations/work_files.h"
#include "leave/leave_register.h"
#include "payroll/payroll_run.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace velmora::test {

// Fills the company logged into (its working month January of `year`, the year logged into);
// answers Yes to every question the saves and the run ask. Fails the test when a part cannot be made.
inline void fillCompanyWithData(ScriptedPrompter& prompts, int year = 2024)
{
    const WorkingPeriod month(year, 1);
    session().setPeriod(month);
    QSqlDatabase db = connections().db(Conn::Company);
    const auto person = [&db](int perno, const char* adi, std::initializer_list<std::pair<const char*, QVariant>> values) {
        Row r{{QStringLiteral("pkod"), QStringLiteral("P%1").arg(perno, 3, 10, QLatin1Char('0'))},
              {QStringLiteral("perno"), perno},
              {QStringLiteral("adi"), QString::fromUtf8(adi)},
              {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
              {QStringLiteral("tckimlik"), QStringLiteral("1000000014%1").arg(perno % 10)},
              {QStringLiteral("giris_tarihi"), QDate(2015, 3, 2)},
              {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")},
              {QStringLiteral("emekli"), QStringLiteral("H")},
              {QStringLiteral("izinlioldugugun"), QStringLiteral("Pazar")},
              {QStringLiteral("SSKbelgeturu"), QStringLiteral("01")},
              {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
              {QStringLiteral("mesai_katsay_plan"), 1.5},
              {QStringLiteral("mesai_katsay_pazar"), 2.0},
              {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
              {QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")}};
        for (const auto& [k, v] : values)
            r.set(QString::fromLatin1(k), v);
        RowStore(db, pers::table).insert(r);
    };
    person(1, "Ali", {{"ucret_bruttenmi", QStringLiteral("E")}, {"aldigi_ucret_brut", 45000.0}, {"yemek_yardimi", QStringLiteral("E")},
                      {"yemek_yardimi_tutar", 150.0}, {"aldigi_ikramiye_say", 2}});
    person(2, "Ayşe", {{"ucret_bruttenmi", QStringLiteral("H")}, {"aldigi_ucret_net", 30000.0}, {"aldigi_ucret_brut", 30000.0},
                       {"diger", QStringLiteral("E")}, {"bes_oran", 3.0}});
    person(3, "Can", {{"ucret_bruttenmi", QStringLiteral("E")}, {"aldigi_ucret_brut", 27000.0}, {"bostutar1", 120.0}});
    // Gone at the end of January, after nine years: a severance case.
    person(4, "Deniz", {{"ucret_bruttenmi", QStringLiteral("E")}, {"aldigi_ucret_brut", 38000.0},
                        {"cikis_tarihi", QDate(year, 1, 31)}, {"istencikisnedeni", QStringLiteral("04")}});

    // A leave of Ali's inside the month.
    leave::LeaveEntry leave;
    leave.perno = 1;
    leave.processed = QDate(year, 1, 5);
    leave.first = QDate(year, 1, 8);
    leave.last = QDate(year, 1, 10);
    leave.returnDay = QDate(year, 1, 11);
    leave.workdays = 3;
    leave.reason = QStringLiteral("Yıllık İzin");
    leave.payrollMonth = QStringLiteral("Ocak");
    prompts.clear();
    for (int k = 0; k < 4; ++k)
        prompts.queueAnswer(Answer::Yes);
    ASSERT_GT(leave::LeaveRegister(connections().db(Conn::Leave)).save(leave, RowStore(db, pers::table).first(Where(QStringLiteral("perno"), 1))), 0)
        << prompts.lastText().toStdString();

    // Can's hourly sheet: 7,30 on the weekdays.
    {
        timekeeping::HourlyStore store(db);
        const timekeeping::HourlyHours hours{31, 7.5, 225};
        timekeeping::HourlySheet sheet(month);
        sheet.build(store.persons(month, {}, {}, hours));
        const int row = sheet.personRow(QStringLiteral("P003"));
        ASSERT_GE(row, 0);
        for (int d = 1; d <= 31; ++d)
            if (QDate(year, 1, d).dayOfWeek() < 6)
                sheet.setText(row, sheet.dayColumn(d), QStringLiteral("7,30"));
        sheet.recalcAll();
        store.save(sheet.rowsToSave(hours.monthDays, hours.dailyHours));
    }

    // The monthly sheet of the month, made and saved in its window.
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    auto* sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_TRUE(sheet);
    prompts.clear();
    for (int k = 0; k < 6; ++k)
        prompts.queueAnswer(Answer::Yes);
    sheet->findChild<QPushButton*>(QStringLiteral("sakla"))->click();
    sheet->hide();

    // The month's payroll.
    payroll::RunSetup run;
    run.db = db;
    run.month = month;
    run.params = [](const WorkingPeriod& m) -> rates::MonthParams {
        if (auto p = PayrollParams::statutory(m))
            return *p;
        return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
    };
    prompts.clear();
    for (int k = 0; k < 6; ++k)
        prompts.queueAnswer(Answer::Yes);
    const payroll::RunOutcome out = payroll::PayrollRun(std::move(run)).yukle();
    ASSERT_EQ(out.status, payroll::RunOutcome::Status::Done) << out.message.toStdString();

    // The month's withholding declaration, saved.
    declarations::Declaration d;
    d.taxOfficeName = QStringLiteral("Kadıköy");
    d.taxOfficeProvince = QStringLiteral("İstanbul");
    d.taxOfficeCode = QStringLiteral("034252");
    d.month = QStringLiteral("Ocak");
    d.year = QString::number(year);
    for (auto* g : {&d.vs, &d.bdvs, &d.bd}) {
        g->tc = QStringLiteral("10000000146");
        g->soyadi = QStringLiteral("Yılmaz");
        g->adi = QStringLiteral("Ali");
        g->telefon = QStringLiteral("2161234567");
    }
    prompts.clear();
    for (int k = 0; k < 4; ++k)
        prompts.queueAnswer(Answer::Yes);
    ASSERT_TRUE(declarations::WorkFiles(session().company().code, month.text()).save(d).isEmpty());
    prompts.clear();
}

} // namespace velmora::test
