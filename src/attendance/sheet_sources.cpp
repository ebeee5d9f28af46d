#include "attendance/sheet_sources.h"

namespace velmora::attendance {

std::optional<SheetSourceItem> sheetSourceAt(int index)
{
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

} // namespace velmora::attendance
