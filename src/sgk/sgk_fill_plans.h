#pragma once
#include "common/row_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::sgk {

// One step of typing into an SGK page: what the window does to the page, never a script.
// Type: the form's element of that name gets the value. Choose: the list found by id gets the
// value of its option with that text (empty when none has it). Header: the window shows the
// person's address and summary lines. `needs` names the ids that must all be on the page.
struct FillStep {
    enum class Kind { Type, Choose, Header };
    Kind kind = Kind::Type;
    int form = 0;    // 0 the first form of the page, 1 the second
    QString name;    // field name (Type) or element id (Choose)
    QString value;
    QStringList needs = {};
    bool secret = false; // a credential: never logged nor shown
};
using FillPlan = QList<FillStep>;

// The SGK web applications the window logs into.
enum class Service { Declaration, EBildirgeV2, EntryExit, NoWork, NoDebt };
enum class Site { Declarations, Applications };

struct ServiceInfo {
    Site site;
    QString path;
    int form;        // the login form
    QString message; // shown before the fill (empty: none)
    bool messageBeforeLoad = false;
};
const ServiceInfo& serviceInfo(Service s);

// The four e-declaration credentials in clear, only for the step that types them.
struct LoginCredentials {
    QString userName, workplaceCode, systemPassword, workplacePassword;
};
FillPlan loginPlan(Service s, const LoginCredentials& c);

inline const QString kMsgDeclarationLogin = QStringLiteral(
    "Güvenlik Anahtarını girip sitedeki \"Giriş\" tuşuna basın.\n\rSGK sitesi için yeni pencere açacaktır.\n\r"
    "Ekranınıza boş pencere gelirse pencereyi kapatın\n\r\n\r\"Aylık Prim ve Hizmet Belgesi İşlemleri\"\n\r\n\r"
    "Seçeneğini kullanın, açılan pencereden \n\r\n\r\"Aylık Prim ve Hizmet Belgesi XML Dosya Transferi\"\n\r\n\r"
    "tuşu ile çıkan pencereden sakladığınız e bildirgeyi yükleyin.\n\r\n\r"
    "Bilgilerinizin DOĞRU olduğunu KONTROL etmeden onaylamayın!");
inline const QString kMsgNoWorkLogin = QStringLiteral("Güvenlik kodunu girip uygulmaya giriş yapabilirsiniz!");
inline const QString kMsgEntryExitLogin = QStringLiteral(
    "Güvenlik Anahtarını girip sitedeki \"Giriş\" tuşuna basın.\n\rSGK sitesine girdikten sonra bilgi giriş bölümlerinde\n\r\n\r"
    "\"Personel Bilgilerini Ekrandaki Forma Gir\"\n\r\n\rtuşu ile personel verilerinizi aktarabilirsiniz.\n\r\n\r"
    "Bilgilerinizin DOĞRU olduğunu KONTROL etmeden onaylamayın!");
inline const QString kMsgWorkplaceNotFound =
    QStringLiteral("Otomatik giriş için \"İşyerleri\" bölümünden firmanın kullanıcı ve şifrelerini giriniz!");

// "İşyeri Şifresi: " and one "*" per character of the password.
QString passwordLine(const QString& password);

// The service-record query: identity, register province and volume, birth year.
FillPlan serviceQueryPlan(const Row& person);

// What the entry/exit fill derives from the person before it touches the page.
struct EntryExitDates {
    QString entryDay, entryMonth, entryYear;
    QString exitDay, exitMonth, exitYear;
    QString exitPeriod, previousPeriod; // six digits; empty without an exit date
    QString entryPlace = QStringLiteral("0"); // "2" entry in the exit month, "1" in the month before
};
EntryExitDates entryExitDates(const Row& person);

// The premium values of a payroll month: base, document type as a number, days, missing days
// and their reason; empty for a missing row.
QStringList premiumSet(const std::optional<Row>& bordroRow);

// The insured entry/exit registration page from the person, the company's branch of activity
// and the payroll rows of the month before the exit and of the exit month.
FillPlan entryExitPlan(const Row& person, const QString& companyBranch, const std::optional<Row>& previousMonth,
                       const std::optional<Row>& exitMonth);

// The address line and the person line of the window's person header.
QString addressLine(const Row& person);
QString personLine(const Row& person);

} // namespace velmora::sgk
