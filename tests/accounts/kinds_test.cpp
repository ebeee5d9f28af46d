/*
 * Checks the list of movement kinds, which is kept in a file and falls back to eleven built-in
 * entries while that file is missing. The tests change the list through add and removeAt, then
 * look at the reloaded list or at the file itself. They share one path, so it is cleared around
 * each test.
 */
#include "accounts/kinds.h"

#include "common/list_file.h"
#include "test_support.h"

#include <QFile>

using namespace velmora;
using namespace velmora::accounts;

namespace {

struct Kinds : ::testing::Test {
    // Removed before as well as after, so a file left by an aborted run cannot change the counts.
    void SetUp() override { QFile::remove(KindList::path()); }
    void TearDown() override { QFile::remove(KindList::path()); }
};

TEST_F(Kinds, BuiltInWhileTheFileIsMissing)
{
    EXPECT_EQ(KindList::load().size(), 11);
    EXPECT_EQ(KindList::load().first(), u"Net Ücreti"_qs);
    EXPECT_FALSE(QFile::exists(KindList::path()));
}

TEST_F(Kinds, FirstAdditionWritesTheBuiltInsAndTheNewKind)
{
    EXPECT_EQ(KindList::add(u"Kira Yardımı"_qs), KindList::AddResult::Added);
    QFile f(KindList::path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "c" of "creti" would join \xDC.
    EXPECT_TRUE(bytes.startsWith("Net \xDC" "creti\r\n")) << "Windows-1254, CRLF";
    const QStringList kinds = readListFile(KindList::path());
    ASSERT_EQ(kinds.size(), 12);
    EXPECT_EQ(kinds.mid(0, 11), KindList::builtIn());
    EXPECT_EQ(kinds.last(), u"Kira Yardımı"_qs);
}

TEST_F(Kinds, SameKindInOtherTurkishCaseIsRefused)
{
    ASSERT_EQ(KindList::add(u"İş Riski Primi"_qs), KindList::AddResult::Added);
    // Turkish pairs i with İ and ı with I, so plain case folding would miss the first two. The
    // third collides with a built-in entry.
    for (const char* typed : {"iş riski primi", "İŞ RİSKİ PRİMİ", "net ücreti"})
        EXPECT_EQ(KindList::add(QString::fromUtf8(typed)), KindList::AddResult::Exists) << typed;
    EXPECT_EQ(KindList::load().size(), 12);
    EXPECT_EQ(KindList::add(QString()), KindList::AddResult::Empty);
}

// A letter the list file cannot hold would be stored as '?' ("Prim ?"): refused, nothing written.
TEST_F(Kinds, AKindWithALetterTheFileCannotHoldIsRefused)
{
    QString error;
    EXPECT_EQ(KindList::add(u"Prim α"_qs, &error), KindList::AddResult::BadLetters);
    EXPECT_EQ(error, QString::fromUtf8(kMsgKindLetters).arg(u"α"_qs));
    EXPECT_EQ(KindList::add(QStringLiteral("Prim") + QChar(0), &error), KindList::AddResult::BadLetters);
    EXPECT_FALSE(QFile::exists(KindList::path()));
    EXPECT_EQ(KindList::add(u"Prim Çğışöü"_qs, &error), KindList::AddResult::Added);
}

TEST_F(Kinds, DeletionRewritesTheList)
{
    // Indexes count from 0: 1 removes the second entry, and 40 lies past the end.
    ASSERT_TRUE(KindList::removeAt(1));
    EXPECT_FALSE(KindList::load().contains(u"BES Kesintisi"_qs));
    EXPECT_EQ(KindList::load().size(), 10);
    EXPECT_FALSE(KindList::removeAt(40));
}

} // namespace
