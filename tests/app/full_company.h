#pragma once
// A company full of data, as a clerk finds it at the month end: persons (one of whom left in the
// middle of January), and for each person a row of the working month in every table that carries
// a person (leaves, monthly sheets, payroll rows, account movements, payments, union members,
// children, the time clock...), so that every list and grid of the program shows several persons.
#include "common/connections.h"
#include "common/row_store.h"
#include "common/schema.h"
#include "common/working_period.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora::test {

struct FixturePerson {
    QString code, first, last;
    QDate left = {}; // the exit date, none when still employed
    QString fullName() const { return first + u' ' + last; }
};

// In the order of their codes, which is also the order of their first names. The last one left
// on 15 January 2024.
inline const QList<FixturePerson>& fixturePersons()
{
    static const QList<FixturePerson> p{
        {QStringLiteral("P001"), QStringLiteral("Ali"), QStringLiteral("Kaya")},
        {QStringLiteral("P002"), QStringLiteral("Elif"), QStringLiteral("Demir")},
        {QStringLiteral("P003"), QStringLiteral("Mehmet"), QStringLiteral("Öztürk")},
        {QStringLiteral("P004"), QStringLiteral("Zeynep"), QStringLiteral("Yıldız")},
        {QStringLiteral("P005"), QStringLiteral("Burak"), QStringLiteral("Ayrılan"), QDate(2024, 1, 15)},
    };
    return p;
}

// The fixture person named in a text (by full name, code or first name), or -1 when none or
// more than one is named.
inline int personNamedIn(const QString& text)
{
    int found = -1;
    for (int k = 0; k < fixturePersons().size(); ++k) {
        const FixturePerson& p = fixturePersons()[k];
        if (text.contains(p.code) || text.contains(p.first + u' ' + p.last) || text.contains(p.first)) {
            if (found >= 0 && found != k)
                return -1;
            found = k;
        }
    }
    return found;
}

// A row of `t` for person `k` in `month`: the person's code and names where the table has them,
// the month where it keys rows by month, plain values elsewhere.
inline Row personMonthRow(const TableDef& t, int k, const WorkingPeriod& month)
{
    const FixturePerson& p = fixturePersons()[k];
    Row r;
    for (const ColumnDef& c : t.columns) {
        if (c.primaryKey)
            continue;
        const QString name = c.name.toLower();
        if (personCodeColumns().contains(name)) {
            r.set(c.name, p.code);
        } else if (name == u"perno") {
            r.set(c.name, k + 1);
        } else if (name == u"adi" || name == u"personel_adi" || name == u"sadi") {
            r.set(c.name, p.first);
        } else if (name == u"soyadi" || name == u"personel_soyadi" || name == u"ssoyadi") {
            r.set(c.name, p.last);
        } else if (c.type == ColumnType::Text && (name.endsWith(u"_ay") || name == u"ay" || name == u"donem")) {
            r.set(c.name, month.text());
        } else if (name.startsWith(u"cikis_tarihi") || name == u"istencikistarihi") {
            if (p.left.isValid())
                r.set(c.name, p.left);
        } else {
            switch (c.type) {
            case ColumnType::Text: r.set(c.name, QStringLiteral("%1 %2").arg(c.name.left(12)).arg(k + 1)); break;
            case ColumnType::Integer: r.set(c.name, k + 1); break;
            case ColumnType::Money:
            case ColumnType::Real: r.set(c.name, 1000.0 * (k + 1) + 0.25); break;
            case ColumnType::Date:
                // Births and hirings long before; the rest (a leave, a payment) in the month.
                r.set(c.name, name.contains(u"dogum") || name.contains(u"giris") ? QDate(2020, 1 + k, 1)
                                                                                  : month.firstDay().addDays(2 * k));
                break;
            case ColumnType::DateTime: r.set(c.name, QDateTime(month.firstDay().addDays(k), QTime(9, 0))); break;
            case ColumnType::Flag: r.set(c.name, QStringLiteral("E")); break;
            case ColumnType::Blob: break;
            }
        }
    }
    return r;
}

// The open company's files filled: the persons, then a row of each person for `month` in every
// other table that carries a person.
inline void fillCompanyWithPersons(const WorkingPeriod& month)
{
    const QSqlDatabase company = connections().db(Conn::Company);
    for (int k = 0; k < fixturePersons().size(); ++k) {
        const FixturePerson& p = fixturePersons()[k];
        Row r{{QStringLiteral("pkod"), p.code},
              {QStringLiteral("perno"), k + 1},
              {QStringLiteral("adi"), p.first},
              {QStringLiteral("soyadi"), p.last},
              {QStringLiteral("tckimlik"), QStringLiteral("1000000000%1").arg(k + 1)},
              {QStringLiteral("giris_tarihi"), QDate(2020, 1 + k, 1)},
              {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
              {QStringLiteral("aldigi_ucret_brut"), 25000.0 + k},
              {QStringLiteral("adres_genel"), QStringLiteral("Cadde %1").arg(k + 1)},
              {QStringLiteral("adres_il"), QStringLiteral("Ankara")}};
        if (p.left.isValid())
            r.set(QStringLiteral("cikis_tarihi"), p.left);
        RowStore(company, QStringLiteral("pers")).insert(r);
    }
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock}) {
        if (!connections().isOpen(c))
            continue;
        for (const TableDef* t : SchemaRegistry::instance().tables(connectionKind(c))) {
            if (t->name == u"pers" || t->name == u"firmalar")
                continue;
            bool carries = false;
            for (const QString& col : personCodeColumns())
                carries = carries || t->column(col);
            if (!carries)
                continue;
            try {
                RowStore store(connections().db(c), *t);
                for (int k = 0; k < fixturePersons().size(); ++k)
                    store.insert(personMonthRow(*t, k, month));
            } catch (const DbError&) {
            }
        }
    }
}

} // namespace velmora::test
