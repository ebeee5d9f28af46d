#include "personnel/union_dues.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"

#include <QSqlQuery>

namespace velmora {

double unionDue(const UnionRule& rule, double grossEarned, double dailyWage)
{
    if (rule.form == kDueRate)
        return R2(grossEarned * rule.rate / 100.0);
    if (rule.form == kDueHours)
        return rule.dailyHours > 0 ? R2(dailyWage / rule.dailyHours * rule.hours) : 0.0;
    if (rule.form == kDueAmount)
        return R2(rule.amount);
    return 0.0;
}

namespace {

const QStringList kUnionFields{QStringLiteral("sendika_kodu"),   QStringLiteral("sendika_adi"),
                               QStringLiteral("kesinti_tutari"), QStringLiteral("kesinti_orani"),
                               QStringLiteral("kesinti_saat"),   QStringLiteral("kesinti_cal_saati"),
                               QStringLiteral("kesinti_sekli"),  QStringLiteral("vergi_muaf")};

double amountOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0.0;
    }
}

} // namespace

int UnionStore::saveUnion(const QVariantMap& row) const
{
    if (row.value(QStringLiteral("sendika_kodu")).toString().isEmpty())
        return 0;
    QVariantList values;
    for (const QString& f : kUnionFields)
        values << row.value(f);
    const int sid = row.value(QStringLiteral("sid")).toInt();
    if (sid > 0 && scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sendika WHERE sid = ?"), {sid}).toInt() > 0) {
        QStringList sets;
        for (const QString& f : kUnionFields)
            sets << f + QStringLiteral(" = ?");
        exec(m_db, QStringLiteral("UPDATE sendika SET %1 WHERE sid = ?").arg(sets.join(QStringLiteral(", "))),
             values << sid);
        return sid;
    }
    QSqlQuery q = exec(m_db, QStringLiteral("INSERT INTO sendika (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                 .arg(kUnionFields.join(QStringLiteral(", "))),
                       values);
    return q.lastInsertId().toInt();
}

void UnionStore::removeUnion(int sid) const
{
    // Members keep the rule they copied.
    exec(m_db, QStringLiteral("DELETE FROM sendika WHERE sid = ?"), {sid});
}

int UnionStore::saveMember(const MemberInput& in) const
{
    if (in.personCode.trimmed().isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgPickPersonFirst));
        return 0;
    }
    Transaction t(m_db);
    int ssid = scalar(m_db, QStringLiteral("SELECT ssid FROM sendikalilar WHERE sperkodu = ? ORDER BY ssid LIMIT 1"),
                      {in.personCode})
                   .toInt();
    if (ssid <= 0)
        ssid = exec(m_db, QStringLiteral("INSERT INTO sendikalilar (sperkodu) VALUES (?)"), {in.personCode})
                   .lastInsertId()
                   .toInt();
    exec(m_db,
         QStringLiteral("UPDATE sendikalilar SET sadi = ?, ssoyadi = ?, sendika_kodu = ?, sendika_adi = ?, "
                        "skesinti_sekli = ?, vergi_muaf = ? WHERE ssid = ?"),
         {in.name, in.surname, in.unionCode, in.unionName, in.form, in.taxExempt, ssid});
    // An amount left empty (or 0) keeps what the member had.
    const struct { const char* field; const QString& text; } amounts[] = {
        {"kesinti_oran", in.rateText}, {"kesinti_tutari", in.amountText},
        {"kesinti_saat", in.hoursText}, {"kesinti_yap_saat", in.dailyHoursText}};
    for (const auto& a : amounts) {
        const double v = amountOf(a.text);
        if (v > 0)
            exec(m_db, QStringLiteral("UPDATE sendikalilar SET %1 = ? WHERE ssid = ?").arg(QString::fromLatin1(a.field)),
                 {v, ssid});
    }
    t.commit();
    return ssid;
}

void UnionStore::removeMember(int ssid) const
{
    exec(m_db, QStringLiteral("DELETE FROM sendikalilar WHERE ssid = ?"), {ssid});
}

UnionRule UnionStore::memberRule(const QString& personCode) const
{
    QSqlQuery q = exec(m_db,
                       QStringLiteral("SELECT skesinti_sekli, kesinti_tutari, kesinti_oran, kesinti_saat, "
                                      "kesinti_yap_saat FROM sendikalilar WHERE sperkodu = ? ORDER BY ssid LIMIT 1"),
                       {personCode});
    if (!q.next())
        return {};
    return UnionRule{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toDouble()};
}

} // namespace velmora
