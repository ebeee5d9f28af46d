/*
 * Reads the profession table, filters its rows in memory by one or two words, and pairs a typed
 * code with its name. Rows from all() can go on to filtered() or leaveProfession(), which work on
 * the given list alone and run no query.
 */
#include "personnel/profession.h"

#include "common/database.h"
#include "common/turkish_text.h"

#include <QSqlQuery>

namespace velmora {

namespace {

bool inCode(const QString& code, const QString& word)
{
    // QString::contains answers true for an empty word, so without the first test an empty word
    // would match every code.
    return !word.isEmpty() && code.contains(word);
}

} // namespace

bool professionMatches(const QString& name, const QString& code, const QString& w1, const QString& w2,
                       Connective connective)
{
    if (w2.isEmpty())
        return trContains(name, w1) || inCode(code, w1);
    if (connective == Connective::Veya)
        return trContains(name, w1) || trContains(name, w2) || inCode(code, w1) || inCode(code, w2);
    // Both words must fall in the same field: a row with one word only in its name and the other
    // only in its code is left out.
    return (trContains(name, w1) && trContains(name, w2)) || (inCode(code, w1) && inCode(code, w2));
}

QList<Profession> ProfessionList::all(const QString& orderField, bool descending) const
{
    // A column name cannot be bound as a query value, so it goes into the SQL text; only these two
    // names can get there.
    const QString field = orderField == QLatin1String("meslek_adi") ? orderField : QStringLiteral("meslek_kodu");
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT meslek_kodu, meslek_adi FROM meslekler ORDER BY %1 COLLATE %2 %3")
                                 .arg(field, QString::fromLatin1(kTurkishCollation),
                                      descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    QList<Profession> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

QList<Profession> ProfessionList::filtered(const QList<Profession>& rows, const QString& w1, const QString& w2,
                                           Connective connective)
{
    QList<Profession> out;
    for (const auto& p : rows)
        if (professionMatches(p.name, p.code, w1, w2, connective))
            out.push_back(p);
    return out;
}

CodeNameLeave leaveProfession(const QList<Profession>& list, bool codeLeft, const QString& code, const QString& name)
{
    static const CodeNameWords words{
        QStringLiteral("İşkur (SGK) Meslek Kodu"), QStringLiteral("İşkur (SGK) Meslek Adı"), {}, {},
        QStringLiteral("meslek listesinde"), QStringLiteral("meslek"), QStringLiteral("mesleğinin"),
        QStringLiteral("Mesleğin kodunu ve adını birlikte \"Meslek Kodunu Bul\" ile seçebilirsiniz.")};
    QList<CodeNameEntry> entries;
    for (const Profession& p : list)
        entries << CodeNameEntry{p.code, p.name};
    // codeLeft tells which of the two typed texts is looked up and which is filled.
    return leaveCodeName(entries, words, CodeNameEdit{codeLeft ? CodeNameEdit::Code : CodeNameEdit::Name}, CodeNameEntry{code, name});
}

} // namespace velmora
