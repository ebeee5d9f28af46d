#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QWidget;

namespace velmora::payroll {

// The tabs of the payroll window, by index.
enum BordroTab { ComputationTab = 0, ReportTab = 1, DeclarationTab = 2, PostingTab = 3, SpecialReportTab = 4 };

// A column of the payroll grid as the user sees it: field, title, shown or hidden.
struct BordroGridColumn {
    QString field;
    QString title;
    bool visible = true;
};

// What the report, posting and declaration subsystems may use of the payroll window: its
// month, its report restrictions, its current row, its grid columns and its tab pages. The
// window implements it; tests of a tab implement it without the window.
class BordroWindowAccess {
public:
    virtual ~BordroWindowAccess() = default;
    virtual QSqlDatabase db() const = 0;
    virtual WorkingPeriod month() const = 0;
    // The report tab's restriction controls as they stand, and setting them (items that clear
    // or narrow them); setting reopens the grid's rows.
    virtual BordroRestriction restriction() const = 0;
    virtual void setRestriction(const BordroRestriction& restriction) = 0;
    // The grid's current `bordro` row, if any.
    virtual std::optional<Row> currentRow() const = 0;
    // Reads the month's rows again (after a print that reopens the table).
    virtual void reopenRows() = 0;
    // The grid's columns in their shown order.
    virtual QList<BordroGridColumn> gridColumns() const = 0;
    // The page of a tab, for a subsystem to put its controls on; the window itself.
    virtual QWidget* tabPage(BordroTab tab) = 0;
    virtual QWidget* window() = 0;
    // Adds an item to the grid's pop-up menu (with its shortcut); `onDoubleClick` also runs it
    // on a double click in the grid.
    virtual void addGridAction(QAction* action, bool onDoubleClick = false) = 0;
};

// A subsystem's part of the payroll window, added once at start-up and run when the window is
// built: it puts its controls on the tab pages and its items in the grid's menu.
using BordroWindowPart = std::function<void(BordroWindowAccess& window)>;
void addBordroWindowPart(BordroWindowPart part);
const QList<BordroWindowPart>& bordroWindowParts();
// Tests start without parts.
void clearBordroWindowParts();

// An item of a tab's report list ("Yazdır") that another subsystem prints or exports: the tab
// offers the item and runs it. Added once at start-up, before the window is built.
using BordroTabItem = std::function<void(BordroWindowAccess& window)>;
void addBordroTabItem(BordroTab tab, int item, BordroTabItem action);
// The action of an item, or an empty function.
BordroTabItem bordroTabItem(BordroTab tab, int item);

} // namespace velmora::payroll
