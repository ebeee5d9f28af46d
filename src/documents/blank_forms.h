#pragma once
#include "reporting/report.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace velmora::documents {

// The blank personnel forms of the main window's "Evraklar" bar: a labour contract, a notice,
// a leave request, a service certificate and a job application, printed empty for the clerk
// to fill in by hand. Each is the template reports/templates/TfrmMain/<key>.json.
struct BlankForm {
    QString key;      // the template's name, as the bar names the form
    QString caption;  // the bar item's caption
};
const std::vector<BlankForm>& blankForms();

// The main window's templates folder.
inline const QString kBlankFormsWindow = QStringLiteral("TfrmMain");

// The form `key` ready to preview, print or save as PDF, with the employer's name and address
// written from the company row `company` (`firmaadi`; `adres`, `ilce`, `il`) where the form has
// a line for them and the row has them; the line stays blank otherwise. nullptr when `key`
// is no blank form or its template cannot be read (said through the prompter).
std::unique_ptr<reporting::Report> openBlankForm(const QString& key, const QVariantMap& company);

// The employer's address as one line: "adres ilçe / il", leaving out what is empty.
QString employerAddress(const QVariantMap& company);

} // namespace velmora::documents
