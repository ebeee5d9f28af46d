#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace velmora::reporting {

// The value of a report expression. A null field prints empty and counts 0 in arithmetic;
// an invalid value (a division by zero, text that is not a number in arithmetic) prints
// empty and stays invalid through the rest of the expression.
class Value {
public:
    enum class Kind { Null, Invalid, Number, Text, Date, Bool };

    Value() = default;
    static Value null() { return {}; }
    static Value invalid();
    static Value number(double v);
    static Value text(const QString& v);
    static Value date(const QDateTime& v);
    static Value boolean(bool v);
    // Database and model values: an empty QVariant is null, numbers, dates and texts keep their kind.
    static Value fromVariant(const QVariant& v);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isInvalid() const { return m_kind == Kind::Invalid; }

    // Null is 0; a text is read as a number (decimal point or comma); ok false when it is not one.
    double toNumber(bool* ok = nullptr) const;
    const QString& textValue() const { return m_text; }
    const QDateTime& dateValue() const { return m_date; }
    bool boolValue() const { return m_bool; }
    // Conditions: a non-zero number, true, a non-empty text or a date holds.
    bool truthy() const;
    QVariant toVariant() const;

private:
    Kind m_kind = Kind::Null;
    double m_number = 0;
    QString m_text;
    QDateTime m_date;
    bool m_bool = false;
};

} // namespace velmora::reporting
