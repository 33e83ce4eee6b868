#include "store/TListQuery.h"

#include "store/Sql.h"
#include "store/Statement.h"

#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {
// The statement orders by date alone. An ID opens with the moment of saving to the millisecond, so within
// one date the greater ID is the newer entry: the last saved comes first, as the latest date does.
void newestFirstWithinDays(std::vector<EntryListModel::Row>& rows)
{
    auto day = rows.begin();
    while (day != rows.end()) {
        const auto next = std::find_if(day, rows.end(), [&](const EntryListModel::Row& r) { return r.riQi != day->riQi; });
        if (next - day > 1)
            std::sort(day, next, [](const EntryListModel::Row& a, const EntryListModel::Row& b) { return a.id > b.id; });
        day = next;
    }
}
} // namespace

TListQuery::TListQuery(TConnection& connection, QObject* parent)
    : TQuery(connection, parent), m_cursor(new QItemSelectionModel(&m_filtered, this))
{
    m_filtered.setSourceModel(&m_rows);
    // A header filter that hides the current row leaves the list on its first shown row.
    connect(&m_filtered, &EntryFilter::columnFiltersChanged, this, [this] {
        if (!m_cursor->currentIndex().isValid())
            moveToFirstRow();
    });
}

void TListQuery::setFilterFenLei(std::optional<int> fenLei)
{
    m_fenLei = fenLei;
    if (m_filterOn) {
        m_filtered.setMode(m_fenLei, true);
        moveToFirstRow();
    }
}

void TListQuery::setFiltered(bool on)
{
    m_filterOn = on;
    m_filtered.setMode(m_fenLei, on);
    moveToFirstRow();
}

int TListQuery::recordCount() const
{
    return m_filtered.rowCount();
}

int TListQuery::currentRow() const
{
    const QModelIndex current = m_cursor->currentIndex();
    if (current.isValid())
        return current.row();
    return recordCount() > 0 ? 0 : -1;
}

void TListQuery::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    m_cursor->setCurrentIndex(m_filtered.index(row, EntryListModel::ColRiQi),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString TListQuery::currentId() const
{
    const int row = currentRow();
    if (row < 0)
        return {};
    return m_filtered.index(row, EntryListModel::ColID).data().toString();
}

bool TListQuery::locate(const QString& id)
{
    if (id.isEmpty())
        return false;
    for (int row = 0, n = recordCount(); row < n; ++row) {
        if (m_filtered.index(row, EntryListModel::ColID).data().toString() == id) {
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void TListQuery::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QModelIndex source = m_filtered.mapToSource(m_filtered.index(row, 0));
    runStatement(connection(), Sql::Delete, {m_rows.row(source.row()).id});
    m_rows.removeRowAt(source.row());
    setCurrentRow(std::min(row, recordCount() - 1));
}

void TListQuery::enableControls()
{
    m_rows.releaseViews();
    moveToFirstRow();
}

void TListQuery::load(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    const int id = record.indexOf(Sql::ColumnID);
    const int riQi = record.indexOf(Sql::ColumnRiQi);
    const int biaoTi = record.indexOf(Sql::ColumnBiaoTi);
    const int fenLei = record.indexOf(Sql::ColumnFenLei);
    std::vector<EntryListModel::Row> rows;
    while (query.next()) {
        rows.push_back({query.value(id).toString(), riQi < 0 ? QString() : query.value(riQi).toString(),
                        biaoTi < 0 ? QString() : query.value(biaoTi).toString(),
                        fenLei < 0 ? 0 : query.value(fenLei).toInt()});
    }
    newestFirstWithinDays(rows);
    m_rows.setRows(std::move(rows));
    moveToFirstRow();
}

void TListQuery::clear()
{
    m_rows.setRows({});
}

void TListQuery::moveToFirstRow()
{
    if (recordCount() > 0)
        setCurrentRow(0);
    else
        m_cursor->clearCurrentIndex();
}
