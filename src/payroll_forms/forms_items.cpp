/*
 * Turns a chosen entry of the payroll window's report lists into a form on screen. Registration
 * binds list positions to one handler, which reads the window's controls into a settings value,
 * passes that to the matching prepare function and then previews the report or shows the message
 * that came back. Preview, file path, company code, month parameters and premium rates are reached
 * through replaceable functions held in one static object. Reading the settings can also write to
 * the window, switching off the workplace box or changing the hazard class. Without settings the
 * handler stops before a form is prepared.
 */
#include "payroll_forms/forms_items.h"

#include "common/checked_entry.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "payroll_reports/report_header.h"
#include "reporting/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace velmora::payroll_forms {

namespace {

// addDeclarationCombos creates the combos under these object names and formSettings finds them by
// the same names, so a change to a name must reach both.
inline const QString kDocumentTypeCombo = QStringLiteral("ComboBox3");
inline const QString kHazardCombo = QStringLiteral("ComboBox1");
// The support-premium document of retired staff, the second document type.
inline const QString kSupportDocument = QStringLiteral("02-SOS.GÜV.DES PRİM BİLDİRGE");

// The company code and the rates are fetched inside lambdas, so each print asks for them again
// instead of keeping the values of start-up.
FormsEnvironment programEnvironment()
{
    FormsEnvironment e;
    e.preview = [](const reporting::Report& r, QWidget* parent) { r.showPreview(parent); };
    e.choosePath = dialogTransferPathChooser();
    e.companyCode = [] { return session().companyCode(); };
    e.params = [](const WorkingPeriod& m) { return rates::loadPayrollParams(m); };
    e.rates = [](const WorkingPeriod& m) { return companyPremiumRates(m); };
    return e;
}

void show(const PreparedForm& f, payroll::BordroWindowAccess& window)
{
    // A message takes precedence: once it is set the preview is skipped, even if a report is
    // present. With neither message nor report nothing appears.
    if (!f.message.isEmpty()) {
        if (f.error)
            prompter().error(f.message);
        else
            prompter().info(f.message);
        return;
    }
    if (f.report)
        formsEnvironment().preview(*f.report, window.window());
}

// The hazard-class and document-type combos of the SGK declaration; added to the declarations
// tab only when nothing there provides them yet.
void addDeclarationCombos(payroll::BordroWindowAccess& window)
{
    QWidget* page = window.tabPage(payroll::DeclarationTab);
    // The hazard combo alone decides. A second call for the same page therefore adds nothing, and
    // a page that brings its own hazard combo gets no document-type combo from here either.
    if (!page || page->findChild<QComboBox*>(kHazardCombo))
        return;
    auto* box = new QGroupBox(QStringLiteral("SGK Bildirge"), page);
    box->setObjectName(QStringLiteral("sgkBildirgeBox"));
    auto* form = new QFormLayout(box);
    auto* kind = new QComboBox(box);
    kind->setObjectName(kDocumentTypeCombo);
    // formSettings recognises the support document by index 1, so it must stay second in this
    // list.
    kind->addItems({QStringLiteral("01-TÜM SİGORTA KOLLARI"), kSupportDocument});
    form->addRow(QStringLiteral("Belge Türü"), kind);
    auto* hazard = new QComboBox(box);
    hazard->setObjectName(kHazardCombo);
    hazard->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        hazard->addItem(QString::number(i));
    // formSettings sets this exact text for the support document, and parseHazardClass reads it as
    // the choice for retired staff.
    hazard->addItem(QStringLiteral("E"));
    form->addRow(QStringLiteral("Tehlike Derecesi"), hazard);
    // A class typed must be one of the list: "13" or "EE" is refused by name, never printed.
    markCodeBox(hazard, QStringLiteral("Tehlike Derecesi"));
    // The box needs a layout to be placed and sized, so a bare page gets one first.
    if (!page->layout())
        new QVBoxLayout(page);
    page->layout()->addWidget(box);
}

// Items that list the whole company take the three restriction boxes off first.
void clearRestrictions(payroll::BordroWindowAccess& window)
{
    // This is a working copy; the window changes only through setRestriction. The missing-day
    // restriction is not among the boxes cleared and stays as it was.
    payroll::BordroRestriction r = window.restriction();
    if (!r.workplaceChecked && !r.departmentChecked && !r.retiredChecked)
        return;
    r.workplaceChecked = r.departmentChecked = r.retiredChecked = false;
    window.setRestriction(r);
}

} // namespace

FormsEnvironment& formsEnvironment()
{
    // Built on first use and handed out by reference, so a function replaced by a caller stays in
    // force for later prints until resetFormsEnvironment.
    static FormsEnvironment e = programEnvironment();
    return e;
}

void resetFormsEnvironment() { formsEnvironment() = programEnvironment(); }

// Gives none in two cases: the month's parameters fail to load, or the hazard entry cannot be
// read. The second applies whichever item is being printed, because they all come through here.
std::optional<FormSettings> formSettings(payroll::BordroWindowAccess& window)
{
    FormSettings s;
    s.db = window.db();
    s.month = window.month();
    // A workplace text of fewer than two characters switches its box off.
    payroll::BordroRestriction r = window.restriction();
    // The corrected restriction goes back to the window, so the box on screen agrees with what the
    // form is limited to. A workplace of "A" drops the condition, "AB" keeps it.
    if (r.workplaceChecked && r.workplace.size() < 2) {
        r.workplaceChecked = false;
        window.setRestriction(r);
    }
    s.restriction = r;
    QWidget* w = window.window();
    const auto* date = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    // A window without the date control prints today's date.
    s.reportDate = date ? date->date() : QDate::currentDate();
    if (const auto* preparer = w->findChild<QCheckBox*>(QStringLiteral("CheckBox3")))
        s.showPreparer = preparer->isChecked();
    const rates::MonthParams params = formsEnvironment().params(s.month);
    if (!params.ok()) {
        prompter().warning(params.failure().message());
        return std::nullopt;
    }
    s.minimumWage = params->asgariucret;
    // May be none without stopping here, unlike the parameters above, so a form that needs premium
    // rates has to check for them itself.
    s.rates = formsEnvironment().rates(s.month);
    s.companyCode = formsEnvironment().companyCode();
    QWidget* declarations = window.tabPage(payroll::DeclarationTab);
    auto* hazard = declarations ? declarations->findChild<QComboBox*>(kHazardCombo) : nullptr;
    const auto* kind = declarations ? declarations->findChild<QComboBox*>(kDocumentTypeCombo) : nullptr;
    // The support-premium document is the retired staff's, whatever class was chosen.
    if (hazard && kind && kind->currentIndex() == 1)
        hazard->setCurrentText(QStringLiteral("E"));
    // Comes after the support document has forced "E": a leftover "13" is replaced by then and
    // does not block that document, while with the first document type it is still refused.
    if (hazard && !checkedEntriesReadable({hazard}))
        return std::nullopt;
    // Without the combo the default "1" of FormSettings stands.
    if (hazard)
        s.hazardText = codeBoxEntry(hazard);
    return s;
}

void runFormItem(FormItem item, payroll::BordroWindowAccess& window)
{
    // Has to run before formSettings, which copies the window's restriction; cleared afterwards,
    // the copy would still carry the boxes. They stay off in the window once the form is done.
    if (item == FormItem::Ek1 || item == FormItem::Ek2)
        clearRestrictions(window);
    const auto s = formSettings(window);
    if (!s)
        return;
    try {
        switch (item) {
        case FormItem::MonthlyWithholding: {
            // Filled through the pointers during preparation, so the transfer file is built from
            // the same figures as the report.
            MonthlySplit split;
            payroll::SeveranceNoticeMonth severance;
            const PreparedForm f = prepareMonthlyWithholding(*s, &split, &severance);
            const QString name = payroll_reports::companyRow(s->db).text(QStringLiteral("firmaadi"));
            // The callback captures split and severance by reference, so it is valid only while
            // this case is running. The file is offered before the preview opens.
            offerTransferFile(s->companyCode, name, s->month, [&] { return transferFileBytes(split, severance); },
                              formsEnvironment().choosePath, restrictedRowsText(s->restriction));
            show(f, window);
            break;
        }
        case FormItem::Ek3:
        case FormItem::Ek9:
            // Shown ahead of the preparation, so it appears even when the document then ends in a
            // message.
            prompter().info(kMsgHazardConsistency);
            show(preparePremiumDocument(*s, item == FormItem::Ek9), window);
            break;
        case FormItem::Ek10:
            show(prepareMissingDays(*s), window);
            break;
        case FormItem::Ek1:
            show(prepareEkList(*s, EkListKind::Hires), window);
            break;
        case FormItem::Ek2:
            show(prepareEkList(*s, EkListKind::Leavers), window);
            break;
        case FormItem::ThreeMonthWithholding:
            show(prepareThreeMonthWithholding(*s), window);
            break;
        }
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void registerPayrollFormItems()
{
    // The handler runs long after this function has returned, so the item is captured by value.
    const auto add = [](payroll::BordroTab tab, int index, FormItem item) {
        payroll::addBordroTabItem(tab, index, [item](payroll::BordroWindowAccess& w) { runFormItem(item, w); });
    };
    add(payroll::ReportTab, 5, FormItem::MonthlyWithholding);
    add(payroll::ReportTab, 33, FormItem::Ek9);
    add(payroll::ReportTab, 34, FormItem::Ek10);
    add(payroll::SpecialReportTab, 4, FormItem::Ek3);
    add(payroll::SpecialReportTab, 5, FormItem::Ek1);
    add(payroll::SpecialReportTab, 6, FormItem::Ek2);
    add(payroll::SpecialReportTab, 12, FormItem::ThreeMonthWithholding);
    // Only the function is handed over; the combos are made when it is called with a window.
    payroll::addBordroWindowPart(addDeclarationCombos);
}

} // namespace velmora::payroll_forms
