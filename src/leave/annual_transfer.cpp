/*
 * Builds two confirmation questions and copies one person's leave rows from a source database to a
 * target one. transferAnnualLeave reads both source lists, then inserts the entitlements first and
 * remembers new keys by year, because the usages inserted after them take their link from those
 * keys. The source is only read, and the inserts all belong to one transaction on the target.
 */
#include "leave/annual_transfer.h"

#include "common/database.h"
#include "common/row_store.h"
#include "leave/annual_leave_schema.h"

#include <QHash>

namespace velmora::leave {

QString transferMarkQuestion(const QString& companyCode, const QString& pkod, const QString& adi,
                             const QString& soyadi)
{
    return u'"' + companyCode + QStringLiteral("\" kodlu firmadan\n\r\"") + pkod + QStringLiteral("\" personel kodlu \"") +
           adi + u' ' + soyadi +
           QStringLiteral("\" isimli personelin\n\ryıllık izin hakedişleri ve kullanımları seçeceğiniz firmadaki "
                          "personelden aktarılacaktır!\n\r\n\rBu işlem öncesi geri dönüş için programın yedeğini "
                          "mutlaka alın!\n\r\n\rİşleme devam edilsinmi?");
}

QString transferQuestion(const QString& sourceCode, const QString& targetCode)
{
    return QStringLiteral("AKTARIM İŞLEMİ \"") + sourceCode +
           QStringLiteral("\" KODLU FİRMADAKİ YILLIK İZİNLER VE KULLANIMLARI\n\r\"") + targetCode +
           QStringLiteral("\" KODLU FİRMADAKİ YILLIK İZİNLER VE KULLANIMLARA AKTARACAKTIR.\n\r\n\rBU İŞLEMİN DOĞRU "
                          "ÇALIŞABİLMESİ İÇİN İKİ FİRMADAKİ PERSONEL\n\rADLARI BİREBİR TUTARLI OLMALIDIR!\n\r\n\r"
                          "DEVAM EDİLSİNMİ?");
}

namespace {

const QString kIzid = QStringLiteral("izid");
const QString kLink = QStringLiteral("yitakipid");
const QString kPerno = QStringLiteral("perno");
const QString kPkod = QStringLiteral("pkod");
const QString kYear = QStringLiteral("izin_yili");

// The source row under the target person: every field but the key, the link and the person.
Row copied(const Row& source, const TransferTarget& to)
{
    Row r = source;
    // A key of the source file identifies nothing in the target: the insert returns the row's new
    // key, and a usage gets its link from those new keys later.
    r.drop(kIzid);
    r.drop(kLink);
    r.set(kPerno, to.perno);
    r.set(kPkod, to.pkod);
    return r;
}

} // namespace

TransferOutcome transferAnnualLeave(const QSqlDatabase& source, const QString& sourcePkod,
                                    const QSqlDatabase& target, const TransferTarget& to)
{
    TransferOutcome out;
    RowStore targetEntitlements(target, entitlementTableDef());
    RowStore targetUsages(target, usageTableDef());
    try {
        // The target's check is read inside the write: another copy moving the same person's
        // history lands before it (and is seen) or after this whole write.
        Transaction tx(target);
        // Returning here skips the commit; nothing has been inserted yet, so both counts stay 0.
        if (targetEntitlements.exists(Where(kPkod, to.pkod))) {
            out.result = TransferOutcome::Result::TargetHasEntitlements;
            return out;
        }
        const RowStore sourceEntitlements(source, entitlementTableDef());
        const RowStore sourceUsages(source, usageTableDef());
        // This order decides which entitlement is the first of its year; within one year izid
        // settles it.
        const auto entitlements = sourceEntitlements.list(Where(kPkod, sourcePkod), {Order{kYear}, Order{kIzid}});
        const auto usages = sourceUsages.list(Where(kPkod, sourcePkod),
                                              {Order{QStringLiteral("izin_cikis_tarihi")}, Order{kIzid}});

        QHash<qint64, qint64> firstOfYear; // izin_yili -> the first copied entitlement of that year
        for (const Row& e : entitlements) {
            const qint64 id = targetEntitlements.insert(copied(e, to));
            // QHash::insert replaces an existing value, so this check keeps the first. If two
            // entitlements of 2020 are copied as 31 and then 32, the map holds 31 for 2020 and the
            // usages of 2020 link to 31.
            if (!firstOfYear.contains(e.integer(kYear)))
                firstOfYear.insert(e.integer(kYear), id);
            ++out.entitlements;
        }
        for (const Row& u : usages) {
            Row r = copied(u, to);
            if (const auto it = firstOfYear.constFind(u.integer(kYear)); it != firstOfYear.cend())
                r.set(kLink, *it);
            else
                r.clear(kLink);
            targetUsages.insert(r);
            ++out.usages;
        }
        tx.commit();
    } catch (const DbError& e) {
        const QString why = e.driverText().isEmpty() ? e.text() : e.text() + u' ' + e.driverText();
        // The counts may already include rows inserted before the failure, so the outcome is built
        // afresh with zeros. Unwinding has destroyed tx uncommitted before this handler runs.
        out = TransferOutcome{TransferOutcome::Result::Failed, 0, 0, why};
    }
    return out;
}

} // namespace velmora::leave
