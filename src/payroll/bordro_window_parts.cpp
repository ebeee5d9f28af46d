#include "payroll/bordro_window_parts.h"

namespace velmora::payroll {
namespace {
QList<BordroWindowPart>& parts()
{
    static QList<BordroWindowPart> all;
    return all;
}
} // namespace

void addBordroWindowPart(BordroWindowPart part) { parts().append(std::move(part)); }
const QList<BordroWindowPart>& bordroWindowParts() { return parts(); }
void clearBordroWindowParts() { parts().clear(); }

} // namespace velmora::payroll
