#pragma once

#include "store/EntryListModel.h"
#include "store/TQuery.h"

#include <QSortFilterProxyModel>

#include <optional>

class QItemSelectionModel;

// The list of saved entries with its local mode filter. The filtered model is what views show
// (dsModule); its selection model's current row is the list's current row.
class TListQuery : public TQuery
{
    Q_OBJECT
public:
    explicit TListQuery(TConnection& connection, QObject* parent = nullptr);

    QAbstractItemModel* dataSource() { return &m_filtered; }
    QItemSelectionModel* cursor() { return m_cursor; }
    EntryListModel& rows() { return m_rows; }

    // The local filter: rows stay loaded; hidden rows are only hidden.
    void setFilterFenLei(std::optional<int> fenLei);
    void setFiltered(bool on);
    bool filtered() const { return m_filterOn; }

    int recordCount() const;
    // -1 when the list is empty.
    int currentRow() const;
    void setCurrentRow(int row);
    // The ID of the current row; empty when the list is empty.
    QString currentId() const;
    // Moves to the row holding exactly this ID; false (and no move) when none does.
    bool locate(const QString& id);

    // Deletes the current row from the table and the list.
    void deleteCurrent();

    void disableControls() { m_rows.holdViews(); }
    void enableControls();

protected:
    void load(QSqlQuery& rows) override;
    void clear() override;

private:
    class ModeFilter : public QSortFilterProxyModel
    {
    public:
        using QSortFilterProxyModel::QSortFilterProxyModel;
        void setMode(std::optional<int> fenLei, bool on);
        std::optional<int> fenLei;
        bool on = false;

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    };

    void moveToFirstRow();

    EntryListModel m_rows;
    ModeFilter m_filtered;
    QItemSelectionModel* const m_cursor;
    std::optional<int> m_fenLei;
    bool m_filterOn = false;
};
