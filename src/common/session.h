#pragma once
#include "common/working_period.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace velmora {

class Connections;

// The company row the session works on, as read from the registry at login.
struct CompanyInfo {
    QString code;   // `kodu`: names the company's database files
    QString name;   // `firmaadi`
    QString phone;  // `tel1`
    bool ownRates = false; // `vergiozel` = "E": the company keeps its own rates table
};

// One login: the open company, the user, the working year and the working month.
// Every window follows it through its signals instead of reading the main window.
class Session : public QObject {
    Q_OBJECT
public:
    static Session& instance();

    bool isLoggedIn() const { return m_loggedIn; }
    // The program's database connections; while logged in the company, time-clock and leave
    // connections stand on the session's company and year.
    Connections& databases() const;
    const CompanyInfo& company() const { return m_company; }
    QString companyCode() const { return m_company.code; }
    QString companyName() const { return m_company.name; }
    QString userCode() const { return m_user; }
    int workingYear() const { return m_year; }

    // The working month; invalid before the first login.
    WorkingPeriod period() const { return m_period; }
    QString periodText() const { return m_period.isValid() ? m_period.text() : QString(); }
    QString monthName() const { return m_period.monthName(); }
    // First and last day of the working month; before any login the empty range
    // 2099-12-31 .. 1950-01-01, so that no rates period matches.
    QDate boundsStart() const;
    QDate boundsEnd() const;
    // The day before the working month (leavers before it are hidden in lists).
    QDate previousMonthEnd() const;

    // The person the user works on (`pkod`): the one the personnel card shows or the list
    // handed to it; at the login the first person of the card's order. The SGK pages fill in
    // this person, whatever window is open. Empty when the files hold nobody; forgotten at
    // every change of company or year and at the return to the login panel.
    QString chosenPerson() const { return m_person; }
    void choosePerson(const QString& pkod);

    // Written by the login; setPeriod also by every month picker (payroll, advances, leave
    // pay, private insurance), which all move this one working month.
    void beginLogin(const CompanyInfo& company, const QString& user, int year);
    void setPeriod(const WorkingPeriod& period);
    void finishLogin();
    // Back at the login panel (change company, new company, maintenance): the task
    // bars go dark, but the company's connections stay open.
    void logOut();
    // Company row changed in the registry while logged in (name, phone, own rates).
    void updateCompany(const CompanyInfo& company);
    // The program is closing: windows release what they hold.
    void announceClosing();

    // Tests start from a clean session.
    void resetForTests();

signals:
    void companyChanged(const velmora::CompanyInfo& company);
    void userChanged(const QString& user);
    void yearChanged(int year);
    // The working month moved; every window showing month data follows it.
    void periodChanged(const velmora::WorkingPeriod& period);
    // Another company or another working year was logged into: the files behind the
    // connections are others now, so every window holding a record drops it (a row's key
    // from the previous files may name another record in these).
    void recordsInvalidated();
    // Another person was chosen (empty: none).
    void personChosen(const QString& pkod);
    void loggedIn();
    void loggedOut();
    void closing();

private:
    Session() = default;
    CompanyInfo m_company;
    QString m_user;
    int m_year = 0;
    WorkingPeriod m_period;
    QString m_person;
    bool m_loggedIn = false;
};

inline Session& session() { return Session::instance(); }

} // namespace velmora
