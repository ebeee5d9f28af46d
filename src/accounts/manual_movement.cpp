#include "accounts/manual_movement.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "personnel/pers_schema.h"

#include <optional>

namespace velmora::accounts {

namespace {

double amountOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

ManualMovements::ManualMovements(const QSqlDatabase& db) : m_store(db) {}

std::optional<PersonPick> ManualMovements::person(const QString& code) const
{
    if (code.isEmpty())
        return std::nullopt;
    const auto p = RowStore(m_store.db(), pers::table).first(Where(QStringLiteral("pkod"), code));
    if (!p)
        return std::nullopt;
    return PersonPick{code, p->text(QStringLiteral("adi")) + u' ' + p->text(QStringLiteral("soyadi")), p->text(QStringLiteral("isyeri")),
                      p->text(QStringLiteral("calistigi_bolum"))};
}

std::optional<qint64> ManualMovements::save(const MovementForm& given, const std::function<QString(Row&)>& beforeWrite)
{
    MovementForm f = given;
    bool pickedPerson = false;
    const std::optional<Row> stored = f.bid > 0 ? m_store.load(f.bid) : std::nullopt;
    if (f.bid > 0 && !stored) {
        // The movement corrected is no longer in the open file: never a new movement instead.
        prompter().warning(QString::fromUtf8(kMsgRecordGone));
        return std::nullopt;
    }
    if (stored && stored->text(cari::code) == f.code) {
        // A correction of the same person keeps what was written with the movement.
        f.name = stored->text(cari::name);
        f.workplace = stored->text(cari::workplace);
        f.department = stored->text(cari::department);
    } else if (f.code.size() >= 2) {
        pickedPerson = true;
        const auto p = person(f.code);
        if (!p) {
            prompter().info(QString::fromUtf8(kMsgNoSuchPerson));
            return std::nullopt;
        }
        f.name = p->name;
        f.workplace = p->workplace;
        f.department = p->department;
    }
    if (f.name.size() < 2) {
        prompter().info(QString::fromUtf8(kMsgNameMissing));
        return std::nullopt;
    }
    if (f.code.size() < 2) {
        prompter().info(QString::fromUtf8(kMsgCodeMissing));
        return std::nullopt;
    }
    const double debit = amountOf(f.debitText);
    const double credit = amountOf(f.creditText);
    if (debit <= 0 && credit <= 0) {
        prompter().info(QString::fromUtf8(kMsgAmountMissing));
        return std::nullopt;
    }
    if (debit > 0 && credit > 0) {
        prompter().info(QString::fromUtf8(kMsgOnlyOneAmount));
        return std::nullopt;
    }
    const QString question = f.name + QStringLiteral(" isimli personele ") + QStringLiteral("\n\r") +
                             formatNumber(debit > 0 ? debit : credit, QStringLiteral("#,###.00")) +
                             (debit > 0 ? QStringLiteral(" Borç kaydı yapılacaktır.") : QStringLiteral(" Alacak kaydı yapılacaktır.")) +
                             QStringLiteral("\n\r") + QStringLiteral("Devam edilsinmi?");
    if (prompter().yesNo(question, Icon::Question) != Answer::Yes)
        return std::nullopt;
    Row r{{cari::code, f.code},
          {cari::name, f.name},
          {cari::workplace, f.workplace},
          {cari::department, f.department},
          {cari::currency, f.currency},
          {cari::date, f.date},
          {cari::debit, debit > 0 ? QVariant(debit) : QVariant()},
          {cari::credit, credit > 0 ? QVariant(credit) : QVariant()},
          {cari::description, f.description},
          {cari::kind, f.kind},
          {cari::month, f.month},
          {cari::year, QVariant()}};
    if (f.month.size() >= 4)
        r.set(cari::year, amountOf(f.month.left(4)));
    // The marker is never written here: a corrected automatic movement stays its source's.
    // The checks and the write in one transaction: another instance's change of the movement,
    // and the card of a person picked here (deleted meanwhile by another copy: refused).
    std::optional<Transaction> tx(std::in_place, m_store.db());
    QString refusal = pickedPerson ? personGoneRefusal(m_store.db(), f.code, f.name) : QString();
    if (refusal.isEmpty() && stored) {
        r.set(cari::bid, f.bid);
        if (beforeWrite)
            refusal = beforeWrite(r);
    }
    if (!refusal.isEmpty()) {
        tx.reset();
        prompter().warning(refusal);
        return std::nullopt;
    }
    qint64 key = f.bid;
    if (stored)
        m_store.update(r);
    else
        key = m_store.insert(r);
    tx->commit();
    return key;
}

} // namespace velmora::accounts
