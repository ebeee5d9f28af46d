#pragma once
#include "declarations/declaration.h"
#include "declarations/outputs.h"

#include <QByteArray>
#include <QString>

namespace velmora::declarations {

inline const QString kMsgPackageDigits =
    QStringLiteral("Vergi dairesi kodu ve TC/Vergi kimlik numarası yalnız rakamlardan oluşmalıdır!");
inline const QString kMsgXmlExists = QStringLiteral("Dosya mevcut üzerine kayıt edilsinmi?");

// The declaration period the XML states: "aylik"/"3aylik" (empty when the period type is
// none of the two), the month (for a quarter its first month) and the year.
struct XmlPeriod {
    QString type;
    int month = 0;
    int year = 0;
};
XmlPeriod xmlPeriod(const Declaration& d);

// "01" + period month + period year + "-" + last day, month and year of the working month.
QString packagePeriodText(const Declaration& d, const QString& workingMonth);

// The e-declaration XML of the declaration, as the file's bytes: declared ISO-8859-9 and
// written so (characters outside it as references), lines ended by CR LF.
QByteArray declarationXml(const Declaration& d);

// The name of the XML inside the package; empty when the tax office code or the TC (else tax)
// number is not digits only, so no file can be named from typed text.
QString packageXmlName(const Declaration& d, const QString& workingMonth);

// "EBYN XML Hazırla" after its check: the dialog, the overwrite question, the file and the
// success message. True when written.
bool writeXmlFile(const Declaration& d, const OutputContext& ctx, const SavePathChooser& choose);

// "Beyanname Paket Hazırla" after its check: the XML and the files of the `beyanname-inf` folder
// beside the program (installed with it or by an update; when there is none, the XML alone) as
// a zip archive, built in a private temporary folder and put in place only when whole. Notes
// and placeholders in the folder (README files, empty files, the one-line `beyanname.inf` of
// earlier versions) stay out of it.
bool writePackage(const Declaration& d, const OutputContext& ctx, const SavePathChooser& choose,
                  const QString& infFolder);
// The shipped folder the package carries.
QString beyannameInfFolder();

} // namespace velmora::declarations
