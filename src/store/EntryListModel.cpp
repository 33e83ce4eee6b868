#include "store/EntryListModel.h"

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int EntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Display first: sorting asks for it once per comparison.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const Row& r = row(index.row());
        switch (index.column()) {
        case ColID:
            return r.id;
        case ColRiQi:
            return r.riQi;
        case ColBiaoTi:
            return r.biaoTi;
        case ColFenLei:
            return r.fenLei;
        default:
            return {}; // the button columns hold no data
        }
    }
    if (role == Qt::TextAlignmentRole && !isButtonColumn(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColOpen:
    case ColDel:
        return QStringLiteral("*");
    case ColRiQi:
        return QStringLiteral("日期");
    case ColBiaoTi:
        return QStringLiteral("标题");
    case ColNeiRongPreview:
        return QStringLiteral("内容");
    default:
        return QString();
    }
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void EntryListModel::setRows(std::vector<Row> rows)
{
    if (m_holds == 0)
        beginResetModel();
    m_rows = std::move(rows);
    if (m_holds == 0)
        endResetModel();
}

void EntryListModel::removeRowAt(int r)
{
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void EntryListModel::holdViews()
{
    if (m_holds++ == 0)
        beginResetModel();
}

void EntryListModel::releaseViews()
{
    if (m_holds > 0 && --m_holds == 0)
        endResetModel();
}
