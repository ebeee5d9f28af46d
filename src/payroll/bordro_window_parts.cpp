/*
 * Keeps the parts and report-list actions that subsystems register, in function-local statics
 * created on first use, so registration does not depend on initialisation order.
 */
#include "payroll/bordro_window_parts.h"

#include <QHash>
#include <QPair>

namespace velmora::payroll {
namespace {
QList<BordroWindowPart>& parts()
{
    static QList<BordroWindowPart> all;
    return all;
}
QHash<QPair<int, int>, BordroTabItem>& tabItems()
{
    static QHash<QPair<int, int>, BordroTabItem> all;
    return all;
}
} // namespace

// A second action for the same tab and item replaces the first.
void addBordroTabItem(BordroTab tab, int item, BordroTabItem action) { tabItems().insert({int(tab), item}, std::move(action)); }
BordroTabItem bordroTabItem(BordroTab tab, int item) { return tabItems().value({int(tab), item}); }

void addBordroWindowPart(BordroWindowPart part) { parts().append(std::move(part)); }
const QList<BordroWindowPart>& bordroWindowParts() { return parts(); }
void clearBordroWindowParts()
{
    parts().clear();
    tabItems().clear();
}

} // namespace velmora::payroll
