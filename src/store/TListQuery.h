#pragma once

#include "store/EntryFilter.h"
#include "store/EntryListModel.h"
#include "store/TQuery.h"

#include <optional>

class QItemSelectionModel;

// The list of saved entries with its local mode filter. The filtered model is what views show
// (dsModule) and its selection model (cursor) is theirs too: the list's current row is the one
// the user sees selected.
class TListQuery : public TQuery
{
    Q_OBJECT
public:
    explicit TListQuery(TConnection& connection, QObject* parent = nullptr);

    QAbstractItemModel* dataSource() { return &m_filtered; }
    // The same model as dataSource(), with its header filters.
    EntryFilter& filter() { return m_filtered; }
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
    void moveToFirstRow();

    EntryListModel m_rows;
    EntryFilter m_filtered;
    QItemSelectionModel* const m_cursor;
    std::optional<int> m_fenLei;
    bool m_filterOn = false;
};
