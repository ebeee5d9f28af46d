#pragma once
#include "common/working_period.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace velmora::attendance {

// The sources of the sheet's "Veri Al", in the order of its list. The list, its dispatch and
// time keeping's handlers all go by this one table, so an item always runs the feed it names.
enum class SheetSource {
    Saved,            // Sakliverial: the month's saved rows
    Rebuild,          // PersonelVerileriniAl: the build from the personnel records
    Leave,            // Puantajizinal: the month's deducted leave
    Hourly,           // saatlikpuantajal: the saved hourly sheet
    PreviousOvertime, // OncekiAyMesaiRaporla in mode "Mesai"
    ShortTime,        // YarimUcretAl: half wage of short-time work
    PreviousExtras,   // OncekiAyMesaiRaporla in mode "EkYardim"
};

struct SheetSourceItem {
    SheetSource source;
    const char* caption; // the list's text
    const char* key;     // the handler's name, the argument of time keeping's hook
    bool timekeeping;    // handled by time keeping (offered once its handler is there)
};

inline constexpr std::array<SheetSourceItem, 7> kSheetSources{{
    {SheetSource::Saved, "Kayıtlı Puantajı Yükle", "Sakliverial", false},
    {SheetSource::Rebuild, "Puantajı Tekrar Yükle", "PersonelVerileriniAl", false},
    {SheetSource::Leave, "Eksik Gün Verilerini Al", "Puantajizinal", false},
    {SheetSource::Hourly, "Saatlik Puantaj Veri Al", "saatlikpuantajal", true},
    {SheetSource::PreviousOvertime, "Önceki Ay Fazla Mesai Al", "OncekiAyMesai", true},
    {SheetSource::ShortTime, "%50 Ücret (Kısa Çalışma)", "YarimUcretAl", true},
    {SheetSource::PreviousExtras, "Önceki Ay Ek Ödemeler Al", "OncekiAyEkYardim", true},
}};

// The item of a position in the list, and the source of a handler's key; nothing for others.
std::optional<SheetSourceItem> sheetSourceAt(int index);
std::optional<SheetSource> sheetSourceOfKey(const QString& key);
QString sheetSourceKey(SheetSource source);

// The hourly sheet's figures of a month as "Saatlik Puantaj Veri Al" keeps them beside a fed row
// (RowBuild::hourlyFed), by person code; a person without an hourly row is not among them.
using HourlyFigures = QHash<QString, QString>;
using HourlyFiguresReader = std::function<HourlyFigures(const QSqlDatabase& company, const WorkingPeriod& month)>;
// Time keeping gives the reader when its table is declared; the sheet never reads its table itself.
void setHourlyFiguresReader(HourlyFiguresReader reader);
// The month's figures in one read; nothing while no reader is given.
std::optional<HourlyFigures> hourlyFigures(const QSqlDatabase& company, const WorkingPeriod& month);
// The figures of a fed row whose person has no hourly row now.
inline const QString kHourlyRowGone = QStringLiteral("satırı yok");

} // namespace velmora::attendance
