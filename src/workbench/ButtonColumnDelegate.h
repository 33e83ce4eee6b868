#pragma once

#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>

// Paints buttons in every cell of a grid column and reports clicks as (row, button). Text
// buttons share the cell evenly, the first drawn as the default button; without captions the cell
// holds one drop-down button.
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

private:
    int buttonAt(const QRect& cell, const QPoint& pos) const;
    void repaint(const QRect& cell) const;

    QStringList m_captions;
    QPersistentModelIndex m_pressedIndex;
    int m_pressedButton = -1;
};
