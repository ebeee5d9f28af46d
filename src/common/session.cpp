/*
 * Holds the current company, user, year, period and person, and announces changes by signals. A
 * login runs through beginLogin, setPeriod and finishLogin in that order, because beginLogin
 * clears the period. Fields are set before their signals go out, so receivers read the new values.
 */
#include "common/session.h"

#include "common/connections.h"

namespace velmora {

Session& Session::instance()
{
    // Never deleted, so its destructor does not run during program exit.
    static Session* s = new Session;
    return *s;
}

Connections& Session::databases() const { return connections(); }

QDate Session::boundsStart() const
{
    // Without a period the start lies after the end from boundsEnd, so the range matches no date.
    return m_period.isValid() ? m_period.firstDay() : QDate(2099, 12, 31);
}

QDate Session::boundsEnd() const
{
    return m_period.isValid() ? m_period.lastDay() : QDate(1950, 1, 1);
}

QDate Session::previousMonthEnd() const
{
    return m_period.isValid() ? m_period.dayBefore() : QDate();
}

void Session::beginLogin(const CompanyInfo& company, const QString& user, int year)
{
    const bool companyDiffers = company.code != m_company.code || company.name != m_company.name
        || company.phone != m_company.phone || company.ownRates != m_company.ownRates;
    const bool userDiffers = user != m_user;
    const bool yearDiffers = year != m_year;
    // Codes differing only in case count as the same files, though companyChanged is still sent.
    const bool filesDiffer = company.code.compare(m_company.code, Qt::CaseInsensitive) != 0 || yearDiffers;
    m_company = company;
    m_user = user;
    m_year = year;
    // A fresh login always announces its month, even when it equals the previous one.
    m_period = {};
    if (companyDiffers)
        emit companyChanged(m_company);
    if (userDiffers)
        emit userChanged(m_user);
    if (yearDiffers)
        emit yearChanged(m_year);
    if (filesDiffer) {
        choosePerson({}); // a code of the previous files may name another person in these
        emit recordsInvalidated();
    }
}

void Session::choosePerson(const QString& pkod)
{
    if (pkod == m_person)
        return;
    m_person = pkod;
    emit personChosen(m_person);
}

void Session::setPeriod(const WorkingPeriod& period)
{
    // An invalid period is ignored, not taken as a request to clear the current one.
    if (!period.isValid() || period == m_period)
        return;
    m_period = period;
    emit periodChanged(m_period);
}

void Session::finishLogin()
{
    m_loggedIn = true;
    emit loggedIn();
}

void Session::logOut()
{
    // A second call sends nothing. Company, user, year and period are kept after logging out.
    if (!m_loggedIn)
        return;
    m_loggedIn = false;
    choosePerson({});
    emit loggedOut();
}

void Session::updateCompany(const CompanyInfo& company)
{
    // Only refreshes the company in use; switching to another goes through beginLogin.
    if (company.code != m_company.code)
        return;
    m_company = company;
    emit companyChanged(m_company);
}

void Session::announceClosing()
{
    emit closing();
}

void Session::resetForTests()
{
    // Clears the fields directly, so no signals are sent.
    m_company = {};
    m_user.clear();
    m_year = 0;
    m_period = {};
    m_person.clear();
    m_loggedIn = false;
}

} // namespace velmora
