#pragma once
#include "documents/document_dispatcher.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::documents {

// The card templates' window folder.
inline const QString kCardWindow = QStringLiteral("Tozluk");

// Reads what the documents print from the company file.
class DocumentSource {
public:
    explicit DocumentSource(QSqlDatabase companyDb) : m_db(std::move(companyDb)) {}

    // The company's own row, without its e-declaration credentials.
    QVariantMap company() const;
    // The workplace whose `anaisyeri` is exactly `name` (case counts), without its credentials.
    std::optional<QVariantMap> workplace(const QString& name) const;
    // The context of a person: the child chosen on the card is `chosenChild` (-1: none).
    DocumentContext context(const PersonRow& person, int chosenChild, const QString& exitReasonText) const;
    // `pers` rows of the listed persons, in that order.
    std::vector<Row> persons(const QList<int>& pids) const;

private:
    QSqlDatabase m_db;
};

// A fresh copy of a stored template with the three data sources bound (`ffTable1` the person
// or the listed persons, `girisF.ffTable1` the company, `isyeriF.isyeriTable` the workplace)
// and the plan's writes applied; nullptr when the template cannot be read (told through the
// prompter). `listed`: rows for a template that prints one page per listed person.
std::unique_ptr<reporting::Report> openDocument(const QString& templateName, const MemoWrites& writes,
                                                const DocumentContext& ctx, const std::vector<Row>* listed = nullptr);

} // namespace velmora::documents
