#pragma once

#include "store/PinyinCorrectionStore.h"

#include <QAbstractTableModel>

#include <vector>

// The remembered readings as the second page of the pinyin review lists them: word, reading, date and the
// column of the remove button.
class PinyinCorrectionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColCiYu,
        ColPinYin,
        ColRiQi,
        ColRemove,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setCorrections(std::vector<StoredCorrection> corrections);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<StoredCorrection> m_corrections;
};
