#pragma once
#include "common/code_name_pair.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace velmora {

// How the two search words of the profession list combine.
enum class Connective { Ve, Veya };

// The profession filter: with no second word a row stays when the first word occurs in its
// name (Turkish lower case) or in its code as stored; with "VEYA" when either word does;
// with "VE" when both occur in the name, or both in the code. An empty word occurs nowhere.
bool professionMatches(const QString& name, const QString& code, const QString& w1, const QString& w2,
                       Connective connective);

struct Profession {
    QString code = {}; // `meslek_kodu`
    QString name = {}; // `meslek_adi`
};

// The list `meslekler` of AnaData/MeslekAna.db, read only.
class ProfessionList {
public:
    explicit ProfessionList(QSqlDatabase db) : m_db(std::move(db)) {}
    // Every profession ordered by `meslek_kodu` or `meslek_adi` (any other field: the code).
    QList<Profession> all(const QString& orderField = QStringLiteral("meslek_kodu"), bool descending = false) const;
    static QList<Profession> filtered(const QList<Profession>& rows, const QString& w1, const QString& w2,
                                      Connective connective);

private:
    QSqlDatabase m_db;
};

// The profession code and name typed apart ("İşkur (SGK) Meslek Kodu", "İşkur (SGK) Meslek Adı") name
// one profession of the list: the edit left fills the other, or is refused (see leaveCodeName).
CodeNameLeave leaveProfession(const QList<Profession>& list, bool codeLeft, const QString& code, const QString& name);

// The profession window's picker modes: opened from the personnel card, or from the task bar.
namespace professionmode {
inline const QString Card = QStringLiteral("personelozluk");
inline const QString MainWindow = QStringLiteral("anasayfa");
} // namespace professionmode

inline constexpr const char* kMsgPickOnlyFromCard =
    "Seçme işlemini sadece Personel Özlük dosya girişi menüsünden girerek yapabilirsini!";
inline constexpr const char* kMsgCardNeedsPerson = "Seçme işlemi için personel girişi yapmalısınız!";

} // namespace velmora
