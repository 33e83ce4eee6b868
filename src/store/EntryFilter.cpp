#include "store/EntryFilter.h"

#include "store/EntryListModel.h"

void EntryFilter::setMode(std::optional<int> fenLei, bool on)
{
    m_fenLei = fenLei;
    m_on = on;
    invalidateFilter();
}

void EntryFilter::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || EntryListModel::isSortable(column))
        QSortFilterProxyModel::sort(column, order);
}

bool EntryFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_on || !m_fenLei)
        return true;
    const auto* entries = static_cast<const EntryListModel*>(sourceModel());
    return entries->row(sourceRow).fenLei == *m_fenLei;
}
