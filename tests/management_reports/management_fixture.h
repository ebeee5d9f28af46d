/*
 * Gives a test two fresh database files, one for the company and one for the rates, and helpers
 * that insert a card, a payroll row or an account movement. SetUp registers the tables, creates
 * both files and fills the rates. A derived fixture has to call it before its own inserts, since
 * the helpers write through the handle it sets. The helpers fill a row with workable defaults, so
 * a test names just the values it cares about.
 */
#pragma once
// A company file with personnel cards, payroll rows and account movements, and a rates file
// with the shipped periods, for the reporting window and the payroll history.
#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

class ManagementFixture : public ::testing::Test {
protected:
    // Declared before the two databases because members are destroyed in reverse order: the
    // database objects go first, and the folder with their files is removed after them.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file, vergi;
    // Handles taken from the objects above in SetUp. Standing after them, they are released before
    // those objects are destroyed.
    QSqlDatabase db, ratesDb;
    ScopedScriptedPrompter prompts;
    // Goes up by one with each card, so two cards made by `person` in one test differ in `perno`.
    int nextPerno = 1;

    void SetUp() override
    {
        // Registration comes before either file is opened, as both files are new and nothing here
        // creates a table by hand.
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        payroll::registerBordroTable();
        accounts::registerAccountTables();
        rates::registerRatesTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        db = file->db();
        vergi = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("Vergi.db")), DbKind::Vergi, OpenMode::CreateIfMissing);
        ratesDb = vergi->db();
        rates::fillNewRatesTable(ratesDb);
    }

    // A card: `giris_tarihi` and the wage given, workplace "Merkez" and department "Üretim"
    // unless the extra values say otherwise.
    void person(const QString& pkod, const QDate& entry, double brut, std::initializer_list<std::pair<QString, QVariant>> extra = {})
    {
        Row r{{QStringLiteral("pkod"), pkod},
              {QStringLiteral("perno"), nextPerno++},
              {QStringLiteral("adi"), QStringLiteral("Ad") + pkod},
              {QStringLiteral("soyadi"), QStringLiteral("Soyad") + pkod},
              {QStringLiteral("giris_tarihi"), entry},
              {QStringLiteral("aldigi_ucret_brut"), brut},
              {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
              {QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")}};
        // Set after the defaults so that a given value wins: with `isyeri` = "Şube" the card no
        // longer belongs to "Merkez".
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore(db, pers::table).insert(r);
    }

    // A payroll row of a month ("202501") for a card.
    void payrollRow(const QString& pkod, const QString& month, std::initializer_list<std::pair<QString, QVariant>> values = {})
    {
        // The year is cut from the month text, "202501" giving 2025, so `month` has to begin with
        // a four-digit year; text that is no number would store 0.
        Row r{{QStringLiteral("bordroyil"), month.left(4).toInt()},
              {QStringLiteral("bordro_ay"), month},
              {QStringLiteral("personel_kodu"), pkod},
              {QStringLiteral("personel_adi"), QStringLiteral("Ad") + pkod},
              {QStringLiteral("personel_soyadi"), QStringLiteral("Soyad") + pkod},
              {QStringLiteral("calis_bolum"), QStringLiteral("Üretim")},
              {QStringLiteral("isyeri"), QStringLiteral("Merkez")}};
        for (const auto& [k, v] : values)
            r.set(k, v);
        RowStore(db, QStringLiteral("bordro")).insert(r);
    }

    // A movement of the personnel accounts.
    void movement(const QString& pkod, const QDateTime& when, double borc, double alacak,
                  const QString& workplace = QStringLiteral("Merkez"), const QString& department = QStringLiteral("Üretim"))
    {
        // The name goes into a single field here, "AdP1 SoyadP1", where cards and payroll rows
        // have two. The time of day is kept, so a test can place a movement at the very edge of a
        // date range.
        Row r{{QStringLiteral("personel_kodu"), pkod},
              {QStringLiteral("personel_adi_soyadi"), QStringLiteral("Ad") + pkod + QStringLiteral(" Soyad") + pkod},
              {QStringLiteral("isyeri"), workplace},
              {QStringLiteral("bolumu"), department},
              {QStringLiteral("islem_tarihi"), when},
              {QStringLiteral("borc"), borc},
              {QStringLiteral("alacak"), alacak}};
        RowStore(db, accounts::perscariTable()).insert(r);
    }
};

} // namespace velmora::test
