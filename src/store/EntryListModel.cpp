/*
 * Presents the loaded rows as a flat table for Qt views. rowCount and columnCount give sizes only
 * for the root, data serves the four data columns for display and edit, and headerData labels the
 * columns. Title comparisons use collator sort keys in m_titleKeys, which are built when first
 * needed and dropped or trimmed whenever m_rows changes, so the two vectors stay index-aligned.
 * holdViews and releaseViews nest through m_holds so only the outermost pair begins and ends a
 * model reset, and setRows leaves the reset to them while held.
 */
#include "store/EntryListModel.h"

#include <QCollator>
#include <QLocale>

namespace {
const QCollator& titleCollator()
{
    // Built on the first call and reused: sort keys only compare meaningfully when made by the
    // same collator, so every key must come from here.
    static const QCollator collator = [] {
        QCollator made(QLocale(QLocale::Chinese, QLocale::China));
        // 第2课 before 第10课.
        made.setNumericMode(true);
        return made;
    }();
    return collator;
}
} // namespace

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows; any valid parent has none, which keeps the table flat for Qt.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int EntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    // IndexIsValid also rejects indexes of another model or out of range, so row() below never
    // reads past m_rows.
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
    // Vertical headers and out-of-range sections get nothing, leaving them to the view's defaults.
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
    // ColID and ColFenLei fall here and get an empty label.
    default:
        return QString();
    }
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Not editable, so views never edit cells even though data answers EditRole.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QCollatorSortKey EntryListModel::titleKey(const QString& title)
{
    return titleCollator().sortKey(title);
}

void EntryListModel::makeTitleKeys() const
{
    // Equal sizes mean the keys are ready. setRows clears them and removeRowAt erases the same
    // index from both vectors. Example: 5 rows and no keys rebuilds 5 keys; after removing row 2
    // both hold 4, so nothing is rebuilt.
    if (m_titleKeys.size() == m_rows.size())
        return;
    m_titleKeys.clear();
    m_titleKeys.reserve(m_rows.size());
    for (const Row& r : m_rows)
        m_titleKeys.push_back(titleKey(r.biaoTi));
}

int EntryListModel::compareTitles(int left, int right) const
{
    makeTitleKeys();
    // left and right are row numbers into m_rows and are not checked here.
    return m_titleKeys[static_cast<size_t>(left)].compare(m_titleKeys[static_cast<size_t>(right)]);
}

void EntryListModel::setRows(std::vector<Row> rows)
{
    // While held, holdViews has already begun the reset and releaseViews will end it, so no begin
    // or end is added inside that pair.
    if (m_holds == 0)
        beginResetModel();
    m_rows = std::move(rows);
    // Forces makeTitleKeys to build keys for the new rows at the next comparison.
    m_titleKeys.clear();
    if (m_holds == 0)
        endResetModel();
}

void EntryListModel::removeRowAt(int r)
{
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    // Unbuilt keys stay empty; built ones lose the same index so they stay aligned without a
    // rebuild.
    if (!m_titleKeys.empty())
        m_titleKeys.erase(m_titleKeys.begin() + r);
    endRemoveRows();
}

void EntryListModel::holdViews()
{
    // Post-increment: only the first hold begins the reset.
    if (m_holds++ == 0)
        beginResetModel();
}

void EntryListModel::releaseViews()
{
    // A release with no hold is ignored, and only the last of nested releases ends the reset, so
    // views redraw once.
    if (m_holds > 0 && --m_holds == 0)
        endResetModel();
}
