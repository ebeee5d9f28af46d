/*
 * Finds Qt's Turkish texts in Qt's translations folder and installs them on the application.
 */
#include "common/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

QString qtTurkishTranslationsFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_tr.qm"));
}

QTranslator* installQtTurkish(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(qtTurkishTranslationsFile()) || !QCoreApplication::installTranslator(translator)) {
        // Deleted at once, or it would stay with the application as an unused child.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace velmora
