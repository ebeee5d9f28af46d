#include "common/qt_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace velmora;

// Qt's dialogs speak Turkish once the translations are installed, as the start of the program
// (and of every test program) installs them; without the translations file
// (qt6-translations-l10n not installed) there is nothing to check.
TEST(QtTurkish, DialogTextsAreTurkishWhenTheTranslationsAreThere)
{
    if (!QFile::exists(qtTurkishTranslationsFile()))
        GTEST_SKIP() << "no " << qtTurkishTranslationsFile().toStdString();
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    QTranslator* turkish = installQtTurkish(*QCoreApplication::instance());
    ASSERT_NE(turkish, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    QCoreApplication::removeTranslator(turkish); // the one the start installed stays
    delete turkish;
}
