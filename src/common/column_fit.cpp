#include "common/column_fit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace velmora {

namespace {
constexpr int kMaxLooks = 20000; // looks remembered per column
} // namespace

ColumnFit::ColumnFit(QTableView* grid) : QObject(grid), m_grid(grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::everyRow);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFit::everyRow);
    connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnFit::everyRow);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    cellsChanged(first, last, 0, std::numeric_limits<int>::max());
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (!topLeft.parent().isValid())
                    cellsChanged(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
            });
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
        if (o == Qt::Horizontal) {
            m_titles = true;
            later();
        }
    });
}

void ColumnFit::cellsChanged(int first, int last, int left, int right)
{
    if (first < 0 || last < first || left < 0 || right < left)
        return;
    if (!m_all)
        m_blocks.push_back({first, last, left, right});
    later();
}

void ColumnFit::everyRow()
{
    m_all = true;
    m_titles = true;
    m_blocks.clear();
    later();
}

void ColumnFit::later()
{
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_queued)
            fitNow();
    }, Qt::QueuedConnection);
}

void ColumnFit::fitAll()
{
    m_all = m_titles = true;
    fitNow();
}

void ColumnFit::fitNow()
{
    m_queued = false;
    const bool all = m_all, titles = m_titles;
    std::vector<Block> blocks;
    blocks.swap(m_blocks);
    m_all = m_titles = false;
    if (!m_grid || !m_grid->model())
        return;
    const QAbstractItemModel* model = m_grid->model();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // A load measures afresh (the grid's font or style may have changed since).
    if (all || m_looks.size() != size_t(std::max(columns, 0)))
        m_looks.assign(size_t(std::max(columns, 0)), {});
    const QHeaderView* header = m_grid->horizontalHeader();
    const int gridLine = m_grid->showGrid() ? 1 : 0;
    std::vector<int> wanted(size_t(std::max(columns, 0)), 0);
    for (int c = 0; c < columns; ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        // The rows of this column to measure: every row, or the changed ones, each once (the
        // changes of a bulk edit overlap: each typed cell changes its person and the totals).
        std::vector<std::pair<int, int>> ranges;
        if (all) {
            ranges.emplace_back(0, rows - 1);
        } else {
            for (const Block& b : blocks)
                if (c >= b.left && c <= b.right)
                    ranges.emplace_back(std::max(b.first, 0), std::min(b.last, rows - 1));
            std::sort(ranges.begin(), ranges.end());
        }
        int w = titles && !header->isHidden() ? header->sectionSizeHint(c) : 0;
        int done = -1; // the last row measured
        // Cells of a column that look alike (the same text in the same font, with no picture or
        // check box) are as wide: each such look is measured once, and remembered until the
        // next load (a long column of like hours or amounts costs one measure).
        QHash<QString, int>& known = m_looks[size_t(c)];
        if (known.size() > kMaxLooks)
            known.clear();
        for (const auto& [first, last] : ranges)
            for (int r = std::max(first, done + 1); r <= last; ++r) {
                done = r;
                const QModelIndex i = model->index(r, c);
                const QVariant font = i.data(Qt::FontRole);
                QString look;
                if (!i.data(Qt::DecorationRole).isValid() && !i.data(Qt::CheckStateRole).isValid()) {
                    look = i.data(Qt::DisplayRole).toString() + QChar(0) + (font.isValid() ? font.toString() : QString());
                    if (const auto at = known.constFind(look); at != known.cend()) {
                        w = std::max(w, *at);
                        continue;
                    }
                }
                const int width = m_grid->sizeHintForIndex(i).width() + gridLine;
                if (!look.isNull())
                    known.insert(look, width);
                w = std::max(w, width);
            }
        wanted[size_t(c)] = w;
    }
    widenTo(wanted);
}

void ColumnFit::widenTo(const std::vector<int>& wanted)
{
    for (int c = 0; c < int(wanted.size()); ++c)
        if (wanted[size_t(c)] > 0 && m_grid->columnWidth(c) < wanted[size_t(c)])
            m_grid->setColumnWidth(c, wanted[size_t(c)]);
}

} // namespace velmora
