/*
 * Forwards reads and writes of the login boxes to whatever functions were installed last, kept in
 * one function-local static; each is tested before use because calling an empty std::function
 * throws.
 */
#include "shell/main_boxes.h"

namespace velmora::shell {

namespace {
MainBoxes::Access& access()
{
    static MainBoxes::Access a;
    return a;
}
} // namespace

void MainBoxes::install(Access a) { access() = std::move(a); }

void MainBoxes::clear() { access() = Access{}; }

QString MainBoxes::companyCode() { return access().companyCode ? access().companyCode() : QString(); }

void MainBoxes::setCompanyCode(const QString& code)
{
    if (access().setCompanyCode)
        access().setCompanyCode(code);
}

QString MainBoxes::yearText() { return access().yearText ? access().yearText() : QString(); }

} // namespace velmora::shell
