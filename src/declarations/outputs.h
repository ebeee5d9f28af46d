#pragma once
#include <QString>
#include <functional>

namespace velmora::declarations {

// What the declaration's outputs take from the login: the company and the working month.
struct OutputContext {
    QString companyCode;  // the checked login code
    QString companyName;  // `firmaadi`
    QString workingMonth; // six digits, year and month

    QString yearText() const { return workingMonth.left(4); }
    QString monthText() const { return workingMonth.mid(4, 2); }
};

// The save dialog of an output: given the proposed file name, the chosen path, or empty when
// cancelled. The window shows a file dialog; tests answer directly.
using SavePathChooser = std::function<QString(const QString& proposedName)>;

inline const QString kMsgNotSaved = QStringLiteral("Kayıt işlemi yapılamadı.");
inline const QString kMsgSavedTail = QStringLiteral("adresine başarıyla kayıt edildi");

// The shared tail of the outputs after the dialog: asks before replacing an existing file
// (`question`), and says "Kayıt işlemi yapılamadı." on No. True when the path may be written.
bool mayWriteOver(const QString& path, const QString& question);

} // namespace velmora::declarations
