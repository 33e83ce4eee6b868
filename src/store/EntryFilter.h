#pragma once

#include <QSortFilterProxyModel>

#include <optional>

// What the list shows of the loaded entries: the rows of one mode (FenLei), in the order the user
// sorts them by date or title. Hidden rows stay loaded; they are only hidden.
class EntryFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // No mode, or the filter off, shows every row.
    void setMode(std::optional<int> fenLei, bool on);

    // Only the date and title columns sort (-1 puts back the loaded order); any other column leaves the
    // order as it is.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::optional<int> m_fenLei;
    bool m_on = false;
};
