/*
 * Sets up the inherited name list window for departments, giving it their list, column title, grid
 * name and headings.
 */
#include "personnel/TbolumF.h"

namespace velmora {

TbolumF::TbolumF(QSqlDatabase db, QWidget* parent)
    : NameListWindow(std::move(db), departmentList(), QStringLiteral("Bölüm Adı"), QStringLiteral("bolumgrid"), parent)
{
    setObjectName(QStringLiteral("bolumF"));
    setWindowTitle(QStringLiteral("Velmora - Bölümler"));
    setHeading(QStringLiteral("BÖLÜMLER"));
}

} // namespace velmora
