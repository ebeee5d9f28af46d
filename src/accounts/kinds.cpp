#include "accounts/kinds.h"

#include "common/cp1254.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/turkish_text.h"

#include <QFileInfo>

namespace velmora::accounts {

QString KindList::path()
{
    return Paths::data(QString::fromLatin1(kKindsFile));
}

QStringList KindList::builtIn()
{
    return {QStringLiteral("Net Ücreti"),    QStringLiteral("BES Kesintisi"), QStringLiteral("İcra Kesintisi"),
            QStringLiteral("Banka Ödemesi"), QStringLiteral("Mesai Tutarı"),  QStringLiteral("Yemek Ücreti"),
            QStringLiteral("Prim İkramiye"), QStringLiteral("Yol Parası"),    QStringLiteral("Aile Yardımı"),
            QStringLiteral("İlave Ücret"),   QStringLiteral("İş Riski")};
}

QStringList KindList::load()
{
    return QFileInfo::exists(path()) ? readListFile(path()) : builtIn();
}

KindList::AddResult KindList::add(const QString& kind, QString* error)
{
    if (kind.isEmpty())
        return AddResult::Empty;
    if (const QString bad = notInCp1254(kind); !bad.isEmpty() || hasControlCharacters(kind)) {
        if (error)
            *error = QString::fromUtf8(kMsgKindLetters).arg(bad.isEmpty() ? QStringLiteral("?") : bad);
        return AddResult::BadLetters;
    }
    QStringList kinds = load();
    const QString folded = TrLowerCase(kind);
    for (const QString& k : kinds)
        if (TrLowerCase(k) == folded)
            return AddResult::Exists;
    kinds << kind;
    return writeListFile(path(), kinds, error) ? AddResult::Added : AddResult::WriteFailed;
}

bool KindList::removeAt(int index, QString* error)
{
    QStringList kinds = load();
    if (index < 0 || index >= kinds.size())
        return false;
    kinds.removeAt(index);
    return writeListFile(path(), kinds, error);
}

} // namespace velmora::accounts
