/*
 * Builds the review rows by running PinyinReviewRows over the entry text with a pinyin source that
 * puts the stored corrections, and then the unsaved edits, over the default source. It serves
 * those rows as a four-column table. An edit in the reading column is checked by
 * PinyinSpelling::forWord and recorded per word in m_changed and m_changeOrder. Each accepted edit
 * triggers a full reread, so every row holding that word shows the new reading. setStored replaces
 * the saved layer and rereads. clearChanges drops the edits without rereading, so the rows keep
 * their last readings until the next setStored or edit.
 */
#include "workbench/review/PinyinReviewModel.h"

#include "pinyin/PinyinSpelling.h"

#include <QFont>

PinyinReviewModel::PinyinReviewModel(const QString& entryText, TExportType model, QObject* parent)
    : QAbstractTableModel(parent), m_entryText(entryText), m_model(model)
{
    // The rows are built at once with the default stored set and no changes, so a view has content
    // before setStored is ever called.
    reread();
}

void PinyinReviewModel::setStored(PinyinCorrections stored)
{
    m_stored = std::move(stored);
    reread();
}

void PinyinReviewModel::reread()
{
    // The changed readings win over the saved ones of the same words.
    PinyinCorrections corrections = m_stored;
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it)
        corrections.add(it.key(), it.value());
    CorrectedPinyinSource source(defaultPinyinSource(), corrections);
    // Every row is recomputed, not only the edited one, because the edited word can also appear
    // inside longer words on other rows.
    std::vector<PinyinReviewRow> rows = PinyinReviewRows(m_entryText, m_model, source);
    // A different row count needs a model reset, since views cannot map old indexes onto the new
    // rows. With the same count, one dataChanged over the whole table is enough.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    m_rows = std::move(rows);
    // The guard matters because on an empty table rowCount() - 1 is -1, which gives an invalid
    // index for dataChanged.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int PinyinReviewModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PinyinReviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PinyinReviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const PinyinReviewRow& shown = row(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColNumber:
            // The number column is the row position counted from 1, so row 0 shows 1. It is not
            // stored in the row.
            return index.row() + 1;
        case ColWord:
            return shown.word;
        case ColReading:
            return shown.reading;
        case ColPolyphonic:
            return shown.polyphonic ? QStringLiteral("多音") : QString();
        default:
            return {};
        }
    }
    // Bold text and the tooltip mark words with an unsaved change. Editing a word once marks every
    // row that shows that same word.
    if (role == Qt::FontRole && index.column() == ColReading && m_changed.contains(shown.word)) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ToolTipRole && index.column() == ColReading && m_changed.contains(shown.word))
        return QStringLiteral("已修改，尚未保存");
    if (role == Qt::TextAlignmentRole && (index.column() == ColNumber || index.column() == ColPolyphonic))
        return Qt::AlignCenter;
    return {};
}

QVariant PinyinReviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColNumber:
        return QStringLiteral("*");
    case ColWord:
        return QStringLiteral("词语");
    case ColReading:
        return QStringLiteral("拼音");
    case ColPolyphonic:
        return QStringLiteral("多音字");
    default:
        return {};
    }
}

Qt::ItemFlags PinyinReviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only a word with Chinese characters has a reading to correct.
    if (index.isValid() && index.column() == ColReading &&
        PinyinSpelling::chineseCharacterCount(row(index.row()).word) > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PinyinReviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColReading || role != Qt::EditRole)
        return false;
    const PinyinReviewRow& edited = row(index.row());
    // forWord both checks the typed text against the word and returns the reading to keep, so
    // typed.reading is stored rather than the raw text.
    const PinyinSpelling::Result typed = PinyinSpelling::forWord(edited.word, value.toString());
    if (!typed.ok()) {
        emit refused(typed.error);
        return false;
    }
    // Retyping the reading already shown returns true but records nothing, so hasChanges() stays
    // as it was.
    if (typed.reading == edited.reading)
        return true;
    const QString word = edited.word;
    // m_changeOrder keeps each word once, at its first edit; a later edit only replaces the value
    // in m_changed. For example, editing A, then B, then A again makes changes() give A and then
    // B, with A's latest reading.
    if (!m_changed.contains(word))
        m_changeOrder << word;
    m_changed.insert(word, typed.reading);
    reread();
    return true;
}

std::vector<std::pair<QString, QString>> PinyinReviewModel::changes() const
{
    std::vector<std::pair<QString, QString>> changes;
    for (const QString& word : m_changeOrder)
        changes.emplace_back(word, m_changed.value(word));
    return changes;
}

void PinyinReviewModel::clearChanges()
{
    m_changed.clear();
    m_changeOrder.clear();
}
