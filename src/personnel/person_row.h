#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velmora {

// One `pers` row being entered or changed: column name -> value (dates as QDate, amounts
// as double, texts as QString). A column not present, null or an empty text is empty.
// Every writer of `pers` hands such a row to PersonnelSaver.
class PersonRow {
public:
    QVariantMap values;

    QVariant value(const QString& column) const { return values.value(column); }
    void set(const QString& column, const QVariant& v) { values.insert(column, v); }
    void clear(const QString& column) { values.insert(column, QVariant()); }
    bool isEmpty(const QString& column) const
    {
        const QVariant v = values.value(column);
        return v.isNull() || !v.isValid() || v.toString().isEmpty();
    }
    QString text(const QString& column) const { return values.value(column).toString(); }
    double number(const QString& column) const { return isEmpty(column) ? 0.0 : values.value(column).toDouble(); }
    QDate date(const QString& column) const
    {
        const QVariant v = values.value(column);
        return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
    }
    int pid() const { return values.value(QStringLiteral("pid")).toInt(); }
    QString pkod() const { return text(QStringLiteral("pkod")); }
};

} // namespace velmora
