#pragma once
#include "common/paths.h"
#include "common/prompter.h"
#include "declarations/declaration.h"
#include "test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora::test {

// A declaration that passes every check: tax office, year and the three person groups filled.
inline declarations::Declaration cleanDeclaration()
{
    declarations::Declaration d;
    d.taxOfficeName = QStringLiteral("Kadıköy");
    d.taxOfficeProvince = QStringLiteral("İstanbul");
    d.taxOfficeCode = QStringLiteral("034252");
    d.month = QStringLiteral("Mart");
    d.year = QStringLiteral("2024");
    for (auto* g : {&d.vs, &d.bdvs, &d.bd}) {
        g->tc = QStringLiteral("10000000146");
        g->soyadi = QStringLiteral("Yılmaz");
        g->adi = QStringLiteral("Ali");
        g->telefon = QStringLiteral("2161234567");
    }
    return d;
}

// Each test with a scripted prompter and no work files left from another test.
class DeclarationTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(Paths::data(QStringLiteral("Muhtasar"))).removeRecursively(); }
    void TearDown() override { QDir(Paths::data(QStringLiteral("Muhtasar"))).removeRecursively(); }
    ScopedScriptedPrompter prompts;
};

} // namespace velmora::test
