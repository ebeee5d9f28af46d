/*
 * Checks the conversion of text to Latin-5 XML bytes and the helpers that clean and shorten text
 * for it. Letters of the Turkish set become single bytes, other characters numeric references, and
 * markup passes through unescaped, so escaping is up to the caller.
 */
#include "common/latin5_xml.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Latin5Case {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Latin5Bytes : public ::testing::TestWithParam<Latin5Case> {};

TEST_P(Latin5Bytes, TurkishLettersAsBytesOthersAsReferences)
{
    EXPECT_EQ(toLatin5Xml(GetParam().text), GetParam().bytes);
}

// Byte D0 stands for Ğ in this character set, so Ð has to be written as &#208; or it would read
// back as Ğ.
INSTANTIATE_TEST_SUITE_P(
    Characters, Latin5Bytes,
    ::testing::Values(Latin5Case{"turkish_letters", u"ĞğİıŞşÇçÖöÜü"_qs, QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\xD6\xF6\xDC\xFC")},
                      Latin5Case{"curly_quote_dash_euro", u"\u2019\u2013\u20AC"_qs, QByteArray("&#8217;&#8211;&#8364;")},
                      Latin5Case{"icelandic_letters_displaced", u"\u00D0\u00FE"_qs, QByteArray("&#208;&#254;")},
                      Latin5Case{"c1_control", u"\u0080"_qs, QByteArray("&#128;")},
                      Latin5Case{"outside_the_bmp", u"\U0001F600"_qs, QByteArray("&#128512;")},
                      Latin5Case{"ascii_markup", u"<a b=\"1\">x</a>"_qs, QByteArray("<a b=\"1\">x</a>")}),
    velmora::test::CaseName());

TEST(Latin5Text, ForbiddenControlsBecomeBlanksAndCutsKeepPairs)
{
    EXPECT_EQ(xmlSafeText(u"a\x01" "b\tc"_qs), u"a b\tc"_qs);
    // The length counts characters: the surrogate pair is one, so two characters are three UTF-16
    // units.
    EXPECT_EQ(leftCharacters(u"a\U0001F600b"_qs, 2), u"a\U0001F600"_qs);
    EXPECT_EQ(leftCharacters(u"abc"_qs, 5), u"abc"_qs);
}

} // namespace
