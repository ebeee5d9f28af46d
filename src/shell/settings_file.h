#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace velmora {
class IniFile;
}

namespace velmora::shell {

// Messages of "Ayarları Sakla".
inline const QString kMsgCalendarMonth = QStringLiteral("Bordro Normal Bordro Olarak Ay Sonları Esas Alınarak Hesaplanacaktır.");
// The day option chosen with "Ayın Hesaplama Günü Uygula" not ticked: the day is not applied.
inline const QString kMsgDayNotApplied = QStringLiteral(
    "\"Ayın Hesaplama Günü Uygula\" işaretli olmadığından bordro ay sonları esas alınarak hesaplanacaktır.");
inline const QString kMsgPieceRate = QStringLiteral("Saat Ücret Uygulaması Kaldırılıp Parça Başı Ücret Uygulanacaktır.");
// The day of the month a delimited payroll month ends on must exist in a month.
inline const QString kDayCaption = QStringLiteral("Ayın Hesaplama Günü");
inline const QString kMsgBadDay = QStringLiteral("\"Ayın Hesaplama Günü\" 1 ile 31 arasında olmalıdır.\n\rKayıt yapılmadı.");

// Default item names.
inline const QString kDefaultExtraWageName = QStringLiteral("İlave");
inline const QString kDefaultWorkRiskName = QStringLiteral("İş Riski");
inline const QString kDefaultGarnishmentName = QStringLiteral("Nafaka,İcra ve Diğer");
// The names typed: at most 15 characters, the garnishment's 20 (its default's width); at least 2,
// as a stored name of one character is not read back.
inline constexpr int kItemNameMaxLength = 15;
inline constexpr int kGarnishmentNameMaxLength = 20;
inline constexpr int kItemNameMinLength = 2;
// The items of "Bordro Hesaplama Seçenekleri", in the order of `secenek`.
inline const QStringList kOptionNames{QStringLiteral("Ay Sonu Normal Bordro Hesapla"),
                                      QStringLiteral("Ayın Aşağıdaki Gününde Aylık Hesapla"),
                                      QStringLiteral("Parça Başı Ücret Uygula")};

// The program's working settings, kept in `gbayar.apr` (section `BORDRO`).
struct WorkingSettings {
    enum Option { CalendarMonth = 0, DayOfMonth = 1, PieceRate = 2 };
    int option = CalendarMonth;          // `secenek`
    QString dayText = QStringLiteral("0"); // `gun`
    bool dayApplies = false;             // `gunvar`
    bool municipalNames = false;         // `ekyrd`
    QString extraWageName = kDefaultExtraWageName;     // `ilaveucret`
    bool extraWageApplies = false;                     // `ilavechek`
    QString workRiskName = kDefaultWorkRiskName;       // `isriski`
    bool workRiskApplies = false;                      // `isriskichek`
    QString garnishmentName = kDefaultGarnishmentName; // `nafakaDiger`
    bool garnishmentApplies = false;                   // `nafakaDigerchek`

    static QString path(); // gbayar.apr under the data root
    // A missing file or key reads as empty: first option, day off and "0", every box off,
    // default names kept. A stored name of one character or less is ignored.
    static WorkingSettings read(const IniFile& ini);
    static WorkingSettings load();
    void write(IniFile& ini) const;
    // Writes only the settings that differ from `loaded` (what the window showed), so that a
    // save through the copy the window read changes nothing else of the file.
    void writeChanges(IniFile& ini, const WorkingSettings& loaded) const;
    bool save(QString* error = nullptr) const;

    // The settings that differ from `loaded`, in the file's order: each key with its text as written.
    QList<std::pair<QString, QString>> changes(const WorkingSettings& loaded) const;

    // The message "Ayarları Sakla" shows for the option chosen.
    QString saveMessage() const;
    // The same, followed by every setting the save wrote (`written`, as changes() gives them)
    // named by `caption` (its key) with what it holds, or by the note that nothing was written.
    QString savedMessage(const QList<std::pair<QString, QString>>& written,
                         const std::function<QString(const QString& key)>& caption) const;
    // False when the day box is on and its day cannot end a month.
    bool dayIsValid() const;

    // The attendance period start day: N when the day box is on (the month runs from day N+1
    // of the previous month to day N), none for the calendar month.
    std::optional<int> periodStartDay() const;
    // The first and last day of a payroll month under these settings.
    std::pair<QDate, QDate> attendancePeriod(int year, int month) const;

    bool operator==(const WorkingSettings&) const = default;
};

// The settings in force for the whole program (what the settings window shows, saved or not);
// read from the file the first time they are asked for.
WorkingSettings& workingSettings();
// Tests: read the file again at the next ask.
void forgetWorkingSettings();

} // namespace velmora::shell
