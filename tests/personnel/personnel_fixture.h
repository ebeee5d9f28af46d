#pragma once
#include "common/database.h"
#include "common/prompter.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_saver.h"
#include "rates/payroll_params.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::test {

// A company file with the personnel tables in a temporary folder, the month January 2024
// with its statutory rates, and scripted message boxes.
struct PersonnelFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    ScopedScriptedPrompter prompts;
    std::optional<PayrollParams> params = PayrollParams::statutory(WorkingPeriod(2024, 1));

    void SetUp() override
    {
        registerPersonnelTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                OpenMode::CreateIfMissing);
        db = file->db();
    }
    // The month's rates as the fixture holds them; `params` reset means the month has none.
    PersonnelSaver::ParamsLoader loader()
    {
        return [this]() -> rates::MonthParams {
            if (params)
                return *params;
            return rates::RatesFailure{rates::RatesFailure::Kind::NoPeriod, WorkingPeriod(2024, 1), {}};
        };
    }
    PersonnelSaver saver() { return PersonnelSaver(db, loader()); }
    // A person that passes every rule, paid the 2024 minimum wage gross.
    // `number` above 0 sets the number and its code instead of the next free ones.
    PersonRow person(const QString& adi = QStringLiteral("Ali"), const QString& soyadi = QStringLiteral("Veli"),
                     int number = 0)
    {
        PersonRow row = saver().newRow();
        if (number > 0) {
            row.set(QStringLiteral("perno"), number);
            row.set(QStringLiteral("pkod"), PersonnelSaver::codeForNumber(number));
        }
        row.set(QStringLiteral("adi"), adi);
        row.set(QStringLiteral("soyadi"), soyadi);
        row.set(QStringLiteral("giris_tarihi"), QDate(2023, 5, 2));
        row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("E"));
        row.set(QStringLiteral("aldigi_ucret_brut"), 20002.50);
        row.set(QStringLiteral("SSKbelgeturu"), QStringLiteral("01"));
        row.set(QStringLiteral("SSKkanunno"), QStringLiteral("05510"));
        return row;
    }
    int stored(const PersonRow& row) // posts a new person, returns its pid
    {
        PersonRow r = row;
        EXPECT_TRUE(saver().post(r, true)) << prompts->lastText().toStdString();
        return r.pid();
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return scalar(db, sql, values).toInt();
    }
};

} // namespace velmora::test
