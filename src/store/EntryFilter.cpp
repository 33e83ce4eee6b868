/*
 * A proxy over EntryListModel that hides rows outside the chosen FenLei mode or rejected by the
 * date and title header filters, and sorts those two columns by the model's own keys. inMode is
 * the mode test shared by filterAcceptsRow, distinctValues and modeRowCount, so the drop-down
 * values and the count ignore the header filters. The two filters sit in a fixed array whose slots
 * slotOf maps from column numbers. Setting a filter rebuilds the whole filter and emits
 * columnFiltersChanged.
 */
#include "store/EntryFilter.h"

#include "store/EntryListModel.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {
// The slot of a filterable column in the filter array; -1 for any other column.
int slotOf(int column)
{
    switch (column) {
    case EntryListModel::ColRiQi:
        return 0;
    case EntryListModel::ColBiaoTi:
        return 1;
    default:
        return -1;
    }
}
} // namespace

void EntryFilter::setMode(std::optional<int> fenLei, bool on)
{
    m_fenLei = fenLei;
    m_on = on;
    // Only the row filter is re-run here.
    invalidateFilter();
}

void EntryFilter::sort(int column, Qt::SortOrder order)
{
    // A negative column reaches the base class, which restores the source order. Any column that
    // isn't sortable is dropped, so the current order stays.
    if (column < 0 || EntryListModel::isSortable(column))
        QSortFilterProxyModel::sort(column, order);
}

void EntryFilter::setColumnFilter(int column, const ColumnFilter& filter)
{
    const int slot = slotOf(column);
    if (slot < 0)
        return;
    m_columnFilters[static_cast<size_t>(slot)] = filter;
    // Rebuilt whole, as one layout change: removing the hidden rows one range at a time costs a signal per
    // range, thousands when a typed text hides every other row of a long list.
    invalidate();
    emit columnFiltersChanged();
}

ColumnFilter EntryFilter::columnFilter(int column) const
{
    const int slot = slotOf(column);
    // A column that can't be filtered reports a default, inactive filter.
    return slot < 0 ? ColumnFilter() : m_columnFilters[static_cast<size_t>(slot)];
}

bool EntryFilter::isColumnFiltered(int column) const
{
    const int slot = slotOf(column);
    return slot >= 0 && m_columnFilters[static_cast<size_t>(slot)].isActive();
}

void EntryFilter::clearColumnFilter(int column)
{
    // An empty ColumnFilter is inactive and lets every row through. The call still rebuilds the
    // list and emits columnFiltersChanged.
    setColumnFilter(column, ColumnFilter());
}

QStringList EntryFilter::distinctValues(int column) const
{
    const auto* entries = qobject_cast<const EntryListModel*>(sourceModel());
    if (!entries || slotOf(column) < 0)
        return {};
    // The first row of each value stands for it, so titles sort by the keys the rows already have.
    QHash<QString, int> seen;
    std::vector<int> rows;
    for (int r = 0, n = entries->rowCount(); r < n; ++r) {
        // Rows outside the mode are skipped; the header filters are not consulted.
        if (!inMode(r))
            continue;
        const QString& value = entries->text(r, column);
        // A repeated value keeps the first row found. For example, three rows with the same date
        // yield one value, backed by the lowest of their row numbers.
        if (!seen.contains(value)) {
            seen.insert(value, r);
            rows.push_back(r);
        }
    }
    if (column == EntryListModel::ColBiaoTi) {
        std::sort(rows.begin(), rows.end(), [entries](int a, int b) { return entries->compareTitles(a, b) < 0; });
    } else {
        // Greater riQi comes first, the reverse of the date order lessThan gives.
        std::sort(rows.begin(), rows.end(),
                  [entries](int a, int b) { return entries->row(a).riQi > entries->row(b).riQi; });
    }
    QStringList values;
    values.reserve(static_cast<qsizetype>(rows.size()));
    for (int r : rows)
        values << entries->text(r, column);
    return values;
}

int EntryFilter::modeRowCount() const
{
    const QAbstractItemModel* entries = sourceModel();
    if (!entries)
        return 0;
    int count = 0;
    for (int r = 0, n = entries->rowCount(); r < n; ++r)
        count += inMode(r) ? 1 : 0;
    return count;
}

bool EntryFilter::inMode(int sourceRow) const
{
    // With the filter off or no mode chosen, every row counts as in the mode.
    if (!m_on || !m_fenLei)
        return true;
    const auto* entries = static_cast<const EntryListModel*>(sourceModel());
    return entries->row(sourceRow).fenLei == *m_fenLei;
}

bool EntryFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!inMode(sourceRow))
        return false;
    const auto* entries = static_cast<const EntryListModel*>(sourceModel());
    const EntryListModel::Row& row = entries->row(sourceRow);
    // Slot 0 tests the date and slot 1 the title, as slotOf assigns them.
    return m_columnFilters[0].accepts(row.riQi) && m_columnFilters[1].accepts(row.biaoTi);
}

bool EntryFilter::lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const
{
    const auto* entries = static_cast<const EntryListModel*>(sourceModel());
    // The left index's column picks the key; during a sort both indexes share it.
    switch (sourceLeft.column()) {
    case EntryListModel::ColBiaoTi:
        return entries->compareTitles(sourceLeft.row(), sourceRight.row()) < 0;
    case EntryListModel::ColRiQi:
        return entries->row(sourceLeft.row()).riQi < entries->row(sourceRight.row()).riQi;
    default:
        // Other columns fall back to the base comparison of their data.
        return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    }
}
