#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// The rows of the entry list as the list statement returns them: no content, which is read
// per entry when needed.
class EntryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColID, ColRiQi, ColBiaoTi, ColFenLei, ColumnCount };

    struct Row
    {
        QString id;
        QString riQi;
        QString biaoTi;
        int fenLei = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Row& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    void setRows(std::vector<Row> rows);
    void removeRowAt(int r);

    // While held, the views do not follow the model; they redraw once when it is released.
    void holdViews();
    void releaseViews();

private:
    std::vector<Row> m_rows;
    int m_holds = 0;
};
