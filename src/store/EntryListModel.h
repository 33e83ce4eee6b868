#pragma once

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QString>

#include <vector>

// The saved entries as the list shows them: one row per entry, without its content (read per entry
// when needed). Besides the date and title it has the hidden ID and FenLei columns and three button
// columns that hold no data: their cells are painted and clicked by the list's delegates.
class EntryListModel : public QAbstractTableModel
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

    struct Row
    {
        QString id;
        QString riQi;
        QString biaoTi;
        int fenLei = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    static bool isSortable(int column) { return column == ColRiQi || column == ColBiaoTi; }
    // The same two columns offer header filtering; the button columns hold nothing to filter by.
    static bool isFilterable(int column) { return isSortable(column); }
    static bool isButtonColumn(int column)
    {
        return column == ColOpen || column == ColNeiRongPreview || column == ColDel;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    // The text of a date or title cell, without going through a QVariant.
    const QString& text(int r, int column) const { return column == ColRiQi ? row(r).riQi : row(r).biaoTi; }
    void setRows(std::vector<Row> rows);
    void removeRowAt(int r);

    // Titles in the order a Chinese reader expects (pinyin, numbers by value): < 0, 0 or > 0. The keys are
    // made once per loaded list, when first needed, so a sort compares bytes instead of collating texts.
    int compareTitles(int left, int right) const;
    // The key of any title, comparable with those of the rows.
    static QCollatorSortKey titleKey(const QString& title);

    // While held, the views do not follow the model; they redraw once when it is released.
    void holdViews();
    void releaseViews();

private:
    void makeTitleKeys() const;

    std::vector<Row> m_rows;
    // Empty until a title comparison needs them; then one per row.
    mutable std::vector<QCollatorSortKey> m_titleKeys;
    int m_holds = 0;
};
