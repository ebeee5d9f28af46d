#pragma once
#include <QWidget>

namespace velmora {

// The receiver of an event as a widget, or null. The program's application-wide filters see the
// events of every object, the web pages' own items too, whose library is built without type
// information: whether the receiver is a widget is read from its flag alone, without calling it
// as a typed object, so the type checks of the sanitizer builds do not take such an item for a
// broken one.
QWidget* widgetOf(QObject* o);

} // namespace velmora
