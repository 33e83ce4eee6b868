/*
 * Sets up the entry list's grid: three button-column delegates, a tooltip delegate for titles, a
 * filtering header, and fixed-height rows. bind attaches the model and the list's selection model,
 * installs the button delegates and applies the column layout, which is applied again on every
 * model reset. Visible columns get widths scaled from their design widths to the viewport's width,
 * recomputed whenever the view or its viewport is resized. Header clicks sort only sortable
 * columns; over an empty model the placeholder text is drawn where the first row would be.
 */
#include "workbench/list/EntryGridView.h"

#include "store/EntryFilter.h"
#include "store/EntryListModel.h"
#include "workbench/list/ButtonColumnDelegate.h"
#include "workbench/list/HeaderFilter.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {
// Title cells: a title cut off in its cell shows whole as a tooltip; one that fits shows none.
class TitleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only tooltip requests are handled here; other help events go to the base delegate.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        // Fills in the text and font the cell is painted with, which the plain option does not
        // carry.
        initStyleOption(&item, index);
        if (isCutOff(item, view)) {
            // Passing the cell's rect keeps the tooltip up only while the mouse stays in that
            // cell.
            QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
        } else {
            // A title that fits also takes down a tooltip still shown for another cell.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }

private:
    // Measured as the style lays the text out when it paints the cell.
    static bool isCutOff(const QStyleOptionViewItem& item, const QAbstractItemView* view)
    {
        const QStyle* style = view->style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // A margin is taken off each side of the text rect: with a focus frame margin of 2, margin
        // is 3, so a 100-pixel text rect leaves 94 pixels and a 95-pixel title counts as cut off.
        return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
    }
};
} // namespace

// The preview column gets no captions, so its delegate draws one drop-down button per cell; the
// other two get two text buttons each.
EntryGridView::EntryGridView(QWidget* parent)
    : QTableView(parent), m_open(new ButtonColumnDelegate(QStringLiteral("grdColOpen"),
                                                          {QStringLiteral("打开"), QStringLiteral("追加")}, this)),
      m_preview(new ButtonColumnDelegate(QStringLiteral("grdColNeiRongPreview"), {}, this)),
      m_delete(
          new ButtonColumnDelegate(QStringLiteral("grdColDel"), {QStringLiteral("删除"), QStringLiteral("修改")}, this)),
      m_header(new HeaderFilter(this))
{
    setObjectName(QStringLiteral("grdLumo"));
    // Set first, since horizontalHeader() below must return this header.
    setHorizontalHeader(m_header);
    setItemDelegateForColumn(EntryListModel::ColBiaoTi, new TitleDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells never open editors; the button columns still receive mouse events through their
    // delegates' editorEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // No horizontal scroll bar is needed, since shareWidths makes the columns fill the viewport
    // exactly.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    verticalHeader()->hide();
    // Fixed row heights: no row is measured, so ten thousand rows show at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is font height plus 12, e.g. 29 pixels for a 17-pixel font; paintEvent uses the
    // same height for the placeholder.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 12);

    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Matches the 8-pixel floor shareWidths puts on each column.
    header->setMinimumSectionSize(8);
    // No column customisation of any kind: the hidden columns can never be brought back.
    header->setContextMenuPolicy(Qt::NoContextMenu);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(false);
    {
        const QSignalBlocker blocker(header);
        // Column -1 shows no indicator; blocked, so the grid starts unsorted without a
        // sortIndicatorChanged being sent.
        header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    connect(header, &QHeaderView::sortIndicatorChanged, this, &EntryGridView::onSortIndicatorChanged);

    // Translatable, as the text over an empty list.
    m_emptyText = tr("<No data to display>");
}

void EntryGridView::bind(QAbstractItemModel* model, QItemSelectionModel* cursor)
{
    // Kept as a QPointer, so the checks on m_model below see a model that has been destroyed as
    // absent.
    m_model = model;
    setModel(model);
    if (cursor) {
        // The list's own selection model takes the place of the one the view just made for the model.
        QItemSelectionModel* made = selectionModel();
        setSelectionModel(cursor);
        if (made != cursor)
            made->deleteLater();
    }
    setItemDelegateForColumn(EntryListModel::ColOpen, m_open);
    setItemDelegateForColumn(EntryListModel::ColNeiRongPreview, m_preview);
    setItemDelegateForColumn(EntryListModel::ColDel, m_delete);
    // A model that is no EntryFilter hands the header a null filter.
    m_header->setEntryFilter(qobject_cast<EntryFilter*>(model));
    applyColumns();

    // A reset may rebuild the header's sections; hide and share again each time.
    connect(model, &QAbstractItemModel::modelReset, this, &EntryGridView::applyColumns);
}

// The visible widths sum to 108+97+128+41+74 = 448, since ColFenLei is hidden and any other column
// counts as 0.
int EntryGridView::designWidth(int column)
{
    switch (column) {
    case EntryListModel::ColOpen:
        return 108;
    case EntryListModel::ColRiQi:
        return 97;
    case EntryListModel::ColBiaoTi:
        return 128;
    case EntryListModel::ColFenLei:
        return 100;
    case EntryListModel::ColNeiRongPreview:
        return 41;
    case EntryListModel::ColDel:
        return 74;
    default:
        return 0;
    }
}

void EntryGridView::applyColumns()
{
    QHeaderView* header = horizontalHeader();
    // Fixed mode leaves no border to drag: widths come only from shareWidths.
    for (int column = 0; column < EntryListModel::ColumnCount; ++column)
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    setColumnHidden(EntryListModel::ColID, true);
    setColumnHidden(EntryListModel::ColFenLei, true);
    shareWidths();
}

void EntryGridView::shareWidths()
{
    // Before bind there are no columns to size.
    if (!m_model)
        return;
    int total = 0;
    int lastVisible = -1;
    for (int column = 0; column < EntryListModel::ColumnCount; ++column) {
        if (!isColumnHidden(column)) {
            total += designWidth(column);
            lastVisible = column;
        }
    }
    // All visible design widths zero would divide by zero below.
    if (total == 0)
        return;
    // Example: with 448 in total and a 900-pixel viewport, ColOpen gets 108*900/448 = 216 (integer
    // division drops 0.96), and the last visible column takes whatever the others left.
    const int available = viewport()->width();
    int used = 0;
    for (int column = 0; column < EntryListModel::ColumnCount; ++column) {
        if (isColumnHidden(column))
            continue;
        // The last column takes what rounding left over, so the columns fill the grid exactly.
        const int width = column == lastVisible ? available - used : designWidth(column) * available / total;
        // used adds the width before the floor, so the last column's share is computed from the
        // unclamped widths.
        setColumnWidth(column, qMax(width, 8));
        used += width;
    }
}

void EntryGridView::keyPressEvent(QKeyEvent* event)
{
    const int column = currentIndex().column();
    // Masking KeypadModifier lets the keypad's Down arrow count too; any other modifier, such as
    // Ctrl+Alt, fails the test.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
        currentIndex().isValid() && m_header->hasFilterButton(column)) {
        m_header->showFilter(column);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void EntryGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A resize of the view alone; viewportEvent covers the viewport shrinking on its own.
    shareWidths();
}

bool EntryGridView::viewportEvent(QEvent* event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        shareWidths();
    return handled;
}

void EntryGridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Only a bound model with no rows gets the text, drawn after the base paint so it lies on top.
    if (!m_model || m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // One default row high, matching where the first row would be.
    const QRect firstRow(0, 0, viewport()->width(), verticalHeader()->defaultSectionSize());
    painter.drawText(firstRow, Qt::AlignCenter, m_emptyText);
}

void EntryGridView::onSortIndicatorChanged(int column, Qt::SortOrder order)
{
    // Blocked, so restoring the old indicator does not reenter this slot; before any sort
    // m_sortColumn is -1 and no indicator shows.
    if (!EntryListModel::isSortable(column)) {
        // Only date and title sort; any other header click leaves the indicator where it was.
        const QSignalBlocker blocker(horizontalHeader());
        horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    // The view's own sorting is not enabled here, so the model is sorted only through this call.
    if (m_model)
        m_model->sort(column, order);
}
