/*
 * Holds the two forms of a report restriction against each other: passes() judges one record in
 * memory, and sql() yields a condition with bound values for the pers table. Each case states
 * which of three people are accepted, and both forms must give that answer. A change to the rule
 * in one form therefore has to be made in the other too.
 */
#include "common/database.h"
#include "management_fixture.h"
#include "management_reports/rapor_restriction.h"
#include "test_support.h"

#include <QSqlQuery>

using namespace velmora;
using namespace velmora::management;

namespace {

// The three records every case looks at: a worker of Merkez/Üretim, one of Şube/Satış, and a
// leaver of Merkez/Üretim.
struct RestrictCase : test::NamedCase {
    // Asks for leavers to be dropped, but a ticked box with an empty text overrides it, as the
    // cases below show.
    bool leaversOff;
    bool wChecked;
    const char* workplace;
    bool dChecked;
    const char* department;
    bool merkez, sube, leaver; // accepted
};

RaporRestriction restrictionOf(const RestrictCase& c)
{
    return RaporRestriction{c.leaversOff, c.wChecked, QString::fromUtf8(c.workplace), c.dChecked, QString::fromUtf8(c.department)};
}

class RestrictionTable : public test::ManagementFixture, public ::testing::WithParamInterface<RestrictCase> {};

TEST_P(RestrictionTable, RecordTestAndBoundConditionAgree)
{
    const RestrictCase& c = GetParam();
    const RaporRestriction r = restrictionOf(c);
    EXPECT_EQ(r.passes(QStringLiteral("Merkez"), QStringLiteral("Üretim"), false), c.merkez) << c.name;
    EXPECT_EQ(r.passes(QStringLiteral("Şube"), QStringLiteral("Satış"), false), c.sube) << c.name;
    EXPECT_EQ(r.passes(QStringLiteral("Merkez"), QStringLiteral("Üretim"), true), c.leaver) << c.name;

    // M and L take workplace and department from the fixture's defaults, which have to be Merkez
    // and Üretim for the cases to hold. Only L has a leaving date, and that alone makes it a
    // leaver.
    person(QStringLiteral("M"), QDate(2020, 1, 1), 1);
    person(QStringLiteral("S"), QDate(2020, 1, 1), 1, {{QStringLiteral("isyeri"), QStringLiteral("Şube")}, {QStringLiteral("calistigi_bolum"), QStringLiteral("Satış")}});
    person(QStringLiteral("L"), QDate(2020, 1, 1), 1, {{QStringLiteral("cikis_tarihi"), QDate(2024, 1, 31)}});
    QVariantList values;
    // sql() fills values along with the text, so it must run before the query that binds them.
    const QString cond = r.sql(values);
    // An empty condition means no restriction; WHERE must then be left out or the statement would
    // not parse.
    QSqlQuery q = exec(db, QStringLiteral("SELECT pkod FROM pers") + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) +
                               QStringLiteral(" ORDER BY pkod"),
                       values);
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    // Built in the order L, M, S to match ORDER BY pkod, as the lists are compared element by
    // element.
    QStringList want;
    if (c.leaver)
        want << QStringLiteral("L");
    if (c.merkez)
        want << QStringLiteral("M");
    if (c.sube)
        want << QStringLiteral("S");
    EXPECT_EQ(got, want) << c.name;
}

// A text counts only while its box is ticked, and ticked workplace and department must both match,
// letter case included. A ticked box with an empty text lifts the whole restriction: with leavers
// off, workplace "Şube" and an empty ticked department, all three people pass, even the leaver and
// those of Merkez.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestrictionTable,
    ::testing::Values(
        RestrictCase{{"leavers_off_nothing_set"}, true, false, "", false, "", true, true, false},
        RestrictCase{{"leavers_off_workplace"}, true, true, "Merkez", false, "", true, false, false},
        RestrictCase{{"leavers_off_department"}, true, false, "", true, "Satış", false, true, false},
        RestrictCase{{"leavers_off_both"}, true, true, "Merkez", true, "Üretim", true, false, false},
        RestrictCase{{"all_nothing_set"}, false, false, "", false, "", true, true, true},
        RestrictCase{{"all_workplace"}, false, true, "Merkez", false, "", true, false, true},
        RestrictCase{{"all_department"}, false, false, "", true, "Satış", false, true, false},
        RestrictCase{{"all_both"}, false, true, "Merkez", true, "Üretim", true, false, true},
        RestrictCase{{"checked_box_empty_combo_accepts_leavers"}, true, true, "", false, "", true, true, true},
        RestrictCase{{"empty_department_beside_a_set_workplace"}, true, true, "Şube", true, "", true, true, true},
        RestrictCase{{"text_typed_but_box_off"}, true, false, "Şube", false, "Satış", true, true, false},
        RestrictCase{{"letter_case_counts"}, false, true, "merkez", false, "", false, false, false}),
    test::CaseName{});

} // namespace
