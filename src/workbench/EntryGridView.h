#pragma once

#include <QPointer>
#include <QTableView>

class ButtonColumnDelegate;
class EntryGridModel;
class QItemSelectionModel;

// The list grid: the seven columns of EntryGridModel, the hidden ones never offered, the button
// columns painted by delegates, date and title sortable from their headers, and the empty text
// over an empty list. Its current row follows the list query's cursor and leads it.
class EntryGridView : public QTableView
{
    Q_OBJECT
public:
    explicit EntryGridView(QWidget* parent = nullptr);

    // The grid shows `model`; `cursor` is the list query's selection model over the model's source.
    void bind(EntryGridModel* model, QItemSelectionModel* cursor);

    ButtonColumnDelegate* openColumn() const { return m_open; }
    ButtonColumnDelegate* previewColumn() const { return m_preview; }
    ButtonColumnDelegate* deleteColumn() const { return m_delete; }

    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);
    // Design widths of the columns; the visible ones share the grid's width in these proportions.
    static int designWidth(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The viewport narrows when the vertical scroll bar comes: share its width again.
    bool viewportEvent(QEvent* event) override;

private:
    void applyColumns();
    void shareWidths();
    void followCursor();
    void onSortIndicatorChanged(int column, Qt::SortOrder order);

    ButtonColumnDelegate* const m_open;
    ButtonColumnDelegate* const m_preview;
    ButtonColumnDelegate* const m_delete;
    EntryGridModel* m_model = nullptr;
    QPointer<QItemSelectionModel> m_cursor;
    QString m_emptyText;
    bool m_syncing = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
