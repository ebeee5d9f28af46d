#pragma once
#include "common/row_store.h"
#include "common/xlsx_writer.h"
#include "leave/annual_leave_schema.h"
#include "leave/leave_register.h"
#include "reporting/report.h"

#include <QDate>
#include <QSqlDatabase>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::shell {
class CompanyRow;
}

namespace velmora::leave {

inline constexpr const char* kMsgSaveFirst = "Bu işlem öncesi bilgileri kayıt etmelisiniz!";
inline constexpr const char* kMsgNoUsageToPrint =
    "Bu personele ait yıllık izin kullanım eklenmediğinden \n\rveya kullanım seçilmediğinden döküm alamazsınız!\n\r\n\r"
    "İlk önce izin kullanımı oluşturun. Veya kullanım seçin.";

// The company row's fields the leave prints show.
struct PrintCompany {
    QString kodu, firmaadi, adres, ilce, il, vergino, mail, veriyolu, web;
    QString sgkNumber; // the nine parts of the SGK workplace number joined by "-"
    static PrintCompany of(const shell::CompanyRow& row);
    // The open company's registry row (the company file's own copy when the registry lacks it).
    static PrintCompany current();
    QString addressMemo() const; // address, a line break, "district / province"
};

// The company's logo: <code>.BMP or <code>.bmp under the data root, then under the program
// folder; empty when there is none.
QString companyLogoFile(const QString& code);

// A workplace row of `isyeri` by its name `anaisyeri`; nullopt for an empty or unknown name.
std::optional<Row> workplaceNamed(const QSqlDatabase& companyDb, const QString& name);

// The employer's address and registration memos of the request forms: the company's, or with
// a workplace its address and SGK numbers, the company's tax and Mersis numbers kept.
struct EmployerMemos {
    QString address, registration;
};
EmployerMemos employerMemos(const PrintCompany& company, const std::optional<Row>& workplace);

// The register's three request forms.
enum class RequestForm { Unpaid, Excuse, Hourly };
std::unique_ptr<reporting::Report> registerRequestForm(RequestForm form, const Row& leave, const Row& person,
                                                       const PrintCompany& company, const EmployerMemos& memos,
                                                       const QString& logoFile);
// "İzin Liste Raporu": the list as it stands with the totals panel.
std::unique_ptr<reporting::Report> registerListReport(const std::vector<Row>& rows, const LeaveSums& totals,
                                                      const PrintCompany& company);
// "Toplam İzin Raporu": the per-person totals of the list's leaves; its TOPLAM line carries the
// list's totals, the sum of the same leaves.
std::unique_ptr<reporting::Report> registerTotalReport(const std::vector<LeaveSums>& persons,
                                                       const LeaveSums& listTotals, const PrintCompany& company,
                                                       const QDate& first, const QDate& last);
// "(01.03.2024 - 31.03.2024) İZİN RAPORU"
QString rangeTitle(const QDate& first, const QDate& last);
// The register's Excel workbook of the per-person totals (of the list's leaves).
XlsxWriter registerRangeBook(const std::vector<LeaveSums>& persons, const QString& firmaadi, const QDate& first,
                             const QDate& last);

// The annual leave book of one person; with a logo the employer captions give way to it.
std::unique_ptr<reporting::Report> annualLeaveBook(const std::vector<AnnualRow>& entitlements, const Row& person,
                                                   const PrintCompany& company, const QString& addressMemo,
                                                   const QString& logoFile);
// The request form of one usage (`Talep2Report` with the approval boxes).
std::unique_ptr<reporting::Report> annualRequestForm(bool withApprovals, const AnnualRow& usage,
                                                     const AnnualRow& entitlement, const Row& person,
                                                     const PrintCompany& company, const EmployerMemos& memos,
                                                     const QString& logoFile);
// The usages of one entitlement year.
std::unique_ptr<reporting::Report> annualUsageList(const std::vector<AnnualRow>& usages,
                                                   const AnnualRow& entitlement, const PrintCompany& company);

} // namespace velmora::leave
