/*
 * Sets up the inherited name list window for duties, giving it their list, column title, grid name
 * and headings.
 */
#include "personnel/TgorevF.h"

namespace velmora {

TgorevF::TgorevF(QSqlDatabase db, QWidget* parent)
    : NameListWindow(std::move(db), dutyList(), QStringLiteral("Görev Adı"), QStringLiteral("gorevgrid"), parent)
{
    setObjectName(QStringLiteral("gorevF"));
    setWindowTitle(QStringLiteral("Velmora - Görevler"));
    setHeading(QStringLiteral("GÖREVLER"));
}

} // namespace velmora
