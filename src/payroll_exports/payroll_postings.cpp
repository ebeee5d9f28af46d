/*
 * Turns a month's payroll rows into movements of the personnel accounts and later finds the
 * movements that no longer agree with the payroll. runPayrollPosting settles the target file and
 * the user's consent, then calls postNetAccrual or postPayments, which build the movements from
 * the shown rows and hand them to AccountPoster. The table of payment kinds drives both the
 * posting and the stale check. Both also subtract advances already debited from the advance
 * window, so that arithmetic has to stay the same in the two places.
 */
#include "payroll_exports/payroll_postings.h"

#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/schema.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/other_company.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <tuple>

namespace velmora::payroll_exports {

namespace {

using namespace accounts;

const QString kBreak = QStringLiteral("\n\r");

// One payment kind: the marker its movements are posted under, the payroll column holding the
// amount, and a pointer to the panel flag that switches it on. postPayments and
// stalePayrollPostings both loop over the table below, so a kind added there is posted and checked
// alike, provided its marker has a "banka" source. Mind that Enforcement1 reads `kes2` and
// Enforcement2 reads `kes1`.
struct Kind {
    qint64 marker;
    const char* amountField;
    const char* text; // after the month's name
    bool PostingPanel::*checked;
};

// The payment kinds in the order they are written for each person.
const Kind kPayments[] = {
    {marker::BankPayment, "odenecek", " Ayı Bordro Net Ücreti Banka Ödemesi", &PostingPanel::bank},
    {marker::PayrollAdvance, "avans_kesintisi", " Ayı Bordro Avans Ödemesi", &PostingPanel::advance},
    {marker::Pension, "bes_tutar", " Ayı Bordro Net Ücreti BES Kesintisi", &PostingPanel::pension},
    {marker::Enforcement1, "kes2", " Ayı Bordro Net Ücreti İCRA Kesintisi", &PostingPanel::fixedEnforcement},
    {marker::Enforcement2, "kes1", " Ayı Bordro Net Ücreti İCRA Kesintisi", &PostingPanel::quarterEnforcement},
};

// The fields every movement takes from its payroll row and the tab.
Row movement(const Row& b, const PayrollMonth& m, const PostingPanel& panel, const PostingSource& source,
             const char* text, double amount)
{
    const QString key = b.text(QStringLiteral("bordro_ay"));
    // A payroll row without a year takes the year of the working month, so the movement does not
    // end up with year 0.
    const double year = b.isEmpty(QStringLiteral("bordroyil")) ? double(m.month.year()) : b.number(QStringLiteral("bordroyil"));
    // The source's side decides whether the amount lands in the credit or the debit column; the
    // other one is not set here. The description joins the month's name and the kind's text, as in
    // "Ocak Ayı Bordro Avans Ödemesi".
    return Row{{cari::code, b.text(QStringLiteral("personel_kodu"))},
               {cari::name, b.text(QStringLiteral("personel_adi")) + u' ' + b.text(QStringLiteral("personel_soyadi"))},
               {cari::workplace, b.text(QStringLiteral("isyeri"))},
               {cari::department, b.text(QStringLiteral("calis_bolum"))},
               {cari::month, key},
               {cari::year, year},
               {cari::date, QDateTime(panel.date, QTime(0, 0))},
               {cari::currency, panel.currency},
               {cari::description, m.monthName + QString::fromUtf8(text)},
               {cari::kind, source.kind},
               {source.side == Side::Credit ? cari::credit : cari::debit, amount}};
}

// Looks a source up and turns a missing one into a DbError, which runPayrollPosting reports like a
// failed write. stalePayrollPostings keeps the address of the returned reference, so the sources
// must outlive the call.
const PostingSource& sourceOf(const char* flag, qint64 m)
{
    const PostingSource* s = postingSource(QString::fromLatin1(flag), m);
    if (!s)
        throw DbError(QStringLiteral("Aktarım kaynağı tanımlı değil: %1").arg(m));
    return *s;
}

// The persons with a payroll row of the month, whatever the window shows. Only the month's own
// file is tidied by them: another company's accounts hold that company's own postings.
std::optional<QSet<QString>> monthPersons(const PayrollMonth& m, const QSqlDatabase& target)
{
    // Connection names tell whether the target is the month's own file. Without a value the poster
    // gets no set of persons, and nobody's movements are removed for being absent from the
    // payroll.
    if (target.connectionName() != m.db.connectionName())
        return std::nullopt;
    QSet<QString> codes;
    // Filtered by month alone, not by the restriction: with the window narrowed to one department,
    // the persons of the other departments would otherwise count as gone and lose their movements.
    for (const Row& r : RowStore(m.db, QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), m.month.text())))
        codes.insert(r.text(QStringLiteral("personel_kodu")));
    return codes;
}

} // namespace

PayrollPostingResult postNetAccrual(const PayrollMonth& m, const QSqlDatabase& target, const PostingPanel& panel)
{
    const PostingSource& source = sourceOf("bordro", marker::NetPay);
    std::vector<Row> rows;
    for (const Row& b : monthRows(m))
        rows.push_back(movement(b, m, panel, source, " Ayı Bordro Net Ücreti Tahakkuku", b.number(QStringLiteral("net_hakedis"))));
    PostingOptions options;
    // An accrual of 0 is posted as a movement too, unlike a payment, which is removed when it
    // falls to 0.
    options.postZero = true;
    options.persons = monthPersons(m, target);
    // The accrual is a single kind and takes one post call; postPayments makes a call for each
    // kind and therefore holds them together in its own transaction.
    const PostingReport r = AccountPoster(target).post(source, m.month.text(), rows, options);
    PayrollPostingResult out;
    out.written = r.appended + r.updated;
    out.removed = r.removed;
    return out;
}

PayrollPostingResult postPayments(const PayrollMonth& m, const QSqlDatabase& target, const PostingPanel& panel)
{
    const std::vector<Row> shown = monthRows(m);
    const std::optional<QSet<QString>> persons = monthPersons(m, target);
    PayrollPostingResult result;
    // Opened before the advances are read and committed after the last kind, so a failure at the
    // fourth kind also takes back the first three.
    Transaction tx(target);
    AccountPoster poster(target);
    // What the advance window debited for the month, read inside this write.
    const QHash<QString, accounts::WindowAdvance> fromWindow = panel.advance ? accounts::advancesPostedFromWindow(target, m.month.text()) : QHash<QString, accounts::WindowAdvance>();
    for (const Kind& k : kPayments) {
        const PostingSource& source = sourceOf("banka", k.marker);
        PostingOptions options;
        options.persons = persons;
        // Stays empty for an unchecked kind. In the month's own file the post call still runs, to
        // remove movements of persons who left the payroll; in another company's file there is
        // nothing to tidy and the kind is skipped.
        std::vector<Row> rows;
        if (panel.*k.checked) { // an unchecked kind keeps what was posted before for the month's persons
            rows.reserve(shown.size());
            for (const Row& b : shown) {
                // Only the advance is reduced by what the advance window debited. Deducted 5000
                // and posted 3000 leave 500000 - 300000 = 200000 kuruş, so 2000 is written; with
                // 6000 posted the difference is negative and is held at 0.
                double amount = b.number(QString::fromLatin1(k.amountField));
                if (k.marker == marker::PayrollAdvance && amount > 0)
                    if (const qint64 posted = fromWindow.value(b.text(QStringLiteral("personel_kodu"))).kurus; posted > 0) {
                        // Noted before the amount is reduced, so the message can show the full
                        // deduction beside the posted sum.
                        result.advances.push_back({b.text(QStringLiteral("personel_kodu")) + u' ' + b.text(QStringLiteral("personel_adi"))
                                                       + u' ' + b.text(QStringLiteral("personel_soyadi")),
                                                   amount, double(posted) / 100});
                        amount = double(std::max<qint64>(0, toKurus(amount) - posted)) / 100;
                    }
                rows.push_back(movement(b, m, panel, source, k.text, amount));
            }
            // Rows with amount 0 are handed on as well, not filtered out above; that is how the
            // poster learns whose earlier movement has to go.
            options.removeFallenToZero = true;
        } else if (!persons) {
            continue;
        }
        const PostingReport r = poster.post(source, m.month.text(), rows, options);
        result.written += r.appended + r.updated;
        result.removed += r.removed;
    }
    // Reached only when all kinds went through; an exception on the way skips it.
    tx.commit();
    return result;
}

QString advancesAlreadyPostedText(const std::vector<AdvanceAlreadyPosted>& advances)
{
    if (advances.empty())
        return {};
    QString t = QStringLiteral("Aşağıdaki personelin avansı \"Avans İşlemleri\" penceresinden cari hesaba aktarılmıştı; "
                               "bordronun avans kesintisi cari hesaba ikinci kez borç yazılmadı:");
    for (const AdvanceAlreadyPosted& a : advances) {
        t += kBreak + a.person + QStringLiteral(": bordroda avans ") + formatMoney(a.deducted) + QStringLiteral(", avans penceresinden aktarılan ")
             + formatMoney(a.posted);
        // Compared in whole kuruş, so tiny differences between doubles do not count. Deducted 5000
        // against posted 3000 adds the remaining 2000 to the line, 3000 against 5000 adds the
        // request to check the advance records, and equal sums add nothing.
        if (toKurus(a.deducted) > toKurus(a.posted))
            t += QStringLiteral(", bordrodan aktarılan kalan ") + formatMoney(a.deducted - a.posted);
        else if (toKurus(a.deducted) < toKurus(a.posted))
            t += QStringLiteral(" (avans penceresinden aktarılan bordrodaki avanstan fazla; avans kayıtlarını kontrol edin)");
    }
    return t;
}

std::vector<StalePosting> stalePayrollPostings(const QSqlDatabase& db, const WorkingPeriod& month)
{
    std::vector<StalePosting> out;
    // A file without the accounts table has no postings to compare, and leaving here keeps the
    // queries below from failing on it.
    if (!presentTables(db).contains(perscariTable().name, Qt::CaseInsensitive))
        return out;
    // Each posting and the row's amount it is made from.
    std::vector<std::pair<const PostingSource*, QString>> figures{{&sourceOf("bordro", marker::NetPay), QStringLiteral("net_hakedis")}};
    // Follows the order of the posting, with the net accrual already in front.
    for (const Kind& k : kPayments)
        figures.emplace_back(&sourceOf("banka", k.marker), QString::fromLatin1(k.amountField));
    // The month's rows are read once a kind was posted for the month: a month never posted
    // (the run of a new month) reads none.
    std::optional<std::vector<Row>> monthRows;
    QHash<QString, accounts::WindowAdvance> fromWindow;
    for (const auto& [source, field] : figures) {
        // Handed to findStalePostings as a function, so the payroll is read only if it is called.
        // The first call fills the rows and the advances, and later kinds reuse them. Source and
        // field get captures of their own because C++17 does not let a lambda capture structured
        // bindings directly.
        const auto now = [&, source = source, field = field] {
            if (!monthRows) {
                // The local name hides the function monthRows: these rows are chosen by month
                // alone, so a restriction in the window does not narrow the check.
                monthRows = RowStore(db, QStringLiteral("bordro"))
                                .list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{QStringLiteral("personel_kodu")}});
                fromWindow = accounts::advancesPostedFromWindow(db, month.text());
            }
            std::vector<PostedFigure> held;
            held.reserve(monthRows->size());
            for (const Row& r : *monthRows) {
                const QString code = r.text(QStringLiteral("personel_kodu"));
                double amount = r.number(field);
                // The payroll's advance movement holds what the advance window has not debited.
                if (source->marker == marker::PayrollAdvance && toKurus(amount) > 0)
                    amount = double(std::max<qint64>(0, toKurus(amount) - fromWindow.value(code).kurus)) / 100;
                // Persons with amount 0 are included, so a payment posted earlier can be compared
                // with a row that now holds nothing.
                held.push_back({code, r.text(QStringLiteral("personel_adi")) + u' ' + r.text(QStringLiteral("personel_soyadi")), amount});
            }
            return held;
        };
        findStalePostings(db, *source, month.text(), source->label, now, out);
    }
    return out;
}

QString stalePostingsText(const QString& monthName, const std::vector<StalePosting>& stale)
{
    if (stale.empty())
        return {};
    return monthName + QStringLiteral(" ayının cari hesap aktarımları bordronun önceki tutarlarından yapılmıştı. "
                                      "Aşağıdaki aktarımlar bordronun şimdiki tutarlarını tutmuyor:")
           + kBreak + stalePostingLines(stale, QStringLiteral("bordroda")) + kBreak + kBreak
           + QStringLiteral("Bu personelin aktarımlarını bordro penceresinin \"Cari Hesaba Aktarma\" bölümünden yeniden "
                            "yapın (\"Net Ücreti Cari Hesaba Aktar\", \"Ödemeleri Cari Hesaba Aktar\"): önceki kayıtlar "
                            "yerinde düzeltilir.");
}

QString otherCompanyWarning(const QString& ownCode, const QString& targetCode)
{
    return QStringLiteral("AKTARIM İŞLEMİ \"") + ownCode + QStringLiteral("\" KODLU FİRMADAKİ İŞLEMİ") + kBreak + u'"' +
           targetCode + QStringLiteral("\" KODLU FİRMADAKİ CARİ HESABA AKTARACAKTIR.") + kBreak + kBreak +
           QStringLiteral("BU İŞLEMİN DOĞRU ÇALIŞABİLMESİ İÇİN İKİ FİRMADAKİ PERSONEL") + kBreak +
           QStringLiteral("KODLARI VE ADLARI BİREBİR TUTARLI OLMALIDIR!") + kBreak;
}

bool runPayrollPosting(PayrollPosting which, const PayrollMonth& m, const PostingPanel& panel, const PostingTarget& target)
{
    // Picks the question, the posting and the completion message together, so the three always
    // belong to the same button.
    const bool net = which == PayrollPosting::NetAccrual;
    // A month without payroll rows has nothing to post: never "tamamlandı" over nothing.
    if (monthRows(m).empty()) {
        prompter().info(QString::fromUtf8(kMsgNothingToPost));
        return false;
    }
    // Starts as the month's own connection; monthPersons recognises the own file by that
    // connection's name.
    QSqlDatabase db = m.db;
    bool other = false;
    if (target.otherCompany) {
        // The other company's file is opened only once it is known, is not the open one and
        // the user confirmed it by name.
        const auto opened = shell::openOtherCompanyForWriting(target.code, otherCompanyWarning(session().companyCode(), target.code));
        // Nothing was opened on this path, so there is nothing to close.
        if (!opened)
            return false;
        db = *opened;
        other = true;
    }
    // Each exit after this point calls it before leaving. For the open company it does nothing, as
    // that connection belongs to the running program and must stay open.
    const auto closeOther = [other] {
        if (other)
            connections().close(Conn::OtherCompany);
    };
    // Asked even after the other company was confirmed: that answer concerned the target, this one
    // the posting itself.
    if (prompter().yesNo(QString::fromUtf8(net ? kAskNetAccrual : kAskPayments), Icon::None) != Answer::Yes) {
        closeOther();
        return false;
    }
    PayrollPostingResult posted;
    try {
        if (net)
            posted = postNetAccrual(m, db, panel);
        else
            posted = postPayments(m, db, panel);
    } catch (const DbError& e) {
        // Closed before the message, so the other company's file is not held open while the user
        // reads it.
        closeOther();
        prompter().error(QString::fromUtf8(kMsgPostingFailed) + kBreak + e.text() +
                         (e.driverText().isEmpty() ? QString() : kBreak + e.driverText()));
        return false;
    }
    closeOther();
    // Empty after a net accrual, since only postPayments fills the list.
    const QString advances = advancesAlreadyPostedText(posted.advances);
    prompter().info(QString::fromUtf8(net ? kDoneNetAccrual : kDonePayments) + (advances.isEmpty() ? QString() : kBreak + kBreak + advances));
    return true;
}

} // namespace velmora::payroll_exports
