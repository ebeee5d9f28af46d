#pragma once
// A company file holding the four-person January 2025 month that the payroll reports are
// checked against: a minimum-wage card, a gross card of 45,000, an agreed net of 30,000 and a
// retired person of 30,000, in two workplaces and three departments.
#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"
#include "payroll/payroll_run.h"
#include "payroll/sheet_wages.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/working_year.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// An empty company file of the tables a payroll month reads and writes, with the working year
// 2025's months, in `dir`.
inline std::unique_ptr<ScopedDatabase> payrollCompanyFile(const QTemporaryDir& dir)
{
    registerPersonnelTables();
    registerPersonnelDefinitionTables();
    shell::WorkingYear::registerTables();
    attendance::registerAttendanceTables();
    payroll::registerBordroTable();
    accounts::registerPaymentTables();
    accounts::registerAccountTables();
    auto file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
    shell::WorkingYear(file->db()).addMissingMonths(2025);
    return file;
}

struct FourPersonMonth {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;
    int nextPerno = 1;

    // Workplaces: P001, P002 "Merkez", P003, P004 "Şube". Departments: P001 "Üretim",
    // P002 "Yönetim", P003 and P004 "Satış".
    FourPersonMonth()
    {
        file = payrollCompanyFile(dir);
        db = file->db();
        const QString merkez = QStringLiteral("Merkez"), sube = QStringLiteral("Şube");
        addPerson(QStringLiteral("P001"), merkez, QStringLiteral("Üretim"),
                  {{QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")}, {QStringLiteral("aldigi_ucret_brut"), 20002.50}});
        addPerson(QStringLiteral("P002"), merkez, QStringLiteral("Yönetim"), {{QStringLiteral("aldigi_ucret_brut"), 45000.0}});
        addPerson(QStringLiteral("P003"), sube, QStringLiteral("Satış"),
                  {{QStringLiteral("ucret_bruttenmi"), QStringLiteral("H")},
                   {QStringLiteral("aldigi_ucret_net"), 30000.0},
                   {QStringLiteral("aldigi_ucret_brut"), 30000.0}});
        addPerson(QStringLiteral("P004"), sube, QStringLiteral("Satış"),
                  {{QStringLiteral("emekli"), QStringLiteral("E")},
                   {QStringLiteral("SSKbelgeturu"), QStringLiteral("02")},
                   {QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    }

    Row addPerson(const QString& pkod, const QString& workplace, const QString& department,
                  std::initializer_list<std::pair<QString, QVariant>> extra)
    {
        Row r{{QStringLiteral("pkod"), pkod},
              {QStringLiteral("perno"), nextPerno++},
              {QStringLiteral("adi"), QStringLiteral("Ad") + pkod},
              {QStringLiteral("soyadi"), QStringLiteral("Soyad")},
              {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
              {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
              {QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("H")},
              {QStringLiteral("emekli"), QStringLiteral("H")},
              {QStringLiteral("isyeri"), workplace},
              {QStringLiteral("calistigi_bolum"), department}};
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore(db, pers::table).insert(r);
        return r;
    }

    // A saved sheet row of a month of 2025 as the sheet's build writes it from the person's card
    // of now: `days` paid at `normal` (the daily wage `normal / days`), the wage marked built from
    // the card, with the card's figure and kind beside it and the kind it is paid in.
    attendance::SheetRow sheetRowOf(const QString& pkod, int days, double normal, int month = 1) const
    {
        attendance::SheetRow s;
        s.bordro_ay = WorkingPeriod(2025, month).text();
        s.personel_kodu = pkod;
        s.aciklama = pkod;
        s.toplam_gun = days;
        s.normal_gun = days;
        s.normal_ucret = normal;
        s.toplam_ucret = normal;
        s.gucret = R3(normal / std::max(days, 1));
        const Row c = RowStore(db, pers::table).first(Where(QStringLiteral("pkod"), pkod)).value_or(Row{});
        const payroll::CardWage card{c.text(pers::bruttenmi), c.number(pers::brut), c.number(pers::net),
                                     c.text(pers::gunluktenmi) == QLatin1String("E"),
                                     c.isEmpty(pers::gunluk) ? std::nullopt : std::optional<double>(c.number(pers::gunluk))};
        const auto params = PayrollParams::statutory(WorkingPeriod(2025, month));
        const payroll::CardRecord built = payroll::cardRecordOf(card, params ? params->asgariucret : 0);
        s.ucret_kaynagi = attendance::kWageFromCard;
        s.kart_ucreti = built.figure;
        s.kart_ucret_turu = built.kind;
        s.ucret_bruttenmi = payroll::wageKindOfCard(card) == payroll::WageKind::Net ? QStringLiteral("H") : QStringLiteral("E");
        return s;
    }

    // The run's setup for a month of 2025 on the shipped rates.
    payroll::RunSetup setup(int month = 1) const
    {
        payroll::RunSetup s;
        s.db = db;
        s.month = WorkingPeriod(2025, month);
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams {
            if (auto p = PayrollParams::statutory(m))
                return *p;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, m, {}};
        };
        return s;
    }

    // Computes the month, answering Yes to the run's question.
    payroll::RunOutcome run(payroll::RunSetup s)
    {
        prompts->queueAnswer(Answer::Yes);
        return payroll::PayrollRun(std::move(s)).yukle();
    }
    payroll::RunOutcome run(int month = 1) { return run(setup(month)); }
};

} // namespace velmora::test
