/*
 * Builds the two header lines and the target page for handing a person over to the SGK window,
 * then carries the plan out. planHandover only decides: it reads the person and the return flag
 * and touches no window. runHandover does the acting, through hooks. The return flag comes from a
 * reader function kept in one shared slot, which setReturnFlagReader must fill before returnFlag
 * can give anything but an empty text.
 */
#include "documents/sgk_handover.h"

#include "personnel/person_row.h"
#include "shell/hooks.h"

namespace velmora::documents {

namespace {

// A header line is one line of an edit box.
QString oneLine(QString s)
{
    // The pair goes first: replaced one by one, "\r\n" would leave two blanks instead of one.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

QString dateText(const PersonRow& p, const char* field)
{
    const QDate d = p.date(QString::fromLatin1(field));
    // A missing date gives an empty text, so its caption stays in the line with nothing behind it.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

std::function<QString()>& reader()
{
    static std::function<QString()> r;
    return r;
}

} // namespace

QString sgkAddressLine(const PersonRow& p)
{
    return oneLine(QStringLiteral("Adres:") + p.text(QStringLiteral("adres_genel")) + QLatin1Char(' ')
                   + p.text(QStringLiteral("adres_ilce")) + QLatin1Char(' ') + p.text(QStringLiteral("adres_il")));
}

QString sgkPersonLine(const PersonRow& p)
{
    return oneLine(QStringLiteral("Adı: ") + p.text(QStringLiteral("adi")) + QLatin1Char(' ')
                   + p.text(QStringLiteral("soyadi")) + QStringLiteral(" TC: ") + p.text(QStringLiteral("tckimlik"))
                   + QStringLiteral(" Giriş Tarihi:") + dateText(p, "giris_tarihi") + QStringLiteral(" Çıkış Tarihi:")
                   + dateText(p, "cikis_tarihi"));
}

HandoverPlan planHandover(const PersonRow& person, HandoverEntry entry, const QString& flag)
{
    HandoverPlan plan;
    plan.addressLine = sgkAddressLine(person);
    plan.personLine = sgkPersonLine(person);
    // Compared exactly, capitals included; an empty flag, as returnFlag gives without a reader,
    // means not returning.
    const bool returning = flag == QLatin1String("Evet");
    switch (entry) {
    case HandoverEntry::EntryExitDocument: plan.page = SgkPage::EntryExit; break;
    case HandoverEntry::ServiceQueryDocument: plan.page = returning ? SgkPage::Current : SgkPage::ServiceQuery; break;
    case HandoverEntry::EntryExitButton: plan.page = returning ? SgkPage::Current : SgkPage::EntryExit; break;
    case HandoverEntry::WorkplaceEntryExitButton:
        // When returning, the plan keeps its default page Current and an empty workplace, so
        // runHandover sends only the header.
        if (!returning) {
            plan.page = SgkPage::WorkplaceEntryExit;
            plan.workplace = person.text(QStringLiteral("isyeri"));
        }
        break;
    }
    return plan;
}

void runHandover(const HandoverPlan& plan)
{
    using shell::Hooks;
    // Both lines travel as one text. oneLine has removed their own line breaks, so the only '\n'
    // is the one between them.
    Hooks::run(shell::hook::SgkPersonHeader, plan.addressLine + QLatin1Char('\n') + plan.personLine);
    switch (plan.page) {
    case SgkPage::Current: break;
    case SgkPage::EntryExit: Hooks::run(shell::hook::SgkEntryExitPage); break;
    case SgkPage::ServiceQuery: Hooks::run(shell::hook::SgkServiceRecordPage); break;
    case SgkPage::WorkplaceEntryExit: Hooks::run(shell::hook::SgkWorkplaceEntryExitPage, plan.workplace); break;
    }
}

void setReturnFlagReader(std::function<QString()> r) { reader() = std::move(r); }

QString returnFlag() { return reader() ? reader()() : QString(); }

} // namespace velmora::documents
