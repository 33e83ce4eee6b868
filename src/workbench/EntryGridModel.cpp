#include "workbench/EntryGridModel.h"

#include "store/EntryListModel.h"

namespace {
constexpr int NoColumn = -1;
} // namespace

EntryGridModel::EntryGridModel(QObject* parent) : QAbstractProxyModel(parent) {}

int EntryGridModel::sourceColumn(int column)
{
    switch (column) {
    case ColID:
        return EntryListModel::ColID;
    case ColRiQi:
        return EntryListModel::ColRiQi;
    case ColBiaoTi:
        return EntryListModel::ColBiaoTi;
    case ColFenLei:
        return EntryListModel::ColFenLei;
    default:
        return NoColumn;
    }
}

int EntryGridModel::gridColumn(int sourceColumn)
{
    switch (sourceColumn) {
    case EntryListModel::ColID:
        return ColID;
    case EntryListModel::ColRiQi:
        return ColRiQi;
    case EntryListModel::ColBiaoTi:
        return ColBiaoTi;
    case EntryListModel::ColFenLei:
        return ColFenLei;
    default:
        return NoColumn;
    }
}

void EntryGridModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        auto forward = [this, source](auto signal, auto slot) { m_connections << connect(source, signal, this, slot); };
        forward(&QAbstractItemModel::modelAboutToBeReset, [this] { beginResetModel(); });
        forward(&QAbstractItemModel::modelReset, [this] { endResetModel(); });
        forward(&QAbstractItemModel::rowsAboutToBeInserted,
                [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
        forward(&QAbstractItemModel::rowsInserted, [this] { endInsertRows(); });
        forward(&QAbstractItemModel::rowsAboutToBeRemoved,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
        forward(&QAbstractItemModel::rowsRemoved, [this] { endRemoveRows(); });
        forward(&QAbstractItemModel::rowsAboutToBeMoved,
                [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                    beginMoveRows({}, first, last, {}, destination);
                });
        forward(&QAbstractItemModel::rowsMoved, [this] { endMoveRows(); });
        // The list's columns are fixed; should they ever change, start over.
        forward(&QAbstractItemModel::columnsAboutToBeInserted, [this] { beginResetModel(); });
        forward(&QAbstractItemModel::columnsInserted, [this] { endResetModel(); });
        forward(&QAbstractItemModel::columnsAboutToBeRemoved, [this] { beginResetModel(); });
        forward(&QAbstractItemModel::columnsRemoved, [this] { endResetModel(); });
        forward(&QAbstractItemModel::columnsAboutToBeMoved, [this] { beginResetModel(); });
        forward(&QAbstractItemModel::columnsMoved, [this] { endResetModel(); });
        forward(&QAbstractItemModel::dataChanged, &EntryGridModel::sourceDataChanged);
        forward(&QAbstractItemModel::layoutAboutToBeChanged, &EntryGridModel::sourceLayoutAboutToBeChanged);
        forward(&QAbstractItemModel::layoutChanged, &EntryGridModel::sourceLayoutChanged);
    }
    endResetModel();
}

QModelIndex EntryGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex EntryGridModel::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex EntryGridModel::sibling(int row, int column, const QModelIndex& idx) const
{
    return idx.isValid() ? index(row, column) : QModelIndex();
}

int EntryGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int EntryGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool EntryGridModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex EntryGridModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const int column = sourceColumn(proxyIndex.column());
    return column == NoColumn ? QModelIndex() : sourceModel()->index(proxyIndex.row(), column);
}

QModelIndex EntryGridModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    const int column = gridColumn(sourceIndex.column());
    return column == NoColumn ? QModelIndex() : index(sourceIndex.row(), column);
}

QVariant EntryGridModel::data(const QModelIndex& idx, int role) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid))
        return {};
    const QModelIndex source = mapToSource(idx);
    if (!source.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return source.data(role);
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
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

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void EntryGridModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel() && isSortable(column))
        sourceModel()->sort(sourceColumn(column), order);
}

void EntryGridModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // The source's columns keep their order here, so a range stays a range.
    const QModelIndex first = index(topLeft.row(), gridColumn(topLeft.column()));
    const QModelIndex last = index(bottomRight.row(), gridColumn(bottomRight.column()));
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, roles);
}

void EntryGridModel::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    m_layoutProxy = persistentIndexList();
    m_layoutSource.clear();
    m_layoutSource.reserve(m_layoutProxy.size());
    for (const QModelIndex& proxyIndex : std::as_const(m_layoutProxy))
        m_layoutSource << QPersistentModelIndex(sourceModel()->index(proxyIndex.row(), 0));
}

void EntryGridModel::sourceLayoutChanged()
{
    // Every cell of a row follows its row, the button cells included.
    for (qsizetype i = 0; i < m_layoutProxy.size(); ++i) {
        const QPersistentModelIndex& source = m_layoutSource.at(i);
        changePersistentIndex(m_layoutProxy.at(i),
                              source.isValid() ? index(source.row(), m_layoutProxy.at(i).column()) : QModelIndex());
    }
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}
