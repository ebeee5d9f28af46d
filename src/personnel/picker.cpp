#include "personnel/picker.h"

namespace velmora {

void PersonnelPicker::ask(const QString& mode, Route route)
{
    m_mode = mode;
    m_route = std::move(route);
}

void PersonnelPicker::cancel()
{
    m_mode.clear();
    m_route = nullptr;
}

QString PersonnelPicker::pick(const QSqlRecord& person)
{
    // Taken out first: the route may show a window whose code asks again.
    Route route = std::move(m_route);
    const QString mode = m_mode;
    cancel();
    if (route) {
        route(person);
        return mode;
    }
    if (m_default)
        m_default(person);
    return {};
}

} // namespace velmora
