/*
 * Pins down the Turkish rules for changing case, searching and ordering text. Tables of cases
 * drive the case mapping, trContains and turkishCompare, while loops over whole sets check
 * properties that single examples cannot show: alphabet order, agreement between the QString and
 * UTF-8 comparisons, and a total, transitive order. TurkishLess is checked by sorting a list of
 * names.
 */
#include "common/turkish_text.h"

#include "test_support.h"

#include <QStringList>
#include <algorithm>

using namespace velmora;

struct CaseMapCase : velmora::test::NamedCase { const char* in; const char* lower; const char* upper; };
class TurkishCase : public ::testing::TestWithParam<CaseMapCase> {};

TEST_P(TurkishCase, MapsByTheTurkishRule)
{
    const auto& c = GetParam();
    // Both mappings also trim the ends, so the expected texts have no outer blanks even where the
    // input has them.
    EXPECT_EQ(TrLowerCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.lower)) << c.name;
    EXPECT_EQ(TrUpperCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.upper)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TurkishCase, ::testing::Values(
    CaseMapCase{"dotless I trimmed", " IŞIK ", "ışık", "IŞIK"},
    CaseMapCase{"dotted i of istanbul", "istanbul", "istanbul", "İSTANBUL"},
    CaseMapCase{"dotted capital I", "İZMİR", "izmir", "İZMİR"},
    CaseMapCase{"all Turkish letters", "çğıöşüÇĞİÖŞÜ", "çğıöşüçğiöşü", "ÇĞIÖŞÜÇĞİÖŞÜ"},
    CaseMapCase{"plain ASCII", "Ali Can 12", "ali can 12", "ALİ CAN 12"},
    CaseMapCase{"tabs and newlines trimmed", "\t\r\nAyşe\n", "ayşe", "AYŞE"},
    CaseMapCase{"inner blanks kept", "A  B", "a  b", "A  B"},
    CaseMapCase{"other letters unchanged", "Éa ÄÖ", "Éa Äö", "ÉA ÄÖ"},
    CaseMapCase{"circumflex unchanged", "Kâğıt", "kâğıt", "KâĞIT"},
    CaseMapCase{"empty", "", "", ""},
    CaseMapCase{"blanks only", "  \t ", "", ""}), ::velmora::test::CaseName());

TEST(TurkishCase, Capitalize)
{
    EXPECT_EQ(TrCapitalize(u" iLKNUR "_qs), u"İlknur"_qs);
    EXPECT_EQ(TrCapitalize(u"PAZARTESİ"_qs), u"Pazartesi"_qs);
    EXPECT_EQ(TrCapitalize(u"ırmak"_qs), u"Irmak"_qs);
    EXPECT_EQ(TrCapitalize(u""_qs), u""_qs);
}

struct ContainsCase : velmora::test::NamedCase { const char* haystack; const char* needle; bool expected; };
class TurkishContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(TurkishContains, CaseInsensitiveByTheTurkishRule)
{
    const auto& c = GetParam();
    EXPECT_EQ(trContains(QString::fromUtf8(c.haystack), QString::fromUtf8(c.needle)), c.expected) << c.name;
}

// Case is folded before the search, so "IŞIK" contains "ışı" but not "işi". An empty or blank
// needle finds nothing, even in "Ali Can", which does hold a blank; a plain substring search would
// report a match for both.
INSTANTIATE_TEST_SUITE_P(Table, TurkishContains, ::testing::Values(
    ContainsCase{"plain", "Veli Kaya", "kaya", true},
    ContainsCase{"capital I is dotless", "IŞIK", "ışı", true},
    ContainsCase{"capital I is not i", "IŞIK", "işi", false},
    ContainsCase{"dotted capital", "İSMAİL", "ismail", true},
    ContainsCase{"needle capitals", "şahin", "ŞAH", true},
    ContainsCase{"empty needle never matches", "Ali", "", false},
    ContainsCase{"blank needle never matches", "Ali Can", " ", false},
    ContainsCase{"absent", "Ali", "veli", false}), ::velmora::test::CaseName());

TEST(TurkishCompare, AlphabetOrder)
{
    // The 29 letters in their Turkish order, without q, w and x, which the table further down
    // covers. Comparing neighbours is enough to show a letter out of place.
    const QString alphabet = u"abcçdefgğhıijklmnoöprsştuüvyz"_qs;
    for (qsizetype i = 0; i + 1 < alphabet.size(); ++i) {
        EXPECT_LT(turkishCompare(alphabet.mid(i, 1), alphabet.mid(i + 1, 1)), 0) << i;
        EXPECT_GT(turkishCompare(alphabet.mid(i + 1, 1), alphabet.mid(i, 1)), 0) << i;
        // Capitals follow the same order, across cases too.
        EXPECT_LT(turkishCompare(TrUpperCase(alphabet.mid(i, 1)), alphabet.mid(i + 1, 1)), 0) << i;
        EXPECT_LT(turkishCompare(alphabet.mid(i, 1), TrUpperCase(alphabet.mid(i + 1, 1))), 0) << i;
    }
}

struct CompareCase : velmora::test::NamedCase { const char* a; const char* b; int sign; };
class TurkishCompareTable : public ::testing::TestWithParam<CompareCase> {};

TEST_P(TurkishCompareTable, Sign)
{
    const auto& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    const int r = turkishCompare(a, b);
    // Only the sign of a comparison has a meaning, so the result is reduced to -1, 0 or 1 before
    // it is checked against the table.
    const int sign = (r > 0) - (r < 0);
    EXPECT_EQ(sign, c.sign) << c.name;
    const int back = turkishCompare(b, a);
    // Swapping the arguments must turn the sign round; a comparison that answered "less" both ways
    // would break sorting.
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.name << " (antisymmetric)";
    // The raw UTF-8 bytes go in here without a QString, and must give the same sign as the
    // converted texts.
    const int utf8 = turkishCompareUtf8(c.a, c.b);
    EXPECT_EQ((utf8 > 0) - (utf8 < 0), c.sign) << c.name << " (UTF-8)";
}

// The UTF-8 reading orders every pair of a mixed set as the texts themselves are ordered: codes,
// cases, blanks, punctuation, prefixes, and Turkish letters at the start, middle and end.
TEST(TurkishCompare, Utf8GivesTheSameOrderForEveryPair)
{
    const QStringList texts{u""_qs, u"P001"_qs, u"p001"_qs, u"P01"_qs, u"P0010"_qs, u"P-01"_qs, u"P 01"_qs, u"P~1"_qs,
                            u"A"_qs, u"a"_qs, u"Z"_qs, u"z"_qs, u"I"_qs, u"i"_qs, u"ı"_qs, u"İ"_qs, u"I1"_qs, u"ı1"_qs,
                            u"0"_qs, u"9"_qs, u"Ş"_qs, u"P00Ş"_qs, u"P00S"_qs, u"P00s"_qs, u"P00ş"_qs, u"Kâmil"_qs,
                            u"Kamil"_qs, u"KAMIL"_qs, u"Ali Can"_qs, u"Alican"_qs, u"Émile"_qs, u"Zeki"_qs, u"W1"_qs, u"V1"_qs};
    // Each text also meets itself and each pair comes up in both directions, so equality and
    // swapped arguments are covered too.
    for (const QString& a : texts)
        for (const QString& b : texts) {
            const int whole = turkishCompare(a, b);
            const int utf8 = turkishCompareUtf8(a.toStdString(), b.toStdString());
            EXPECT_EQ((utf8 > 0) - (utf8 < 0), (whole > 0) - (whole < 0)) << a.toStdString() << " / " << b.toStdString();
        }
}

// The order works in two steps. Letters are compared first, with case and circumflex ignored, so
// "ali" precedes "Bora" and "Kâmil" precedes the longer "Kamile". Only when that ties do the
// differences count: small before capital, plain before circumflex. Digits go by character, not by
// value: "10" precedes "9" because 1 is below 9. Blanks and digits come before letters, and É
// comes after z.
INSTANTIATE_TEST_SUITE_P(Table, TurkishCompareTable, ::testing::Values(
    CompareCase{"equal", "Ayşe", "Ayşe", 0},
    CompareCase{"empty equal", "", "", 0},
    CompareCase{"empty first", "", "a", -1},
    CompareCase{"prefix first", "Ali", "Alican", -1},
    CompareCase{"c before ç", "Cem", "Çelik", -1},
    CompareCase{"ç before d", "Çelik", "Demir", -1},
    CompareCase{"g before ğ", "Gül", "Ğ", -1},
    CompareCase{"ı before i", "Irmak", "İlker", -1},
    CompareCase{"I with ı", "IŞIK", "ışık", 1},
    CompareCase{"İ with i, small first", "ismail", "İsmail", -1},
    CompareCase{"case is only a tie breaker", "ali", "Bora", -1},
    CompareCase{"case tie breaker capital later", "Ali", "ali", 1},
    CompareCase{"o before ö", "Ozan", "Öztürk", -1},
    CompareCase{"ö before p", "Öztürk", "Pala", -1},
    CompareCase{"s before ş", "Sezer", "Şahin", -1},
    CompareCase{"ş before t", "Şahin", "Tuna", -1},
    CompareCase{"u before ü", "Uçar", "Ünal", -1},
    CompareCase{"ü before v", "Ünal", "Vural", -1},
    CompareCase{"q between p and r", "Pz", "Qa", -1},
    CompareCase{"w between v and y", "Wagner", "Yılmaz", -1},
    CompareCase{"circumflex primary as plain", "Kâmil", "Kamile", -1},
    CompareCase{"circumflex after plain", "Kamil", "Kâmil", -1},
    CompareCase{"blank before letters", "Ali Can", "Alican", -1},
    CompareCase{"digits before letters", "9", "a", -1},
    CompareCase{"digits by code point", "10", "9", -1},
    CompareCase{"other letters after z", "Zeki", "Émile", -1},
    CompareCase{"surname order", "Kaya Veli", "Kaya Ahmet", 1}), ::velmora::test::CaseName());

TEST(TurkishCompare, SortsANameList)
{
    QStringList names{u"Şahin"_qs, u"Zeynep"_qs, u"çiğdem"_qs, u"Ismail"_qs, u"İbrahim"_qs,
                      u"Cem"_qs, u"ömer"_qs, u"Oya"_qs, u"Ülkü"_qs, u"Umut"_qs, u"Sema"_qs};
    // std::sort needs a strict ordering from TurkishLess: a text must not be less than itself, and
    // the order must be transitive.
    std::sort(names.begin(), names.end(), TurkishLess());
    // The order of letters decides here, not code points or case: "çiğdem" follows "Cem" although
    // it starts with a small letter, and "Ismail" precedes "İbrahim" because ı comes before i,
    // whatever letters follow.
    const QStringList expected{u"Cem"_qs, u"çiğdem"_qs, u"Ismail"_qs, u"İbrahim"_qs, u"Oya"_qs,
                               u"ömer"_qs, u"Sema"_qs, u"Şahin"_qs, u"Umut"_qs, u"Ülkü"_qs, u"Zeynep"_qs};
    EXPECT_EQ(names, expected);
}

TEST(TurkishCompare, OnlyIdenticalTextsAreEqual)
{
    // As an SQLite collation the order must be total: every pair of distinct texts differs.
    const QStringList texts{u"ali"_qs, u"Ali"_qs, u"ALI"_qs, u"ALİ"_qs, u"alı"_qs, u"âli"_qs, u"Âli"_qs,
                            u"a li"_qs, u"a\tli"_qs, u""_qs, u"Ali "_qs};
    // The texts are near twins that differ by case, dot, circumflex, or the kind and place of a
    // blank. A tie between two of them would make a column with this collation treat different
    // names as the same value.
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            if (a == b)
                EXPECT_EQ(turkishCompare(a, b), 0);
            else
                EXPECT_NE(turkishCompare(a, b), 0) << a.toStdString() << " vs " << b.toStdString();
        }
    }
    // Transitivity over the whole list.
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            for (const QString& c : texts) {
                // Only triples with a before b and b before c say anything about transitivity; the
                // others are passed over. Sorting and index lookups rely on this, since they infer
                // the order of pairs they never compare directly.
                if (turkishCompare(a, b) < 0 && turkishCompare(b, c) < 0) {
                    EXPECT_LT(turkishCompare(a, c), 0);
                }
            }
        }
    }
}
