#pragma once
#include <QString>

class QCoreApplication;
class QTranslator;

namespace velmora {

// Qt's own Turkish texts for its dialogs (files, print, the standard buttons), from Qt's
// translations folder; Debian ships them in qt6-translations-l10n.
QString qtTurkishTranslationsFile();

// Installs Qt's Turkish texts on the application (the translator belongs to it). Nullptr, and
// nothing installed, when the translations are not there: the dialogs then speak English.
QTranslator* installQtTurkish(QCoreApplication& app);

} // namespace velmora
