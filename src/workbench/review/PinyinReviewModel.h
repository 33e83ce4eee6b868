#pragma once

#include "pinyin/PinyinCorrections.h"
#include "worksheets/PinyinReviewRows.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

// The rows of the pinyin review: each word a worksheet prints with its pinyin, edited in place. A typed
// reading is checked and kept as a change until it is saved; every row, including rows where the word sits
// inside a longer one, shows what it would print with the saved and the changed readings together.
class PinyinReviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColNumber,
        ColWord,
        ColReading,
        ColPolyphonic,
        ColumnCount
    };

    PinyinReviewModel(const QString& entryText, TExportType model, QObject* parent = nullptr);

    // The remembered readings the rows are read with; the rows are read again.
    void setStored(PinyinCorrections stored);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A reading typed into the pinyin column: refused (false, with refused()) unless it is pinyin with one
    // syllable per Chinese character of the word.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const PinyinReviewRow& row(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    // The readings changed since the last save, word by word.
    std::vector<std::pair<QString, QString>> changes() const;
    bool hasChanges() const { return !m_changed.isEmpty(); }
    void clearChanges();

signals:
    void refused(const QString& why);

private:
    // Reads every row's pinyin again with the saved and the changed readings.
    void reread();

    QString m_entryText;
    TExportType m_model;
    std::vector<PinyinReviewRow> m_rows;
    PinyinCorrections m_stored;
    QHash<QString, QString> m_changed;
    QStringList m_changeOrder;
};
