#include "workbench/review/PinyinCorrectionListModel.h"

void PinyinCorrectionListModel::setCorrections(std::vector<StoredCorrection> corrections)
{
    beginResetModel();
    m_corrections = std::move(corrections);
    endResetModel();
}

int PinyinCorrectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_corrections.size());
}

int PinyinCorrectionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PinyinCorrectionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const StoredCorrection& shown = m_corrections.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case ColCiYu:
        return shown.ciYu;
    case ColPinYin:
        return shown.pinYin;
    case ColRiQi:
        return shown.riQi;
    default:
        return {};
    }
}

QVariant PinyinCorrectionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColCiYu:
        return QStringLiteral("词语");
    case ColPinYin:
        return QStringLiteral("拼音");
    case ColRiQi:
        return QStringLiteral("日期");
    case ColRemove:
        return QStringLiteral("*");
    default:
        return {};
    }
}
