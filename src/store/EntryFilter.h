#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One column's header filter: the values ticked in its drop-down (none given: every value) and a text
// the value must contain. An inactive filter lets every row through.
struct ColumnFilter
{
    std::optional<QSet<QString>> values;
    QString contains;

    bool isActive() const { return values.has_value() || !contains.isEmpty(); }
    bool accepts(const QString& value) const
    {
        return (!values || values->contains(value)) &&
               (contains.isEmpty() || value.contains(contains, Qt::CaseInsensitive));
    }
};

// What the list shows of the loaded entries: the rows of one mode (FenLei) that pass the header filters of
// the date and title columns, in the order the user sorts them by date or title. Hidden rows stay loaded;
// they are only hidden, and the filters stay set when the list is read again.
class EntryFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // No mode, or the filter off, shows every row.
    void setMode(std::optional<int> fenLei, bool on);

    // Only the date and title columns sort (-1 puts back the loaded order); any other column leaves the
    // order as it is. Titles sort by Chinese collation.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Header filters, on the filterable columns only (others are ignored and never filtered).
    void setColumnFilter(int column, const ColumnFilter& filter);
    ColumnFilter columnFilter(int column) const;
    bool isColumnFiltered(int column) const;
    void clearColumnFilter(int column);

    // The different values of a column among the rows of the mode, whatever the header filters: dates
    // latest first, titles in Chinese collation order.
    QStringList distinctValues(int column) const;
    // The rows of the mode, shown or hidden by a header filter.
    int modeRowCount() const;

signals:
    void columnFiltersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const override;

private:
    bool inMode(int sourceRow) const;

    std::optional<int> m_fenLei;
    bool m_on = false;
    std::array<ColumnFilter, 2> m_columnFilters; // date, title
};
