#pragma once

#include <QPointer>
#include <QTableView>

class ButtonColumnDelegate;
class HeaderFilter;
class QItemSelectionModel;

// The list grid: the seven columns of the entry list, the hidden ones never offered, the button
// columns painted by delegates, date and title sortable and filtered from their headers, a title cut
// off in its cell shown whole as a tooltip, and the empty text over an empty list. It shares the list's selection model, so its current row is the list's.
class EntryGridView : public QTableView
{
    Q_OBJECT
public:
    explicit EntryGridView(QWidget* parent = nullptr);

    // The grid shows the list's `model` (columns as in EntryListModel) and uses its `cursor`.
    void bind(QAbstractItemModel* model, QItemSelectionModel* cursor);

    ButtonColumnDelegate* openColumn() const { return m_open; }
    ButtonColumnDelegate* previewColumn() const { return m_preview; }
    ButtonColumnDelegate* deleteColumn() const { return m_delete; }
    HeaderFilter* headerFilter() const { return m_header; }

    QString emptyText() const { return m_emptyText; }
    // Design widths of the columns; the visible ones share the grid's width in these proportions.
    static int designWidth(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Alt+Down on a cell of a filtered column drops down its filter, as the header button does.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The viewport narrows when the vertical scroll bar comes: share its width again.
    bool viewportEvent(QEvent* event) override;

private:
    void applyColumns();
    void shareWidths();
    void onSortIndicatorChanged(int column, Qt::SortOrder order);

    ButtonColumnDelegate* const m_open;
    ButtonColumnDelegate* const m_preview;
    ButtonColumnDelegate* const m_delete;
    HeaderFilter* const m_header;
    QPointer<QAbstractItemModel> m_model;
    QString m_emptyText;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
