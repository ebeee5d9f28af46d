/*
 * Searches kSheetSources by position, key or source, and forwards hourly figure requests to one
 * shared reader that has to be set first.
 */
#include "attendance/sheet_sources.h"

namespace velmora::attendance {

std::optional<SheetSourceItem> sheetSourceAt(int index)
{
    // Rejects -1, as from a list with nothing selected, before the size_t cast would make it a
    // huge index.
    if (index < 0 || index >= int(kSheetSources.size()))
        return std::nullopt;
    return kSheetSources[size_t(index)];
}

std::optional<SheetSource> sheetSourceOfKey(const QString& key)
{
    for (const SheetSourceItem& item : kSheetSources)
        if (key == QLatin1String(item.key))
            return item.source;
    return std::nullopt;
}

QString sheetSourceKey(SheetSource source)
{
    for (const SheetSourceItem& item : kSheetSources)
        if (item.source == source)
            return QString::fromLatin1(item.key);
    return {};
}

namespace {
// Function-local, so the reader is constructed on first use, even during static initialization.
HourlyFiguresReader& hourlyReader()
{
    static HourlyFiguresReader reader;
    return reader;
}
} // namespace

void setHourlyFiguresReader(HourlyFiguresReader reader) { hourlyReader() = std::move(reader); }

std::optional<HourlyFigures> hourlyFigures(const QSqlDatabase& company, const WorkingPeriod& month)
{
    // Calling an empty std::function would throw; nullopt also stays distinct from a reader's
    // empty hash.
    if (!hourlyReader())
        return std::nullopt;
    return hourlyReader()(company, month);
}

} // namespace velmora::attendance
