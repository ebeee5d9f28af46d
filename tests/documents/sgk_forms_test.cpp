/*
 * Checks the text that the form builders put into a FormGrid, and the payroll query that supplies
 * their months. The form tests build PayrollMonth values by hand, newest first, pass them with a
 * person and a date to a prepare function, and read single cells back by row and column. Months
 * are matched to rows by period, so a month without payroll keeps its row and leaves its value
 * cells blank. The last test replaces the handmade months with a small SQLite file.
 */
#include "documents/sgk_forms.h"
#include "personnel/children.h"
#include "personnel/person_row.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::documents;

namespace {

// Net pay is derived as 80% of the earnings, so 2000 gives 1600, the figure behind the expected
// net in the IAB test. The entry and exit flags are set directly here, whereas payrollMonthsOf
// works them out from the stored dates.
PayrollMonth formsMonth(const char* period, int days, double earnings = 1000, const char* reason = "", bool entry = false,
                        bool exit = false)
{
    PayrollMonth m;
    m.period = QString::fromLatin1(period);
    m.days = days;
    m.earnings = earnings;
    m.net = earnings * 0.8;
    m.reasonCode = QString::fromLatin1(reason);
    m.entry = entry;
    m.exit = exit;
    return m;
}

// The spouse has no surname of her own in this row, so "Ayşe Kaya" below has to be joined from
// es_adi and the person's soyadi. The person's gender "E" leads to "Kadın" for the spouse.
PersonRow formsPerson()
{
    return PersonRow(Row{{"pkod", "P1"}, {"adi", "Ali"}, {"soyadi", "Kaya"}, {"cinsiyeti", "E"}, {"es_adi", "Ayşe"},
                         {"cocuk2_adi", "12345678901"}, {"cikis_tarihi", QDate(2025, 2, 28)}});
}

TEST(SgkFormPeriods, JanuaryGoesBackToDecember)
{
    // The day within the month plays no part in the result, and the starting month counts as the
    // first of the twelve: 202501 at index 0, eleven steps back to 202402 at index 11.
    const QStringList p = twelvePeriods(QDate(2025, 1, 20));
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(p[0], QStringLiteral("202501"));
    EXPECT_EQ(p[1], QStringLiteral("202412"));
    EXPECT_EQ(p[11], QStringLiteral("202402"));
}

TEST(SgkFormHealth, FillsUntil120DaysAndSkipsMissingMonths)
{
    FormGrid g;
    // 202504 is left out on purpose. The other months give 30 days each, so 202506, 202505, 202503
    // and 202502 make 120, and the last two are more than the form needs.
    const std::vector<PayrollMonth> months{formsMonth("202506", 30), formsMonth("202505", 30), formsMonth("202503", 30),
                                           formsMonth("202502", 30), formsMonth("202501", 30), formsMonth("202412", 30)};
    prepareSpouse(g, formsPerson(), QDate(2025, 6, 10), months);
    EXPECT_EQ(g.rows(), 21);
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("Eşi"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("Kadın"));
    EXPECT_EQ(g.cell(8, 2), QStringLiteral("PRİM GÜN SAYISI"));
    EXPECT_EQ(g.cell(9, 1), QStringLiteral("202506"));
    EXPECT_EQ(g.cell(9, 2), QStringLiteral("30"));
    EXPECT_EQ(g.cell(10, 2), QStringLiteral("30"));
    // A comparison with QString() accepts a null as well as an empty text, so a cell never written
    // and a cell written blank both pass.
    EXPECT_EQ(g.cell(11, 2), QString()); // 202504: no payroll, not counted
    EXPECT_EQ(g.cell(12, 2), QStringLiteral("30"));
    EXPECT_EQ(g.cell(13, 2), QStringLiteral("30")); // 120 days reached here
    // 202501 and 202412 have payroll, yet their rows stay blank because the count stopped at 120
    // in row 13.
    EXPECT_EQ(g.cell(14, 2), QString());
    EXPECT_EQ(g.cell(15, 2), QString());
}

TEST(SgkFormHealth, ChildWithoutRow)
{
    FormGrid g;
    // Without a child row the relation falls back to "Kızı", and the missing first name leaves
    // just the joining space before the surname.
    prepareChild(g, formsPerson(), std::nullopt, QDate(2025, 6, 10), {});
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("Kızı"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral(" Kaya"));
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("Erkek"));
    ChildRow son;
    son.cocuk_adi = QStringLiteral("Can");
    son.cinsiyeti = QStringLiteral("E");
    son.dogumtarihi = QDate(2015, 4, 3);
    // The same grid is filled a second time, so the son's values must replace what the first call
    // left in these cells.
    prepareChild(g, formsPerson(), son, QDate(2025, 6, 10), {});
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("Oğlu"));
    EXPECT_EQ(g.cell(7, 2), QStringLiteral("03.04.2015"));
}

TEST(SgkFormVizite, EarningsInFiguresAndWords)
{
    FormGrid g;
    // The whole lira alone are written in words: 1234.56 appears as "1.234,56" in figures, but the
    // words stop at 1234. Row 15 belongs to a month without payroll, so its words cell stays blank
    // instead of spelling out zero.
    prepareVizite(g, QDate(2025, 3, 5), QDate(2025, 3, 10), QTime(14, 7), {formsMonth("202503", 30, 1234.56)});
    EXPECT_EQ(g.rows(), 26);
    EXPECT_EQ(g.columns(), 5);
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("05.03.2025"));
    EXPECT_EQ(g.cell(2, 2), QStringLiteral("14:07"));
    EXPECT_EQ(g.cell(14, 1), QStringLiteral("202503"));
    EXPECT_EQ(g.cell(14, 3), QStringLiteral("1.234,56"));
    EXPECT_EQ(g.cell(14, 4), QStringLiteral("BinİkiYüzOtuzDörtTL"));
    EXPECT_EQ(g.cell(15, 4), QString());
}

TEST(SgkFormIab, ThreeYearsReasonsAndLastNet)
{
    std::vector<PayrollMonth> months;
    // The leaving month carries both the exit flag and a reason code on 20 days, so its cell has
    // to join two reasons, the exit first.
    months.push_back(formsMonth("202502", 20, 2000, "01", false, true));
    months.push_back(formsMonth("202501", 30, 3000, "01"));
    // Eight months from 202412 down to 202405 at 10 days each. With 20 and 30 from the two newest
    // they give the expected 130 days. The temporary behind constData() lives until the end of the
    // whole statement, long enough for formsMonth to copy the text.
    for (int m = 12; m >= 5; --m)
        months.push_back(formsMonth(QStringLiteral("2024%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1().constData(), 10, 500, "02", m == 5));
    ASSERT_EQ(months.size(), 10u);
    FormGrid g;
    prepareIab(g, formsPerson(), QStringLiteral("03- İstifa"), QDate(2025, 2, 28), months);
    EXPECT_EQ(g.cell(9, 2), QStringLiteral("130 gün"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("28.02.2025"));
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("03- İstifa"));
    EXPECT_EQ(g.cell(13, 2), QStringLiteral("2.400,00 TL")); // 1600 / 20 × 30
    EXPECT_EQ(g.cell(15, 1), QStringLiteral("202502"));
    EXPECT_EQ(g.cell(15, 3), QStringLiteral("2.000,00 TL"));
    EXPECT_EQ(g.cell(15, 4), QStringLiteral("13.İşten çıkış, 1.Hastalık"));
    EXPECT_EQ(g.cell(16, 4), QString()); // 30 days: no reason despite its code
    // Code "02" on a 10-day month is printed, unlike "01" on the full month above it: a reason
    // shows only where days are missing.
    EXPECT_EQ(g.cell(17, 4), QStringLiteral("2.Ücretsiz İzin"));
}

TEST(SgkFormIab, NoPayrollRows)
{
    FormGrid g;
    // With no months the totals still get a text: zero days are written as "0 gün", while the
    // money format puts no digit before the comma. The period column does not depend on payroll,
    // so row 26, the twelfth from row 15, still reads 202403.
    prepareIab(g, formsPerson(), QString(), QDate(2025, 2, 28), {});
    EXPECT_EQ(g.cell(9, 2), QStringLiteral("0 gün"));
    EXPECT_EQ(g.cell(13, 2), QStringLiteral(",00 TL"));
    EXPECT_EQ(g.cell(26, 1), QStringLiteral("202403"));
}

TEST(SgkFormIab, Marks)
{
    PersonRow p = formsPerson();
    // Degree 2 has to give the 60% text and a mark in Memo32 alone of the three neighbouring
    // boxes; Memo31 and Memo33 are read back empty.
    p.set("sakatlik_derecesi", 2);
    const MemoWrites w = iabMarks(p);
    EXPECT_EQ(writtenText(w, "Memo21"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(w, "Memo26"), QStringLiteral("Sakatlık derecesi % 60"));
    EXPECT_EQ(writtenText(w, "Memo32"), QStringLiteral("X"));
    EXPECT_EQ(writtenText(w, "Memo31"), QString());
    EXPECT_EQ(writtenText(w, "Memo33"), QString());
}

TEST(SgkFormPayroll, EveryYearNewestFirstWithBoundCode)
{
    // Declared outside the block so that the directory is removed only after the database file in
    // it has been closed.
    QTemporaryDir dir;
    {
        // The block ends the life of the connection handle and the query before removeDatabase
        // runs; Qt warns that a connection is still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sgkforms"));
        db.setDatabaseName(dir.filePath(QStringLiteral("c.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE bordro (personel_kodu TEXT, bordro_ay TEXT, ssk_gun INTEGER, "
                                          "ssk_matrahi REAL, net_ucret REAL, eksikgunnedeni TEXT, giris_tarihi DATE, "
                                          "cikis_tarihi DATE)")));
        // P1 has rows in two different years, inserted oldest first, so the expected order must
        // come from the query. The last row's code is itself a piece of SQL, stored as plain text.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO bordro VALUES ('P1','202312',30,100,80,'',NULL,NULL),"
                                          "('P1','202501',25,200,160,'01','2025-01-07',NULL),"
                                          "('P2','202502',30,300,240,'',NULL,NULL),"
                                          "('P1'' OR ''1''=''1','202503',30,1,1,'',NULL,NULL)")));
        const auto rows = payrollMonthsOf(db, QStringLiteral("P1"));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].period, QStringLiteral("202501"));
        EXPECT_EQ(rows[0].days, 25);
        // The entry date of 7 January lies in this row's own month and sets the flag; the NULL
        // exit date leaves the other one false.
        EXPECT_TRUE(rows[0].entry);
        EXPECT_FALSE(rows[0].exit);
        EXPECT_EQ(rows[1].period, QStringLiteral("202312"));
        // A bound value matches only the row whose code is literally this text. Joined into the
        // statement, it would turn into a condition true for all four rows.
        EXPECT_EQ(payrollMonthsOf(db, QStringLiteral("P1' OR '1'='1")).size(), 1u);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sgkforms"));
}

} // namespace
