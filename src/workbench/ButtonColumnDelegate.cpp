#include "workbench/ButtonColumnDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

ButtonColumnDelegate::ButtonColumnDelegate(const QString& objectName, const QStringList& captions, QObject* parent)
    : QStyledItemDelegate(parent), m_captions(captions)
{
    setObjectName(objectName);
}

int ButtonColumnDelegate::buttonCount() const
{
    return m_captions.isEmpty() ? 1 : int(m_captions.size());
}

QRect ButtonColumnDelegate::buttonRect(const QRect& cell, int count, int button)
{
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    if (count <= 0 || button < 0 || button >= count)
        return {};
    const int left = inner.left() + inner.width() * button / count;
    const int right = inner.left() + inner.width() * (button + 1) / count;
    return QRect(left, inner.top(), right - left, inner.height());
}

void ButtonColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's selection background first; the cell itself holds no text.
    QStyledItemDelegate::paint(painter, option, index);

    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int count = buttonCount();
    for (int i = 0; i < count; ++i) {
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect, count, i);
        button.palette = option.palette;
        button.fontMetrics = option.fontMetrics;
        button.direction = option.direction;
        const bool pressed = m_pressedButton == i && m_pressedIndex == index;
        button.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
        if (!m_captions.isEmpty()) {
            button.text = m_captions.at(i);
            if (i == 0)
                button.features |= QStyleOptionButton::DefaultButton;
            style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        } else {
            style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, widget);
            QStyleOption arrow = button;
            const int side = qMin(button.rect.width(), button.rect.height()) / 2;
            arrow.rect = QRect(0, 0, side, side);
            arrow.rect.moveCenter(button.rect.center());
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        }
    }
}

QSize ButtonColumnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    int width = 0;
    for (const QString& caption : m_captions)
        width += option.fontMetrics.horizontalAdvance(caption) + 16;
    return QSize(qMax(width, 20), option.fontMetrics.height() + 10);
}

int ButtonColumnDelegate::buttonAt(const QRect& cell, const QPoint& pos) const
{
    const int count = buttonCount();
    for (int i = 0; i < count; ++i) {
        if (buttonRect(cell, count, i).contains(pos))
            return i;
    }
    return -1;
}

void ButtonColumnDelegate::repaint(const QRect& cell) const
{
    if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
        view->viewport()->update(cell);
}

bool ButtonColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int button = buttonAt(option.rect, mouse->position().toPoint());
        if (button < 0)
            return false;
        m_pressedIndex = index;
        m_pressedButton = button;
        repaint(option.rect);
        // Let the view make this row current as for any click.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // The view sends the release only when press and release hit the same cell.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int button = buttonAt(option.rect, mouse->position().toPoint());
        const bool pressedElsewhere = m_pressedButton >= 0 && (m_pressedIndex != index || m_pressedButton != button);
        m_pressedIndex = QPersistentModelIndex();
        m_pressedButton = -1;
        repaint(option.rect);
        if (mouse->button() != Qt::LeftButton || button < 0 || pressedElsewhere)
            return false;
        // The command runs after the view has finished with this click: it may open a modal
        // dialog or remove the very row that was clicked.
        const QPersistentModelIndex clicked(index);
        QMetaObject::invokeMethod(
            this,
            [this, clicked, button] {
                if (clicked.isValid())
                    emit buttonClicked(clicked.row(), button);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
