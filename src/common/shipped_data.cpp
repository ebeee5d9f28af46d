/*
 * Loads JSON data files from the program folder and checks their shape, turning each failed check
 * into a DataFileError that carries the path and a Turkish text. Everything rests on readObject:
 * codeListFile passes through it, and member and documentedValue then take apart an object already
 * read. codeList merely builds the path of a named list and hands over to codeListFile. Nothing is
 * cached, so each call reads the disk again.
 */
#include "common/shipped_data.h"

#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace velmora::shipped {

namespace {

QString within(const QString& where) { return where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where); }

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

} // namespace

// The text goes into the base class as UTF-8, and message() decodes what() the same way, so
// Turkish letters survive the trip. The path and the problem are also kept apart for callers that
// want them singly.
DataFileError::DataFileError(const QString& file, const QString& problem)
    : std::runtime_error(QStringLiteral("Programla gelen veri dosyası kullanılamıyor:\n\r%1\n\r%2")
                             .arg(QDir::toNativeSeparators(file), problem)
                             .toStdString()),
      m_file(file), m_problem(problem)
{
}

QString DataFileError::message() const { return QString::fromUtf8(what()); }

QString dataFolder(const QString& kind) { return Paths::shipped(QStringLiteral("data/") + kind); }

QJsonObject readObject(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw DataFileError(path, QStringLiteral("Dosya bulunamadı."));
    if (!f.open(QIODevice::ReadOnly))
        throw DataFileError(path, QStringLiteral("Dosya açılamadı: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = int(bytes.left(error.offset).count('\n')) + 1;
        throw DataFileError(path, QStringLiteral("%1. satırda yazım hatası (%2).").arg(line).arg(error.errorString()));
    }
    if (!doc.isObject())
        throw DataFileError(path, QStringLiteral("Dosya bir JSON nesnesi ({ ... }) değil."));
    return doc.object();
}

QStringList filesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // QDir lists nothing for a folder that does not exist, so a missing folder and one without
    // JSON files end in this same error.
    if (names.isEmpty())
        throw DataFileError(folder, QStringLiteral("Klasörde veri dosyası (.json) yok."));
    QStringList out;
    for (const QString& n : names)
        out << QDir(folder).filePath(n);
    return out;
}

QString missingField(const QString& name, const QString& where)
{
    return QStringLiteral("%1 alanı eksik%2.").arg(quoted(name), within(where));
}

QString wrongType(const QString& name, const QString& expected, const QString& where)
{
    return QStringLiteral("%1 alanı %2 olmalı%3.").arg(quoted(name), expected, within(where));
}

QJsonValue member(const QString& file, const QJsonObject& o, const QString& name, const QString& where)
{
    const auto it = o.constFind(name);
    if (it == o.constEnd())
        throw DataFileError(file, missingField(name, where));
    return *it;
}

QJsonValue documentedValue(const QString& file, const QString& name, const QJsonValue& entry)
{
    // A "value" of null passes, since the check asks for the key and not for its content.
    if (!entry.isObject() || !entry.toObject().contains(QStringLiteral("value")))
        throw DataFileError(file, wrongType(name, QStringLiteral("{\"value\": ..., \"ref\": \"...\"}")));
    const QJsonObject o = entry.toObject();
    // Every legal figure names the law or circular it comes from, so a reviewer can check it.
    if (o.value(QStringLiteral("ref")).toString().trimmed().isEmpty())
        throw DataFileError(file, QStringLiteral("%1 alanının kaynağı (\"ref\") yazılmamış.").arg(quoted(name)));
    return o.value(QStringLiteral("value"));
}

QList<QStringList> codeListFile(const QString& path, const QStringList& columns)
{
    const QJsonObject o = readObject(path);
    const QJsonValue cols = member(path, o, QStringLiteral("columns"));
    QStringList names;
    for (const QJsonValue& c : cols.toArray())
        names << c.toString();
    // The order counts as well as the names, so callers can address the cells of a row by
    // position.
    if (names != columns)
        throw DataFileError(path, QStringLiteral("Kolonlar %1 olmalı.").arg(columns.join(QStringLiteral(", "))));
    const QJsonValue rows = member(path, o, QStringLiteral("rows"));
    if (!rows.isArray())
        throw DataFileError(path, wrongType(QStringLiteral("rows"), QStringLiteral("bir liste")));
    QList<QStringList> out;
    int n = 0;
    for (const QJsonValue& r : rows.toArray()) {
        ++n;
        const QJsonArray cells = r.toArray();
        // toArray() gives an empty list for anything that is no array, hence the separate test of
        // the type. The record number in the message starts at 1.
        if (!r.isArray() || cells.size() != columns.size())
            throw DataFileError(path, QStringLiteral("%1. kayıtta %2 değer olmalı.").arg(n).arg(columns.size()));
        QStringList row;
        for (const QJsonValue& c : cells) {
            // A number is refused instead of converted: toString() would make it an empty text,
            // and a code such as 007 keeps its zeros only as text.
            if (!c.isString())
                throw DataFileError(path, QStringLiteral("%1. kayıttaki değerler metin olmalı.").arg(n));
            row << c.toString();
        }
        out << row;
    }
    return out;
}

QList<QStringList> codeList(const QString& name, const QStringList& columns)
{
    return codeListFile(QDir(dataFolder(QStringLiteral("codes"))).filePath(name + QStringLiteral(".json")), columns);
}

} // namespace velmora::shipped
