#pragma once
#include "common/database.h"

#include <QSqlDatabase>
#include <QString>

namespace velmora {

// The eight connections of the main window, shared by every window. Each is a named Qt SQL
// connection, so any code reaches it with QSqlDatabase::database(connectionName(Conn::X), false)
// or connections().db(Conn::X).
enum class Conn {
    Company,           // ADOConnection1: Data/<code>.db
    Genel,             // ADOConnection2: AnaData/Genel.db
    Vergi,             // ADOConnection3: AnaData/Vergi.db
    TimeClock,         // parcaADOConnect: Data/GTakip<code><year>.db
    Leave,             // izintakipConnection: Data/PTakip<code>.db
    Meslek,            // meslekConnection: AnaData/MeslekAna.db
    OtherCompany,      // digerfirmaConnection: another company's database
    OtherCompanyLeave, // DigerFirmaYillikIzinConnection: another company's leave database
};

QString connectionName(Conn c);
DbKind connectionKind(Conn c);

// Messages of the other-company connections.
inline constexpr const char* kMsgFirmaAdiGirin = "Firma adını girmelisiniz!";
inline constexpr const char* kMsgFirmaMevcutDegil = " Kodlu firma mevcut değil?"; // after the quoted code

class Connections {
public:
    // The handle of a connection (closed when it is not open).
    QSqlDatabase db(Conn c) const;
    bool isOpen(Conn c) const;
    QString filePath(Conn c) const; // empty when closed

    // Start-up: opens Genel, Vergi and MeslekAna, making a missing shared file with its tables.
    // The company, time-clock and leave connections stay closed until a company is opened.
    void openShared();

    // Login: points the company connection at Data/<code>.db (which must exist) and the
    // time-clock and leave connections at the year's and the company's files (made when
    // missing). Each file must be the company's own: a company file naming another company in
    // its registry row, or a leave or time-clock file marked for another company, is refused
    // (DbError naming the file, the file untouched); an unmarked leave or time-clock file (made
    // by an earlier version) is taken and marked. Throws DbError; on failure the three are closed.
    // Why the company's files of `year` may not be opened: one its owner marked read-only, named;
    // empty when none is. openCompany refuses such a file (DbError with this text).
    static QString readOnlyCompanyFileRefusal(const QString& code, int year);
    void openCompany(const QString& code, int year);
    void closeCompany();
    QString companyCode() const { return m_code; } // empty when no company is open
    int year() const { return m_year; }

    // Opens or repoints one connection on a file (refused by `check` when given, see
    // openDatabase); throws DbError.
    void open(Conn c, const QString& path, OpenMode mode = OpenMode::CreateIfMissing, const FileCheck& check = {});
    void close(Conn c);
    // Closes and opens again on the same file (after a download replaced it, or a compaction).
    void reopen(Conn c);
    // Brings every open file up to the declared tables again (for tables declared after the
    // files were opened). Throws DbError.
    void refreshSchemas();
    // Shutdown: all eight closed.
    void closeAll();

    // Other company: the code to connect to, and "E"/"H" for whether the last of the two
    // operations below connected.
    QString otherCompanyCode;
    QString otherCompanyLeaveCode;
    QString otherCompanyConnected = QStringLiteral("H");

    // Connects OtherCompany to the database of otherCompanyCode; an empty code or a company
    // without a database shows a message and leaves "H".
    void DigerFirmaBaglan();
    // The same for OtherCompanyLeave and the leave database of otherCompanyLeaveCode.
    void DigerFirmaYillikIzinBaglan();

private:
    void connectOther(Conn c, const QString& code, bool leave);
    QString m_code;
    int m_year = 0;
};

// The one set of connections of the program (owned for the whole run).
Connections& connections();

} // namespace velmora
