#pragma once
#include "common/row_store.h"
#include "leave/annual_leave_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace velmora::leave {

inline constexpr const char* kMsgExitBeforeEntitlement =
    "Bu personelin çıkış tarihi izin hakediş tarihinden \n\rönce olduğundan izin hesaplaması yapılamaz!\n\r\n\rİşlem "
    "kayıt edilmeyecektir. Kayıtlarınızı kontrol ediniz.";
inline constexpr const char* kMsgFutureEntitlement = "Bu personelin izin hakediş tarihi hesaplama \n\ryaptığınız "
                                                     "tarihten sonraki bir tarihe ait!\n\r\n\rİşlem kayıt edilsinmi?.";
inline constexpr const char* kMsgEntitlementIncomplete =
    "Kayıt için personel seçilmeli, izin yılı ve izin günü girilmelidir!";
inline constexpr const char* kMsgBelowUsed = "Bu izin hakkından kullanılan gün sayısı girilen izin gününden fazladır!"
                                            "\n\r\n\rİşlem kayıt edilmeyecektir. Önce izin kullanımlarını düzeltiniz.";
// The entitlement date is computed (a year after the last one, pushed by the days not worked) and
// computed again by every save: the box only shows it.
inline constexpr const char* kMsgEntitlementDateComputed =
    "\"İzin Hakediş Tarihi\" elle değiştirilemez: son izin hakedişinden bir yıl sonrası ve çalışılmayan "
    "günlerden hesaplanır, \"İzni Sakla\" onu yeniden hesaplar.\n\r"
    "Değiştirmek için \"Çalışma Dönemi Çalışmadığı Günler\" kutularını düzeltip \"Eksik Yenile\"ye basın "
    "veya \".\" ile son izin hakedişi tarihini açıp düzeltin.";
inline constexpr const char* kMsgNoEntryDate = "Personelin işe giriş tarihi olmadığından izin hakedişi hesaplanamaz!";
inline constexpr const char* kMsgEntitlementUsed = "Bu izin hakkına ait izin kullanımı mevcut. \n\rSilme işlemi öncesi "
                                                   "izin kullanımlarını siliniz!\n\r\n\rKayıt silinmeyecektir. ";
inline constexpr const char* kMsgDeleteAllEntitlements =
    "Ekrandaki personelin daha önce oluşturulmuş tüm izin hakedişleri silinecektir!\n\r\n\rBu işlemin geri dönüşü "
    "yoktur! İşlem öncesi kullanılmış izinler silinmiş olmalıdır!\n\r\n\rİşleme devam edilsinmi?";
QString deleteLastQuestion(const AnnualRow& last);

// The entitlement editor's boxes, as texts where the window shows editable or empty text.
struct EntitlementBoxes {
    qint64 izid = 0; // kayitnoEdit: 0 for a new entitlement
    int perno = 0;
    QString pkod, adi, soyadi, isyeri, bolum, gorev, cepTel, wage, wageLabel = QStringLiteral("Brüt Ücreti");
    QString hired, left; // "dd.mm.yyyy" or empty
    QString base;        // sonizintarihiEdit
    QString lastDays;    // sonizingunuEdit
    QString year, days, seniority;
    QDate entitlementDate, transactionDate;
    QString description;
    // "Hastalık", "Askerlik", "Ara Verme", "Zorunluluk", "Devamsızlık", "Diğer"
    QString illness, military, breaks, compelling, absence, other;
    bool baseUnlocked = false;
    int missingSum() const;
    // The refusal of a day count its field cannot hold, naming its box; empty when all fit.
    QString daysRefusal() const;
};

// The editor of one entitlement (new or an existing row) with its operations; "today" is a
// member so that tests fix it. Every message goes through the prompter.
class EntitlementEditor {
public:
    using Brackets = std::function<BracketsOrMessage()>;
    EntitlementEditor(AnnualLeaveStore& store, Brackets brackets);

    EntitlementBoxes boxes;
    bool sameTransactionDate = true; // "İşlem Tarihi, Hakediş Tarihi ile Aynı"
    bool noAgeWarning = false;       // "Yaş Uyarısı Yapma"
    QDateTime now = QDateTime::currentDateTime();
    // Inside a save's write: the refusal naming the person when the company file no longer
    // holds him (another copy deleted him since the window listed him); empty otherwise.
    std::function<QString(const QString& pkod)> personGone;
    // The company file, held from a write's checks to its commit (BesideCompanyWrite); the
    // program's when not set.
    QSqlDatabase company;

    void clear();                    // Temizle
    // IzinHesapla for a person of the list (a `pers` row); false when nothing was prepared.
    bool prepare(const Row& person);
    void recomputeFromBoxes();       // EksikYenile
    void setTransactionDate();
    // İzni Sakla; `person` is the list's row of boxes.perno (nullopt when no longer listed).
    // Returns the row's izid, 0 when nothing was written.
    // `beforeWrite`, when given, sees the row of a correction about to be written and may change
    // it or refuse (its text shown, nothing written).
    qint64 save(const std::optional<Row>& person, const std::function<QString(Row&)>& beforeWrite = {});
    // İzni Düzelt: loads a stored row; `person` supplies the names when listed.
    void edit(const AnnualRow& row, const std::optional<Row>& person);
    // İzni Sil: the person's last entitlement, after the question; true when deleted.
    bool deleteLast(const QString& pkod);
    // Tüm İzinlerini Sil: every entitlement of the person, refused when any was used.
    bool deleteAll(const QString& pkod);

    // The seniority brackets of the working month, or the rates loader's message.
    BracketsOrMessage brackets() const { return m_brackets(); }
    // The person's remaining days over every entitlement.
    int remaining(const QString& pkod) const;
    AnnualLeaveStore& store() { return m_store; }

private:
    void fillPerson(const Row& person);
    bool applyBrackets(const LeaveBrackets& b, const Row& person);
    AnnualLeaveStore& m_store;
    Brackets m_brackets;
};

// The birth date of a person row.
QDate birthDate(const Row& person);
// The wage box of a person (net when paid net) with its label.
std::pair<QString, QString> wageText(const Row& person);

} // namespace velmora::leave
