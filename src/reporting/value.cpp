/*
 * Holds one expression value as a kind plus the member belonging to that kind; the other members
 * keep their defaults. The factories normalise their input, and the conversions below then switch
 * on the kind alone.
 */
#include "reporting/value.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace velmora::reporting {

Value Value::invalid()
{
    Value v;
    v.m_kind = Kind::Invalid;
    return v;
}

Value Value::number(double d)
{
    // NaN and infinity become Invalid, so a Number is finite and an overflow does not travel on as
    // a figure.
    if (!std::isfinite(d))
        return invalid();
    Value v;
    v.m_kind = Kind::Number;
    v.m_number = d;
    return v;
}

Value Value::text(const QString& t)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_text = t;
    return v;
}

Value Value::date(const QDateTime& d)
{
    if (!d.isValid())
        return null();
    Value v;
    v.m_kind = Kind::Date;
    v.m_date = d;
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = Kind::Bool;
    v.m_bool = b;
    return v;
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return number(v.toDouble());
    // A bare date takes the start of its day, so dates and date-times share one kind.
    case QMetaType::QDate: return date(v.toDate().startOfDay());
    case QMetaType::QDateTime: return date(v.toDateTime());
    default: break;
    }
    return text(v.toString());
}

double Value::toNumber(bool* ok) const
{
    bool good = true;
    double out = 0;
    switch (m_kind) {
    case Kind::Null: break;
    case Kind::Invalid: good = false; break;
    case Kind::Number: out = m_number; break;
    case Kind::Bool: out = m_bool ? 1 : 0; break;
    // Whole days plus the time as a fraction of 86400000 ms: 1 January 1900, 12:00 gives 2 + 0.5 =
    // 2.5.
    case Kind::Date:
        // Days since 30.12.1899, as the date arithmetic of the original engine counts them.
        out = QDate(1899, 12, 30).daysTo(m_date.date()) + m_date.time().msecsSinceStartOfDay() / 86400000.0;
        break;
    case Kind::Text: {
        const QString t = m_text.trimmed();
        if (t.isEmpty())
            break;
        QString n = t;
        // "12,5" reads as 12.5, but "1.234,5" becomes "1.234.5" and fails: grouping separators are
        // not accepted.
        n.replace(u',', u'.');
        out = n.toDouble(&good);
        break;
    }
    }
    if (ok)
        *ok = good;
    // Failure also returns 0, so a caller must check ok to tell it from a real zero.
    return good ? out : 0;
}

bool Value::truthy() const
{
    switch (m_kind) {
    case Kind::Null:
    case Kind::Invalid: return false;
    case Kind::Number: return m_number != 0;
    case Kind::Bool: return m_bool;
    // Tests emptiness, not content: the text "0" holds, though the number 0 does not.
    case Kind::Text: return !m_text.isEmpty();
    case Kind::Date: return true;
    }
    return false;
}

QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Null:
    // Both give an empty variant, so an Invalid value sent back through fromVariant() returns as
    // Null.
    case Kind::Invalid: return {};
    case Kind::Number: return m_number;
    case Kind::Bool: return m_bool;
    case Kind::Text: return m_text;
    case Kind::Date: return m_date;
    }
    return {};
}

} // namespace velmora::reporting
