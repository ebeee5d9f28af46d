#include "payroll/bordro_personnel_update.h"

#include "common/database.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"

#include <QHash>

namespace velmora::payroll {

namespace {
// Row column and card column.
struct Copied {
    const char* row;
    const char* card;
};
const Copied kCopied[] = {
    {"calis_bolum", "calistigi_bolum"}, {"isyeri", "isyeri"},           {"personel_adi", "adi"},
    {"personel_soyadi", "soyadi"},      {"personel_kiz_soyad", "kizlik_soyadi"},
};
} // namespace

int IsyeriBolumGorevAktar(const QSqlDatabase& db)
{
    // The cards are read inside the write's transaction: a card another copy changes meanwhile
    // is copied as it now stands.
    Transaction tx(db);
    QHash<QString, Row> cards; // by the exact person code
    for (Row& c : RowStore(db, pers::table).list())
        cards.insert(c.text(QStringLiteral("pkod")), std::move(c));
    RowStore bordro(db, QStringLiteral("bordro"));
    int changed = 0;
    for (const Row& r : bordro.list()) {
        const auto card = cards.constFind(r.text(QStringLiteral("personel_kodu")));
        if (card == cards.constEnd() || card->integer(QStringLiteral("perno")) != r.integer(QStringLiteral("perno")))
            continue;
        Row update{{QStringLiteral("bid"), r.value(QStringLiteral("bid"))}};
        bool differs = false;
        for (const Copied& c : kCopied) {
            const QString value = card->text(QString::fromLatin1(c.card));
            const QString column = QString::fromLatin1(c.row);
            // An empty card field empties the column.
            update.set(column, value.isEmpty() ? QVariant() : QVariant(value));
            differs = differs || r.text(column) != value;
        }
        if (differs && bordro.update(update))
            ++changed;
    }
    tx.commit();
    return changed;
}

QString personnelUpdateQuestion()
{
    return QStringLiteral("Bu işlem tüm personellere İşyeri/Bölüm/Adı/Soyadı tanımlarını\n\rgüncelleyecek veya tanımlayacaktır."
                          "\n\r\n\rDevam etmek istediğinize eminmisiniz?");
}

QString personnelUpdateDone() { return QStringLiteral("Güncelleme tamamlandı!"); }

} // namespace velmora::payroll
