/*
 * Computes, fills and optionally stores the documents for the end of an employment: severance,
 * notice, releases, the notice letter, dismissal and resignation. endingItem maps an item index to
 * its function, and each function takes the same input and returns an EndingDocumentResult. The
 * severance and notice items check the dates, load the month's rates, compute, fill the template
 * and then offer to store the amounts; the others only fill a template. The result carries a
 * report only when the item ran to its end, so callers must test for one. The end-of-service date
 * and the employer block come from shared helpers.
 */
#include "documents/ending_documents.h"

#include "common/number_text.h"
#include "common/prompter.h"
#include "documents/ending_format.h"
#include "documents/ending_texts.h"
#include "reporting/report.h"
#include "reporting/row_source.h"

namespace velmora::documents {

// Defaulted here, where reporting/report.h makes Report a complete type, because destroying or
// replacing the held report needs its full definition.
EndingDocumentResult::EndingDocumentResult() = default;
EndingDocumentResult::EndingDocumentResult(EndingDocumentResult&&) noexcept = default;
EndingDocumentResult& EndingDocumentResult::operator=(EndingDocumentResult&&) noexcept = default;
EndingDocumentResult::~EndingDocumentResult() = default;

namespace {

const QString kWindow = QStringLiteral("Tozluk");

// The literals contain Turkish letters, so they are decoded as UTF-8; a Latin-1 conversion would
// garble the printed text.
QString s(const char* text) { return QString::fromUtf8(text); }

// QVariantMap gives its keys and its values in the same sorted order, which is what keeps the
// column names and the row's values aligned.
std::shared_ptr<reporting::MemoryTable> oneRowTable(const Row& row)
{
    const QVariantMap held = row.toMap();
    auto t = std::make_shared<reporting::MemoryTable>(held.keys());
    std::vector<QVariant> values;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        values.push_back(it.value());
    t->addRow(std::move(values));
    return t;
}

// The person must name a workplace before anything else counts: with an empty `isyeri` even a
// workplace supplied in the input is ignored. Otherwise the supplied row wins over a database
// lookup, and an invalid database means no workplace.
std::optional<Row> workplaceOf(const EndingDocumentInput& in)
{
    const QString name = in.person.text(s("isyeri"));
    if (name.isEmpty())
        return std::nullopt;
    if (in.workplace)
        return in.workplace;
    if (!in.db.isValid())
        return std::nullopt;
    return RowStore(in.db, s("isyeri")).first(Where(s("anaisyeri"), name));
}

// Opens the item's template with the person, the company and the workplace bound under the
// names the templates read.
std::unique_ptr<reporting::Report> openTemplate(const EndingDocumentInput& in, const QString& name)
{
    auto report = reporting::Report::open(kWindow, name);
    if (!report)
        return report;
    report->bindDataset(s("ffTable1"), oneRowTable(in.person));
    report->bindDataset(s("girisF.ffTable1"), oneRowTable(in.company));
    // Without a workplace this dataset is not bound at all, unlike the other two, which are bound
    // for every template that opens.
    if (const auto w = workplaceOf(in))
        report->bindDataset(s("isyeriF.isyeriTable"), oneRowTable(*w));
    return report;
}

// An employer block supplied in the input replaces the computed one as a whole. The memo names are
// parameters because the templates place the address and the number in different memos.
void writeEmployer(reporting::Report& r, const EndingDocumentInput& in, const QString& addressMemo, const QString& sgkMemo)
{
    const EndingEmployerBlock b = in.employer ? *in.employer : endingEmployerBlock(in);
    r.setMemoText(addressMemo, b.address);
    r.setMemoText(sgkMemo, b.sgkNumber);
}

// The end of service used for both computing and printing: the exit date when the person has one,
// otherwise the document date. A person without an exit date and a document date of 31 May is
// therefore treated as leaving on 31 May. Use hasExit where the difference matters.
QDate endOf(const EndingDocumentInput& in)
{
    const QDate exit = in.person.date(s("cikis_tarihi"));
    return exit.isValid() ? exit : in.documentDate;
}

bool hasExit(const EndingDocumentInput& in) { return in.person.date(s("cikis_tarihi")).isValid(); }

// The computation forms' document-date line: the end of service, or the date of printing.
void writeFormDate(reporting::Report& r, const EndingDocumentInput& in, const QDate& end)
{
    // Suppressing the date wins over printing it. The date printed is the end of service passed
    // in, not the document date as such; with neither option set, the report engine evaluates
    // [DATE] itself, which is why that branch writes an expression instead of plain text.
    if (in.printNoDate)
        r.setMemoText(s("Memo20"), QString());
    else if (in.printDocumentDate)
        r.setMemoText(s("Memo20"), endingDate(end));
    else
        r.setMemoExpressionText(s("Memo20"), s("[DATE]"));
}

// The rates belong to the month in which the service ends, not to the current month. A failure is
// told to the user here, so callers just stop on nullopt without a second message.
std::optional<PayrollParams> ratesOf(const EndingDocumentInput& in, const QDate& end)
{
    const WorkingPeriod month = WorkingPeriod::fromDate(end);
    // A rate source supplied in the input takes the place of the stored payroll parameters.
    const rates::MonthParams p = in.rates ? in.rates(month) : rates::loadPayrollParams(month);
    if (!p) {
        prompter().warning(p.failure().message());
        return std::nullopt;
    }
    return p.params();
}

QString amountOrEmpty(double v, bool show) { return show ? endingAmount(v) : QString(); }

} // namespace

// Starts from the company's address and number and replaces both only when the workplace option is
// on and a workplace is found; otherwise the company's values stand.
EndingEmployerBlock endingEmployerBlock(const EndingDocumentInput& in)
{
    EndingEmployerBlock b;
    const Row& c = in.company;
    b.address = c.text(s("adres")) + s("\n") + c.text(s("ilce")) + s(" / ") + c.text(s("il"));
    QStringList parts;
    for (const char* f : {"sskM", "sskISKOLU", "sskUNITEY", "sskUNITEE", "sskISYERISIRA", "sskILKODU", "sskILCE",
                          "sskKONTROL", "sskARACI"})
        parts << c.text(s(f));
    // Empty parts keep their dashes, so the nine parts are always joined by eight dashes. The
    // workplace variant below joins its two fields without any separator.
    b.sgkNumber = parts.join(QLatin1Char('-'));
    if (in.workplaceBased) {
        if (const auto w = workplaceOf(in)) {
            b.address = w->text(s("altisyeri2")) + s(" ") + w->text(s("altisyeri3"));
            b.sgkNumber = w->text(s("altisyeri1")) + w->text(s("aciklama"));
        }
    }
    return b;
}

// The order matters: the service is checked before rates are loaded, and the form is filled before
// storing is offered. The computed severance is put in the result before the template opens, so it
// survives a missing template or a cancelled store, while the report does not.
EndingDocumentResult severanceItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    SeveranceInput si;
    si.entry = in.person.date(s("giris_tarihi"));
    si.end = endOf(in);
    si.gross = in.person.number(s("aldigi_ucret_brut"));
    si.cardBonusCount = in.person.number(s("aldigi_ikramiye_say"));
    si.exemption = in.person.text(s("bosnot3"));
    si.settings = in.settings;
    // This first pass measures only the service and needs no rates, so a missing entry date or
    // less than a year of service ends the item before any rate lookup can raise its own warning.
    const SeveranceResult check = severanceService(si);
    if (check.status == SeveranceStatus::NoEntryDate) {
        prompter().warning(kEndingNoEntryDate);
        return out;
    }
    if (check.status == SeveranceStatus::UnderOneYear) {
        prompter().warning(kSeveranceUnderOneYear);
        return out;
    }
    const auto p = ratesOf(in, si.end);
    if (!p)
        return out;
    // The second pass takes the ceiling and the stamp tax rate of the month in which the service
    // ends.
    const SeveranceResult r = computeSeverance(si, p->kidemtavan, p->ktdv);
    out.severance = r;
    auto report = openTemplate(in, s("frReport3"));
    if (!report)
        return out;
    writeFormDate(*report, in, si.end);
    writeEmployer(*report, in, s("Memo70"), s("Memo72"));
    report->setMemoText(s("Memo38"), endingDate(si.end));
    report->setMemoText(s("Memo40"), endingAmount(r.bonusShare));
    // The bracketed explanation appears only with a bonus count above zero; an empty text is
    // written otherwise, so that nothing from the template remains in the memo.
    report->setMemoText(s("Memo41"), r.bonusCount > 0 ? s("(Yılda ") + numberText(r.bonusCount) + s(" Adet ") +
                                                            endingAmount(r.bonusAmount) + s("TL ikramiye. )")
                                                      : QString());
    report->setMemoText(s("Memo43"), endingAmount(r.meal));
    // The daily rate and day count are explained from two days upward; with one day or none the
    // memo is emptied, though the amount itself is still printed above. The other allowance
    // follows the same rule.
    report->setMemoText(s("Memo57"), r.mealDays >= 2 ? s("(") + endingAmount(in.settings.mealAmount) + s("TL Günlük, ") +
                                                           endingDays(r.mealDays) + s(" Gün )")
                                                     : QString());
    report->setMemoText(s("Memo59"), in.settings.otherName);
    report->setMemoText(s("Memo61"), endingAmount(r.other));
    report->setMemoText(s("Memo62"), r.otherDays >= 2 ? s("(") + endingAmount(in.settings.otherAmount) + s("TL Günlük, ") +
                                                            endingDays(r.otherDays) + s(" Gün )")
                                                      : QString());
    report->setMemoText(s("Memo18"), endingAmount(r.earnings));
    report->setMemoText(s("Memo44"), endingAmount(r.basis));
    report->setMemoText(s("Memo54"), in.settings.missingDaysText + s(" (Devamsızlık,istirahat vs.)"));
    // With 3 years, 20 further days and 1115 days in total this reads "3 Yıl - 20 Gün (Toplam 1115
    // Gün)".
    report->setMemoText(s("Memo45"), QString::number(r.service.years) + s(" Yıl - ") +
                                         QString::number(r.service.daysAfterYears) + s(" Gün (Toplam ") +
                                         QString::number(r.service.totalDays) + s(" Gün)"));
    report->setMemoText(s("Memo46"), endingAmount(r.amount));
    report->setMemoText(s("Memo47"), endingAmount(r.stampTax));
    report->setMemoText(s("Memo48"), endingAmount(r.net));
    // Storing is offered only now, after the template has opened and been filled, so no amounts
    // are offered for a form that could not be produced. The call is also told whether a real exit
    // date exists, since the end date may be just the document date.
    out.stored = offerSeveranceStore(in.db, in.person.integer(s("pid")), hasExit(in), r.amount, r.stampTax,
                                     &out.storedValues);
    if (out.stored == StoreOutcome::Cancelled)
        return out; // cancelled: the form is not printed either
    out.report = std::move(report);
    return out;
}

// Follows the steps of severanceItem, but the only check on the service is a valid entry date:
// under one year is no obstacle here. Income tax joins stamp tax, which is why the cumulative
// bases are looked up before the computation.
EndingDocumentResult noticeItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    NoticeInput ni;
    ni.entry = in.person.date(s("giris_tarihi"));
    ni.end = endOf(in);
    ni.gross = in.person.number(s("aldigi_ucret_brut"));
    ni.exemption = in.person.text(s("bosnot3"));
    ni.missingDays = in.settings.missingDays;
    if (!ni.entry.isValid()) {
        prompter().warning(kEndingNoEntryDate);
        return out;
    }
    const auto p = ratesOf(in, ni.end);
    if (!p)
        return out;
    CumulativeBases bases;
    // Without an exit date no payroll month is searched and the bases keep their initial values.
    // With one, missing payroll rows are only reported and the computation goes on with what was
    // found; the previous month is mentioned only if it was actually looked for.
    if (hasExit(in)) {
        bases = findCumulativeBases(in.db, in.person.text(s("pkod")), WorkingPeriod::fromDate(ni.end));
        if (!bases.exitMonthFound) {
            prompter().info(kNoticeNoExitMonthRow);
            if (bases.previousLooked && !bases.previousFound)
                prompter().info(kNoticeNoPreviousMonthRow);
        }
    }
    const NoticeResult r = computeNotice(ni, bases, *p);
    out.notice = r;
    auto report = openTemplate(in, s("frReport4"));
    if (!report)
        return out;
    writeFormDate(*report, in, ni.end);
    writeEmployer(*report, in, s("Memo58"), s("Memo63"));
    report->setMemoText(s("Memo38"), endingDate(ni.end));
    // The daily wage is a thirtieth of the monthly gross, whatever the month's length: 30,000
    // gives 1,000.
    report->setMemoText(s("Memo40"), endingAmount(ni.gross / 30));
    report->setMemoText(s("Memo43"), noticeServiceText(r, ni.missingDays));
    report->setMemoText(s("Memo61"), endingAmount(r.amount));
    report->setMemoText(s("Memo64"), r.period.note);
    report->setMemoText(s("Memo44"), endingAmount(r.cumulativeBase));
    report->setMemoText(s("Memo45"), endingAmount(r.incomeTax));
    report->setMemoText(s("Memo47"), endingAmount(r.stampTax));
    report->setMemoText(s("Memo48"), endingAmount(r.net));
    out.stored = offerNoticeStore(in.db, in.person.integer(s("pid")), hasExit(in), r.amount, r.stampTax, r.incomeTax,
                                  &out.storedValues);
    if (out.stored == StoreOutcome::Cancelled)
        return out; // cancelled: the form is not printed either
    out.report = std::move(report);
    return out;
}

// A text-only release: no amounts are computed or stored, so it needs neither rates nor an exit
// date. The same end date feeds the working period, the statement and the date memo, which keeps
// the three in agreement.
EndingDocumentResult releaseItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    auto report = openTemplate(in, s("frReport6"));
    if (!report)
        return out;
    const QDate entry = in.person.date(s("giris_tarihi"));
    report->setMemoText(s("Memo42"), releaseWorkingPeriod(entry, endOf(in)));
    report->setMemoText(s("Memo45"), in.exitReasonText);
    writeEmployer(*report, in, s("Memo61"), s("Memo18"));
    const QString endText = endingDate(endOf(in));
    report->setMemoText(s("Memo17"), releaseStatement(entry, in.company.text(s("firmaadi")), endText));
    report->setMemoText(s("Memo38"), endText);
    out.report = std::move(report);
    return out;
}

EndingDocumentResult releaseTotalItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    auto report = openTemplate(in, s("frReport21"));
    if (!report)
        return out;
    report->setMemoText(s("Memo38"), endingDate(endOf(in)));
    report->setMemoText(s("Memo42"), releaseWorkingPeriod(in.person.date(s("giris_tarihi")), endOf(in)));
    writeEmployer(*report, in, s("Memo61"), s("Memo18"));
    // Adds the two stored payments as they stand, without taking off taxes: 12,000 notice and
    // 45,000 severance print 57,000. A sum of zero leaves the memo empty. releasePayments reaches
    // its total differently, from amounts after tax plus net pay.
    const double paid = in.person.number(s("odenen_ihbar_tutari")) + in.person.number(s("odenen_kidem_tazminati"));
    report->setMemoText(s("Memo48"), amountOrEmpty(paid, paid > 0));
    report->setMemoText(s("Memo45"), in.exitReasonText);
    out.report = std::move(report);
    return out;
}

// Gathers the release's figures in stages and returns early with what it has: first the stored
// notice and severance payments after tax, then the payroll row of the exit month, then the split
// of gross pay by the timesheet. Without an exit date or payroll row, only the total can hold a
// figure.
ReleasePayments releasePayments(const QSqlDatabase& db, const Row& person)
{
    ReleasePayments pay;
    const QString ihbar = s("odenen_ihbar_tutari"), kidem = s("odenen_kidem_tazminati");
    // Taxes are taken off only where a payment is recorded. Notice of 12,000 with 1,800 income tax
    // and 90 stamp tax gives 10,110; severance of 45,000 with 340 stamp tax adds 44,660, making
    // 54,770.
    if (!person.isEmpty(ihbar))
        pay.total = person.number(ihbar) - (person.number(s("ihbar_tazminati_gv")) + person.number(s("ihbar_tazminati_dv")));
    if (!person.isEmpty(kidem))
        pay.total += person.number(kidem) - person.number(s("kidem_tazminati_dv"));
    const QDate exit = person.date(s("cikis_tarihi"));
    if (!exit.isValid())
        return pay;
    // By person and month, whatever the working year.
    const Where where = Where(s("personel_kodu"), person.text(s("pkod"))).and_(s("bordro_ay"), WorkingPeriod::fromDate(exit).text());
    const auto payroll = RowStore(db, s("bordro")).first(where);
    if (!payroll)
        return pay;
    pay.payrollFound = true;
    const double gross = payroll->number(s("brut_hakedis"));
    // Until a timesheet is found, the whole gross counts as wage and nothing as rest days or
    // holidays.
    double wage = gross, rest = 0, holiday = 0;
    if (const auto sheet = RowStore(db, s("aypuantaj")).first(where)) {
        const double normal = sheet->number(s("normal_gun")) + sheet->number(s("ucizinli"));
        const double restDays = sheet->number(s("tatil_gun"));
        const double holidayDays = sheet->number(s("ntoplam")) + sheet->number(s("htoplam"));
        const double all = normal + restDays + holidayDays;
        // Divides the gross in proportion to days. A gross of 30,000 over 24 normal, 4 rest and 2
        // holiday days gives 24,000, 4,000 and 2,000. The guards prevent a division by zero, so a
        // timesheet without days makes all three shares 0.
        const auto share = [&](double days) { return gross > 0 && all > 0 && days > 0 ? gross / all * days : 0.0; };
        wage = share(normal);
        rest = share(restDays);
        holiday = share(holidayDays);
    }
    const QString pattern = s("#,###.00");
    pay.wage = formatNumber(wage, pattern);
    pay.deductions = formatNumber(payroll->number(s("kesinti_toplami")), pattern);
    pay.net = formatNumber(payroll->number(s("net_hakedis")), pattern);
    pay.allowance = formatNumber(payroll->number(s("agi_gelir_vergisi")), pattern);
    pay.overtime = formatNumber(payroll->number(s("mesai_tutari")), pattern);
    // Rest days, holidays and leave pay are left blank when they are not above zero, whereas the
    // figures before them are formatted whatever their value.
    pay.restDays = rest > 0 ? formatNumber(rest, pattern) : QString();
    pay.holidays = holiday > 0 ? formatNumber(holiday, pattern) : QString();
    const double leavePay = payroll->number(s("izinodemesi"));
    pay.leavePay = leavePay > 0 ? formatNumber(leavePay, pattern) : QString();
    // Only a positive net pay joins the total: 54,770 of payments and 20,000 net make 74,770. A
    // negative net never reduces it.
    if (payroll->number(s("net_hakedis")) > 0)
        pay.total += payroll->number(s("net_hakedis"));
    return pay;
}

// Requires a real exit date, because the payroll month is found from it; the document date is no
// substitute here. A missing payroll row does not stop the form, which then prints with what
// releasePayments could fill.
EndingDocumentResult releasePaymentsItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    if (!hasExit(in)) {
        prompter().info(kEndingNeedsExitDate);
        return out;
    }
    auto report = openTemplate(in, s("yeniibraReport"));
    if (!report)
        return out;
    const ReleasePayments pay = releasePayments(in.db, in.person);
    report->setMemoText(s("Memo66"), pay.wage);
    report->setMemoText(s("Memo74"), pay.deductions);
    report->setMemoText(s("Memo82"), pay.net);
    // The same allowance goes to two memos of the template, so a change to one must be made to the
    // other.
    report->setMemoText(s("Memo67"), pay.allowance);
    report->setMemoText(s("Memo83"), pay.allowance);
    report->setMemoText(s("Memo70"), pay.overtime);
    report->setMemoText(s("Memo71"), pay.restDays);
    report->setMemoText(s("Memo72"), pay.holidays);
    report->setMemoText(s("Memo73"), pay.leavePay);
    report->setMemoText(s("Memo48"), amountOrEmpty(pay.total, pay.total > 0));
    report->setMemoText(s("Memo42"), releaseWorkingPeriod(in.person.date(s("giris_tarihi")), endOf(in)));
    report->setMemoText(s("Memo45"), in.exitReasonText);
    writeEmployer(*report, in, s("Memo61"), s("Memo18"));
    out.report = std::move(report);
    return out;
}

EndingDocumentResult noticeLetterItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    auto report = openTemplate(in, s("frReport9"));
    if (!report)
        return out;
    const QDate entry = in.person.date(s("giris_tarihi"));
    // The notice period is measured from entry to the document date, even when an exit date is
    // recorded; the exit date goes only into the letter's text.
    const NoticePeriod period = noticePeriod(entry, in.documentDate);
    report->setMemoText(s("Memo17"), noticeLetterText(in.person.text(s("adi")), in.person.text(s("soyadi")), entry,
                                                      in.company.text(s("firmaadi")), in.person.date(s("cikis_tarihi")),
                                                      period.days, in.documentDate));
    writeEmployer(*report, in, s("Memo61"), s("Memo18"));
    out.report = std::move(report);
    return out;
}

EndingDocumentResult dismissalItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    auto report = openTemplate(in, s("frReport11"));
    if (!report)
        return out;
    // Fixed texts of the program: only their field expressions are evaluated.
    report->setMemoExpressionText(s("Memo2"), noticeDateExpression(in.documentDate, in.printDocumentDate));
    // The wording depends on whether the person has an exit date. It is written as an expression
    // so that the report engine fills in its fields from the bound datasets, which must therefore
    // be bound first, as openTemplate does.
    report->setMemoExpressionText(s("Memo1"), dismissalExpression(hasExit(in)));
    writeEmployer(*report, in, s("Memo61"), s("Memo18"));
    out.report = std::move(report);
    return out;
}

EndingDocumentResult resignationItem(const EndingDocumentInput& in)
{
    EndingDocumentResult out;
    auto report = openTemplate(in, s("frReport19"));
    if (!report)
        return out;
    // Unlike the dismissal's date, this one also honours the option to print no date. The letter
    // gets no employer block.
    report->setMemoExpressionText(s("Memo1"), letterDateExpression(in.documentDate, in.printDocumentDate, in.printNoDate));
    report->setMemoExpressionText(s("Memo17"), resignationExpression(hasExit(in)));
    out.report = std::move(report);
    return out;
}

// The indexes are positions in the documents tab's item list, so reordering that list means
// changing these cases too. Any other index gives nullptr, which the caller must test before
// calling.
EndingItem endingItem(int index)
{
    switch (index) {
    case 6: return &severanceItem;
    case 7: return &noticeItem;
    case 8: return &releaseItem;
    case 12: return &noticeLetterItem;
    case 13: return &dismissalItem;
    case 20: return &resignationItem;
    case 22: return &releaseTotalItem;
    case 34: return &releasePaymentsItem;
    default: return nullptr;
    }
}

} // namespace velmora::documents
