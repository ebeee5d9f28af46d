/*
 * Lists the blank forms and opens one of them as a report with the employer's name and address
 * filled in from a company row. The key is checked against the list before a template is opened,
 * and each employer line is written only when the row yields text for it.
 */
#include "documents/blank_forms.h"

#include <algorithm>

namespace velmora::documents {

namespace {
// The memos of a form's employer lines.
const QString kEmployerName = QStringLiteral("IsverenUnvani");
const QString kEmployerAddress = QStringLiteral("IsverenAdresi");

// Missing columns read as empty text, and simplified() trims and folds line breaks and repeated
// spaces, so a value of blanks counts as empty and an address stays on one line.
QString field(const QVariantMap& row, const char* name)
{
    return row.value(QString::fromLatin1(name)).toString().simplified();
}
} // namespace

const std::vector<BlankForm>& blankForms()
{
    static const std::vector<BlankForm> forms{
        {QStringLiteral("BelirliIsSozlesme"), QStringLiteral("Belirli Süreli İş Sözleşmesi")},
        {QStringLiteral("BelirsizIsSozlesme"), QStringLiteral("Belirsiz Süreli İş Sözleşmesi")},
        {QStringLiteral("FesihBildirimi"), QStringLiteral("İşçiye Fesih Bildirimi")},
        {QStringLiteral("YillikIzinTalepFormu"), QStringLiteral("Yıllık İzin Talep Formu")},
        {QStringLiteral("HizmetBelgesi"), QStringLiteral("İşçiye Verilen Hizmet Belgesi")},
        {QStringLiteral("BasvuruFormu"), QStringLiteral("İşe Başvuru Formu")},
    };
    return forms;
}

QString employerAddress(const QVariantMap& company)
{
    const QString street = field(company, "adres");
    const QString town = field(company, "ilce");
    const QString city = field(company, "il");
    // Town and city are joined first, so the separator appears only between two filled values:
    // "Çankaya" and "Ankara" give "Çankaya / Ankara", while a missing town gives just "Ankara".
    QString place = town;
    if (!city.isEmpty())
        place = place.isEmpty() ? city : place + QStringLiteral(" / ") + city;
    if (street.isEmpty())
        return place;
    return place.isEmpty() ? street : street + QLatin1Char(' ') + place;
}

std::unique_ptr<reporting::Report> openBlankForm(const QString& key, const QVariantMap& company)
{
    const auto& forms = blankForms();
    // Stops an unlisted key before it is used as a template name.
    if (std::none_of(forms.begin(), forms.end(), [&key](const BlankForm& f) { return f.key == key; }))
        return nullptr;
    auto report = reporting::Report::open(kBlankFormsWindow, key);
    if (!report)
        return nullptr;
    // Typed by the user on the company card: printed as it is, never read as an expression.
    if (const QString name = field(company, "firmaadi"); !name.isEmpty())
        report->setMemoText(kEmployerName, name);
    if (const QString address = employerAddress(company); !address.isEmpty())
        report->setMemoText(kEmployerAddress, address);
    return report;
}

} // namespace velmora::documents
