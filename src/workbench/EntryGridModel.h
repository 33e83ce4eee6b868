#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>

// The seven columns of the entry grid over the list query's four: the hidden ID and FenLei, the
// date and title, and the three button columns, which hold no data. Rows are the source's rows,
// one to one, so a row number means the same entry here and in the list query.
class EntryGridModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColID,
        ColOpen,
        ColRiQi,
        ColBiaoTi,
        ColFenLei,
        ColNeiRongPreview,
        ColDel,
        ColumnCount
    };

    explicit EntryGridModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // -1 for the button columns.
    static int sourceColumn(int column);
    static bool isSortable(int column) { return column == ColRiQi || column == ColBiaoTi; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    // Every cell is its own buddy: the button cells have no source cell to ask.
    QModelIndex buddy(const QModelIndex& index) const override { return index; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts the list itself, so the list query's current row keeps meaning the same row here.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    static int gridColumn(int sourceColumn);

    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    QList<QMetaObject::Connection> m_connections;
    QModelIndexList m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};
