/*
 * Builds a table header whose filterable sections carry a funnel button, plus the drop-down that
 * button opens and a status-bar count. Pressing the button calls showFilter. showFilter has the
 * popup load the column's distinct values and its present ColumnFilter from the EntryFilter. After
 * that, every keystroke, tick or "(All)" click goes through apply, which writes a fresh
 * ColumnFilter back at once. FilterValueList keeps all values with a parallel tick array, plus a
 * mapping from listed rows to value indices, so ticks survive narrowing. EntryCountLabel gathers
 * the filter model's change signals into one deferred recount.
 */
#include "workbench/list/HeaderFilter.h"

#include "store/EntryFilter.h"
#include "store/EntryListModel.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <vector>

// The values of one column in the drop-down: all of them with their ticks, of which those containing the
// narrowing text are listed.
class FilterValueList : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // When `ticked` is empty (no value filter), every value starts ticked; otherwise a value is
    // ticked only if the set contains it. The listing is reset to all values, so the caller must
    // narrow afterwards if contains-text applies.
    void setValues(const QStringList& values, const std::optional<QSet<QString>>& ticked)
    {
        beginResetModel();
        m_values = values;
        // Indexed by value index, not by listed row, so ticks belong to values whatever is listed.
        m_ticked.assign(static_cast<size_t>(values.size()), 1);
        if (ticked) {
            for (qsizetype i = 0; i < values.size(); ++i)
                m_ticked[static_cast<size_t>(i)] = ticked->contains(values.at(i)) ? 1 : 0;
        }
        listAll();
        endResetModel();
    }

    // Case-insensitive substring match; empty text lists every value. Example: values "Apple",
    // "grape", "Berry" with text "AP" list value indices 0 and 1. Ticks of values that drop out
    // are kept.
    void narrow(const QString& text)
    {
        beginResetModel();
        if (text.isEmpty()) {
            listAll();
        } else {
            m_listed.clear();
            for (qsizetype i = 0; i < m_values.size(); ++i)
                if (m_values.at(i).contains(text, Qt::CaseInsensitive))
                    m_listed.push_back(static_cast<int>(i));
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(m_listed.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        if (role == Qt::DisplayRole) {
            const QString& value = valueAt(index.row());
            // An empty value is shown as "(Blanks)" but stays the empty string in the tick set.
            return value.isEmpty() ? HeaderFilter::tr("(Blanks)") : value;
        }
        if (role == Qt::CheckStateRole)
            return tickedAt(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    // Not user-checkable: a click anywhere on the row ticks, so the check box must not tick a second time.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

    // `listedRow` must lie in [0, rowCount()); there is no bounds check here, which is why toggle
    // checks first.
    const QString& valueAt(int listedRow) const { return m_values.at(m_listed[static_cast<size_t>(listedRow)]); }
    bool tickedAt(int listedRow) const { return m_ticked[static_cast<size_t>(m_listed[static_cast<size_t>(listedRow)])]; }

    void setTicked(int listedRow, bool ticked)
    {
        // Goes through m_listed so the tick lands on the value, not on its present row.
        m_ticked[static_cast<size_t>(m_listed[static_cast<size_t>(listedRow)])] = ticked ? 1 : 0;
        const QModelIndex changed = index(listedRow);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    }

    void setAllListed(bool ticked)
    {
        // Only listed values change; values hidden by the narrowing text keep their ticks.
        for (int i : m_listed)
            m_ticked[static_cast<size_t>(i)] = ticked ? 1 : 0;
        // With nothing listed there is no row range to report.
        if (!m_listed.empty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    }

    // How many of the listed values are ticked.
    int listedTicked() const
    {
        int count = 0;
        for (int i : m_listed)
            count += m_ticked[static_cast<size_t>(i)];
        return count;
    }

    // The values ticked; none when every value is, so the filter lets every value through (new ones too).
    std::optional<QSet<QString>> tickedValues() const
    {
        QSet<QString> ticked;
        for (qsizetype i = 0; i < m_values.size(); ++i)
            if (m_ticked[static_cast<size_t>(i)])
                ticked.insert(m_values.at(i));
        // Example: three values all ticked give nullopt, two of three give a two-value set. With
        // no values at all, 0 == 0 also gives nullopt.
        if (ticked.size() == m_values.size())
            return std::nullopt;
        return ticked;
    }

    QStringList listedValues() const
    {
        QStringList listed;
        for (int i : m_listed)
            listed << m_values.at(i);
        return listed;
    }

    bool isTicked(const QString& value) const
    {
        // A value not among the column's values counts as unticked.
        const qsizetype i = m_values.indexOf(value);
        return i >= 0 && m_ticked[static_cast<size_t>(i)];
    }

private:
    void listAll()
    {
        // Identity mapping: listed row i is value i.
        m_listed.resize(static_cast<size_t>(m_values.size()));
        for (size_t i = 0; i < m_listed.size(); ++i)
            m_listed[i] = static_cast<int>(i);
    }

    QStringList m_values;
    std::vector<char> m_ticked;
    std::vector<int> m_listed;
};

// ---- The drop-down ----------------------------------------------------------------------------------------------

HeaderFilterPopup::HeaderFilterPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_contains(new QLineEdit(this)), m_all(new QCheckBox(this)),
      m_list(new QListView(this)), m_clear(new QPushButton(this)), m_values(new FilterValueList(this))
{
    setObjectName(QStringLiteral("pnlHeaderFilter"));
    setFrameShape(QFrame::StyledPanel);
    // A click on the header button that closes the drop-down must not open it again at once.
    setAttribute(Qt::WA_NoMouseReplay);

    m_contains->setObjectName(QStringLiteral("edtFilterContains"));
    m_contains->setPlaceholderText(HeaderFilter::tr("contains"));
    m_contains->setClearButtonEnabled(true);
    m_all->setObjectName(QStringLiteral("chkFilterAll"));
    m_all->setText(HeaderFilter::tr("(All)"));
    m_list->setObjectName(QStringLiteral("lstFilterValues"));
    m_list->setModel(m_values);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter turn the space bar into a toggle.
    m_list->installEventFilter(this);
    m_clear->setObjectName(QStringLiteral("btnFilterClear"));
    m_clear->setText(HeaderFilter::tr("Clear Filter"));
    m_clear->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_contains);
    layout->addWidget(m_all);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(240, 300);

    // Each keystroke narrows the list and also applies, because the contains text is part of the
    // column filter.
    connect(m_contains, &QLineEdit::textChanged, this, &HeaderFilterPopup::narrow);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { toggle(index.row()); });
    // Ticks all that are listed, or clears them when all are ticked already.
    connect(m_all, &QCheckBox::clicked, this, [this] { tickAllListed(m_values->listedTicked() < m_values->rowCount()); });
    // Clears the column's filter in the EntryFilter directly; the popup's own state is rebuilt by
    // the next load.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_filter)
            m_filter->clearColumnFilter(m_column);
        close();
    });
}

void HeaderFilterPopup::load(EntryFilter* filter, int column)
{
    m_filter = filter;
    m_column = column;
    // Without a filter, a default ColumnFilter stands in, so the popup shows empty.
    const ColumnFilter present = filter ? filter->columnFilter(column) : ColumnFilter();
    m_values->setValues(filter ? filter->distinctValues(column) : QStringList(), present.values);
    {
        // Blocked so setting the text does not reach narrow and apply, which would write the
        // filter back while it is only being read.
        const QSignalBlocker blocker(m_contains);
        m_contains->setText(present.contains);
    }
    // Done by hand because the blocked signal did not do it.
    m_values->narrow(present.contains);
    showAllState();
    m_list->scrollToTop();
}

QStringList HeaderFilterPopup::listedValues() const
{
    return m_values->listedValues();
}

bool HeaderFilterPopup::isTicked(const QString& value) const
{
    return m_values->isTicked(value);
}

// Writes the whole column filter each time. That is the ticked set (nullopt when all are ticked)
// together with the contains text, so narrowing filters the grid as well as the list.
void HeaderFilterPopup::apply()
{
    if (!m_filter)
        return;
    ColumnFilter filter;
    filter.values = m_values->tickedValues();
    filter.contains = m_contains->text();
    m_filter->setColumnFilter(m_column, filter);
}

void HeaderFilterPopup::narrow(const QString& text)
{
    m_values->narrow(text);
    showAllState();
    apply();
}

void HeaderFilterPopup::toggle(int listedRow)
{
    // currentIndex() gives row -1 when the list has no current row, for example on space before
    // any click.
    if (listedRow < 0 || listedRow >= m_values->rowCount())
        return;
    m_values->setTicked(listedRow, !m_values->tickedAt(listedRow));
    showAllState();
    apply();
}

void HeaderFilterPopup::tickAllListed(bool ticked)
{
    m_values->setAllListed(ticked);
    showAllState();
    apply();
}

// Reflects only the listed values. Example: 5 listed with 2 ticked gives PartiallyChecked; 0
// listed disables the box and shows it Unchecked, since ticked is 0.
void HeaderFilterPopup::showAllState()
{
    const int listed = m_values->rowCount();
    const int ticked = m_values->listedTicked();
    m_all->setEnabled(listed > 0);
    m_all->setCheckState(listed > 0 && ticked == listed ? Qt::Checked
                         : ticked == 0                  ? Qt::Unchecked
                                                        : Qt::PartiallyChecked);
}

bool HeaderFilterPopup::eventFilter(QObject* watched, QEvent* event)
{
    // The space bar ticks the value the list stands on, as a click does.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Consumed so the list view does not also act on the space key.
        toggle(m_list->currentIndex().row());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// ---- The header -------------------------------------------------------------------------------------------------

namespace {
constexpr int ButtonWidth = 16;

void drawFunnel(QPainter* painter, const QRect& button, bool active, const QColor& ink)
{
    // A 9×9 glyph centred on the button; the path traces a funnel whose spout runs from x+3.5 to
    // x+5.5.
    const QRectF glyph(button.center().x() - 4.0, button.center().y() - 4.0, 9.0, 9.0);
    QPainterPath funnel;
    funnel.moveTo(glyph.left(), glyph.top());
    funnel.lineTo(glyph.right(), glyph.top());
    funnel.lineTo(glyph.left() + 5.5, glyph.top() + 4.5);
    funnel.lineTo(glyph.left() + 5.5, glyph.bottom());
    funnel.lineTo(glyph.left() + 3.5, glyph.bottom() - 1.5);
    funnel.lineTo(glyph.left() + 3.5, glyph.top() + 4.5);
    funnel.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (active) {
        QColor light = HeaderFilter::activeColour();
        // About a fifth opaque, so the active background tints the header without hiding the
        // funnel.
        light.setAlpha(48);
        painter->fillRect(button.adjusted(1, 1, -1, -1), light);
        painter->setPen(QPen(HeaderFilter::activeColour(), 1.0));
        painter->setBrush(HeaderFilter::activeColour());
    } else {
        painter->setPen(QPen(ink, 1.0));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPath(funnel);
    painter->restore();
}
} // namespace

HeaderFilter::HeaderFilter(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_popup(new HeaderFilterPopup(this))
{
    setObjectName(QStringLiteral("grdLumoHeader"));
}

QColor HeaderFilter::activeColour()
{
    return QColor(0x1f, 0x6f, 0xd0);
}

void HeaderFilter::setEntryFilter(EntryFilter* filter)
{
    if (m_filter)
        disconnect(m_filter, nullptr, this, nullptr);
    m_filter = filter;
    // Repaints the header whenever column filters change, so each funnel's filled or outlined
    // state follows the filter.
    if (m_filter)
        connect(m_filter, &EntryFilter::columnFiltersChanged, viewport(), qOverload<>(&QWidget::update));
    viewport()->update();
}

bool HeaderFilter::hasFilterButton(int logicalIndex) const
{
    // Needs both an attached filter and a column the list model marks as filterable.
    return m_filter && EntryListModel::isFilterable(logicalIndex);
}

QRect HeaderFilter::buttonPart(const QRect& section)
{
    // The button is at most 16 pixels and at most half the section. Example: a 100-pixel section
    // gets 16, a 20-pixel one would get 10. In practice paintSection and filterButtonRect refuse
    // sections under 32 pixels.
    const int width = qMin(ButtonWidth, section.width() / 2);
    return QRect(section.right() + 1 - width, section.top(), width, section.height());
}

QRect HeaderFilter::filterButtonRect(int logicalIndex) const
{
    // A section too narrow for caption and button shows none (as paintSection draws it).
    if (!hasFilterButton(logicalIndex) || isSectionHidden(logicalIndex) || sectionSize(logicalIndex) < 2 * ButtonWidth)
        return {};
    // A section rectangle in viewport coordinates, the full header height, from which the button's
    // right-end piece is cut.
    return buttonPart(QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), viewport()->height()));
}

int HeaderFilter::filterButtonAt(const QPoint& pos) const
{
    const int section = logicalIndexAt(pos);
    // Returns -1 both off any section and on a section's caption part.
    return section >= 0 && filterButtonRect(section).contains(pos) ? section : -1;
}

void HeaderFilter::showFilter(int logicalIndex)
{
    if (!hasFilterButton(logicalIndex))
        return;
    m_popup->load(m_filter, logicalIndex);
    // Under the header, from the section's left edge, kept on the screen.
    QPoint topLeft = viewport()->mapToGlobal(QPoint(sectionViewportPosition(logicalIndex), viewport()->height()));
    if (const QScreen* area = screen()) {
        const QRect bounds = area->availableGeometry();
        // Keeps the popup's right edge on screen. qMax keeps the upper bound at least the left
        // edge when the popup is wider than the screen, so it then sits at the left edge.
        topLeft.setX(qBound(bounds.left(), topLeft.x(), qMax(bounds.left(), bounds.right() + 1 - m_popup->width())));
        // If the popup would run off the bottom, it opens above the header instead.
        if (topLeft.y() + m_popup->height() > bounds.bottom() + 1)
            topLeft.setY(viewport()->mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    }
    m_popup->move(topLeft);
    m_popup->show();
    m_popup->containsBox()->setFocus();
}

void HeaderFilter::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Same conditions as filterButtonRect, so painting and hit testing agree on which sections
    // have a button.
    if (!hasFilterButton(logicalIndex) || rect.width() < 2 * ButtonWidth) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Caption and sort mark in the rest of the section; the button in a piece of header of its own.
    const QRect button = buttonPart(rect);
    painter->save();
    // The caption and sort mark are drawn in the section narrowed by the button's width;
    // save/restore isolates any painter state the base class leaves behind.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -button.width(), 0), logicalIndex);
    painter->restore();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = button;
    option.section = logicalIndex;
    // Middle so the button piece draws as an inner section with separators, not as an end cap.
    option.position = QStyleOptionHeader::Middle;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    // m_filter is non-null here because hasFilterButton checked it above.
    drawFunnel(painter, button, m_filter->isColumnFiltered(logicalIndex), palette().color(QPalette::ButtonText));
}

void HeaderFilter::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on a button opens the popup; every other press goes to the base class
    // (sorting, resizing, moving).
    const int section = event->button() == Qt::LeftButton ? filterButtonAt(event->position().toPoint()) : -1;
    if (section < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The button drops down at once, as a combo box does; the section is not sorted.
    m_pressedOnButton = true;
    event->accept();
    showFilter(section);
}

void HeaderFilter::mouseReleaseEvent(QMouseEvent* event)
{
    // Swallows the release that ends a button press, so the base class never sees a release
    // without its press and does not sort.
    if (m_pressedOnButton) {
        m_pressedOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void HeaderFilter::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the button is kept from the base class, so it does not act on the section.
    if (filterButtonAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

bool HeaderFilter::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (filterButtonAt(help->pos()) >= 0) {
            // Only the button part gets this tooltip; elsewhere the base class handles tooltips.
            QToolTip::showText(help->globalPos(), tr("Filter"), viewport());
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

// ---- The count in the status bar --------------------------------------------------------------------------------

EntryCountLabel::EntryCountLabel(EntryFilter& filter, QWidget* parent) : QLabel(parent), m_filter(filter)
{
    setObjectName(QStringLiteral("lblEntryCount"));
    // A filter change may come as many row signals; the count is made once they are over.
    connect(&filter, &QAbstractItemModel::modelReset, this, &EntryCountLabel::schedule);
    connect(&filter, &QAbstractItemModel::layoutChanged, this, &EntryCountLabel::schedule);
    connect(&filter, &QAbstractItemModel::rowsInserted, this, &EntryCountLabel::schedule);
    connect(&filter, &QAbstractItemModel::rowsRemoved, this, &EntryCountLabel::schedule);
    connect(&filter, &EntryFilter::columnFiltersChanged, this, &EntryCountLabel::schedule);
    recount();
}

QString EntryCountLabel::countText(int shown, int total)
{
    return QStringLiteral("显示 %1 / 共 %2 条").arg(shown).arg(total);
}

void EntryCountLabel::recount()
{
    // Cleared first so any change after this point schedules a new count.
    m_scheduled = false;
    // Shown rows against all rows of the present mode.
    setText(countText(m_filter.rowCount(), m_filter.modeRowCount()));
}

void EntryCountLabel::schedule()
{
    // Several signals in one pass of the event loop give a single recount. For example, a reset
    // followed by columnFiltersChanged starts only one timer.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // A zero-delay timer runs after the current batch of signals has been processed.
    QTimer::singleShot(0, this, &EntryCountLabel::recount);
}
