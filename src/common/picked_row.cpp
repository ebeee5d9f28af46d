#include "common/picked_row.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <memory>

namespace velmora {

void onRowPicked(QAbstractItemView* view, std::function<void(int row)> step)
{
    if (!view || !view->selectionModel())
        return;
    // The row the step last ran for by a move: a click on that row right after runs it once.
    auto ranFor = std::make_shared<int>(-1);
    auto run = std::make_shared<std::function<void(int)>>(std::move(step));
    QPointer<QAbstractItemView> guarded(view);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [guarded, ranFor, run](const QModelIndex& now) {
                         // The focus is the grid's while it takes the clerk's keys and clicks
                         // (a click on a view lying over it gives the focus to the grid).
                         if (!guarded || !now.isValid() || !guarded->hasFocus())
                             return;
                         *ranFor = now.row();
                         (*run)(now.row());
                     });
    // A click in a window that is not the active one moves the row without the focus.
    QObject::connect(view, &QAbstractItemView::pressed, view, [guarded, ranFor, run](const QModelIndex& at) {
        if (!guarded || !at.isValid())
            return;
        const int row = guarded->currentIndex().isValid() ? guarded->currentIndex().row() : at.row();
        const bool ran = *ranFor == row;
        *ranFor = -1;
        if (!ran)
            (*run)(row);
    });
}

} // namespace velmora
