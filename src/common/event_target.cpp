/*
 * Narrows any object to a widget by its type flag, else null.
 */
#include "common/event_target.h"

namespace velmora {

#if defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
QWidget* widgetOf(QObject* o)
{
    return o && o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
}

} // namespace velmora
