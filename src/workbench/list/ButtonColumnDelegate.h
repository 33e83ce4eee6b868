#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints buttons in every cell of a grid column and reports clicks as (row, button). Text
// buttons share the cell evenly, the first drawn as the default button; without captions the cell
// holds one drop-down button. A button is drawn pressed while the mouse is held on it, as a push button is;
// a double-click's second press is no click.
class ButtonColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ButtonColumnDelegate(const QString& objectName, const QStringList& captions, QObject* parent = nullptr);

    QStringList captions() const { return m_captions; }
    int buttonCount() const;
    // Where button `button` of `count` is drawn inside a cell.
    static QRect buttonRect(const QRect& cell, int count, int button);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // Delivered from the event loop once the click has been handled by the view.
    void buttonClicked(int row, int button);

protected:
    // The view passes on a release only when it ends a click on the same cell, so the end of every press (a
    // drag off the cell, outside the grid) and the moves in between are watched on its viewport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int buttonAt(const QRect& cell, const QPoint& pos) const;
    // The pressed button's place in the viewport; empty when nothing is pressed or its row is gone.
    QRect pressedButtonRect() const;
    void repaintPressed() const;
    void release();

    QStringList m_captions;
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_viewport;
    QPersistentModelIndex m_pressedIndex;
    int m_pressedButton = -1;
    // The mouse is over the pressed button: drawn sunken only then.
    bool m_pressedUnderMouse = false;
    // Counts presses, so that a late check on one press leaves a later one alone.
    int m_pressSerial = 0;
};
