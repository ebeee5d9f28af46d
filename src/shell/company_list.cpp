/*
 * Builds the SELECT behind the company list and keeps the passive-companies choice in an ini file.
 * Title clicks change the query's order field and direction, and the statement is put together
 * from that state on request. The query does not read the stored choice itself; a caller has to
 * carry it into `showPassive`.
 */
#include "shell/company_list.h"

#include "common/database.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/schema.h"

#include <QStringList>

namespace velmora::shell {

namespace {
const QString kBackupFile = QStringLiteral("Yedekler.dan");
const QString kSection = QStringLiteral("OtoYedekler");
const QString kKey = QStringLiteral("Pasifler");
} // namespace

bool CompanyListQuery::isListedField(const QString& field)
{
    static const QStringList listed{QStringLiteral("kodu"), QStringLiteral("firmaadi"), QStringLiteral("bostext2")};
    return listed.contains(field);
}

bool CompanyListQuery::clickTitle(const QString& field)
{
    if (!isListedField(field))
        return false;
    // The direction turns on a click on any listed column: from the start state, a first click on
    // `kodu` gives `kodu` DESC.
    direction = direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    orderField = field;
    return true;
}

QString CompanyListQuery::sql() const
{
    // Only what the list shows: the e-declaration secrets never reach the list's model.
    QString s = QStringLiteral("SELECT fid, kodu, firmaadi, bostext2 FROM firmalar ");
    if (!showPassive)
        s += QStringLiteral("WHERE (bostext2 = 'Aktif' OR bostext2 IS NULL OR bostext2 = '') ");
    // `orderField` is public, so it is checked again here before it enters the statement.
    const QString field = isListedField(orderField) ? orderField : QStringLiteral("firmaadi");
    // Names sort by the Turkish alphabet.
    s += QStringLiteral("ORDER BY %1 COLLATE %2").arg(quoteIdent(field), QString::fromLatin1(kTurkishCollation));
    if (direction == QLatin1String("DESC"))
        s += QStringLiteral(" DESC");
    // Rows with equal values keep a fixed order by key.
    return s + QStringLiteral(", fid");
}

bool readShowPassive()
{
    // Any value but "2" counts as shown.
    return IniFile(Paths::data(kBackupFile)).readString(kSection, kKey) != QLatin1String("2");
}

bool writeShowPassive(bool show)
{
    IniFile ini(Paths::data(kBackupFile));
    ini.writeString(kSection, kKey, show ? QStringLiteral("1") : QStringLiteral("2"));
    return ini.save();
}

} // namespace velmora::shell
