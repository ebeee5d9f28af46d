#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace velmora::shipped {

// The one reader of the data files that ship in the program folder (`data/...`): dated legal
// figures and official code lists, each JSON. A file that cannot be used stops what needs it
// with a Turkish message naming the file, before anything is written from it.
class DataFileError : public std::runtime_error {
public:
    DataFileError(const QString& file, const QString& problem);
    QString file() const { return m_file; }
    QString problem() const { return m_problem; }
    // The text shown to the user (also what()).
    QString message() const;

private:
    QString m_file;
    QString m_problem;
};

// The folder of a kind of data file in the program folder, e.g. dataFolder("rates").
QString dataFolder(const QString& kind);

// The JSON object of a file; DataFileError when it is missing, unreadable, not JSON (with the
// line of the error) or not an object.
QJsonObject readObject(const QString& path);

// The `.json` files of a folder in name order; DataFileError when the folder has none.
QStringList filesIn(const QString& folder);

// A member that must be there; DataFileError naming `where` and the member otherwise.
QJsonValue member(const QString& file, const QJsonObject& o, const QString& name, const QString& where = {});

// A documented value `{"value": ..., "ref": "the law or circular it comes from"}`: its value;
// DataFileError when it is not such an object or its reference is empty.
QJsonValue documentedValue(const QString& file, const QString& name, const QJsonValue& entry);

// Problems a caller reports through DataFileError, worded once.
QString missingField(const QString& name, const QString& where = {});
QString wrongType(const QString& name, const QString& expected, const QString& where = {});

// An official code list `data/codes/<name>.json`: {"ref": ..., "columns": [...], "rows": [[...], ...]}.
// The rows as texts, in the file's order; DataFileError when the columns differ from `columns`
// or a row has another number of cells.
QList<QStringList> codeList(const QString& name, const QStringList& columns);
QList<QStringList> codeListFile(const QString& path, const QStringList& columns);

} // namespace velmora::shipped
