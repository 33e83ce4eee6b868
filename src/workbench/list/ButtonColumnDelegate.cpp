#include "workbench/list/ButtonColumnDelegate.h"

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
        const bool pressed = m_pressedUnderMouse && m_pressedButton == i && m_pressedIndex == index;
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

QRect ButtonColumnDelegate::pressedButtonRect() const
{
    if (!m_view || !m_pressedIndex.isValid() || m_pressedButton < 0)
        return {};
    return buttonRect(m_view->visualRect(m_pressedIndex), buttonCount(), m_pressedButton);
}

void ButtonColumnDelegate::repaintPressed() const
{
    if (m_view && m_pressedIndex.isValid())
        m_view->viewport()->update(m_view->visualRect(m_pressedIndex));
}

void ButtonColumnDelegate::release()
{
    repaintPressed();
    m_pressedIndex = QPersistentModelIndex();
    m_pressedButton = -1;
    m_pressedUnderMouse = false;
}

bool ButtonColumnDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport also reports its own destruction, when its view is no longer one: it is told apart as a
    // plain widget, and the view is asked nothing then.
    if (m_pressedButton < 0 || !m_viewport || watched != m_viewport.data())
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const bool over = pressedButtonRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (over != m_pressedUnderMouse) {
            m_pressedUnderMouse = over;
            repaintPressed();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != m_pressedIndex) {
            release();
            break;
        }
        // A release on the pressed cell usually reaches editorEvent next, which tells whether it was a click;
        // should the view keep it (it is editing), the press ends once the view is done with it.
        const int press = m_pressSerial;
        QMetaObject::invokeMethod(
            this,
            [this, press] {
                if (m_pressSerial == press && m_pressedButton >= 0)
                    release();
            },
            Qt::QueuedConnection);
        break;
    }
    case QEvent::Hide:
        // Hidden, or going: nothing to draw again.
        m_pressedIndex = QPersistentModelIndex();
        m_pressedButton = -1;
        m_pressedUnderMouse = false;
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool ButtonColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int button = buttonAt(option.rect, mouse->position().toPoint());
        if (button < 0)
            return false;
        if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
            view && view != m_view) {
            if (m_viewport)
                m_viewport->removeEventFilter(this);
            m_view = view;
            m_viewport = view->viewport();
            m_viewport->installEventFilter(this);
        }
        release();
        ++m_pressSerial;
        m_pressedIndex = index;
        m_pressedButton = button;
        m_pressedUnderMouse = true;
        repaintPressed();
        // Let the view make this row current as for any click.
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // The view sends the release after a double-click nowhere: its press would stay drawn pressed.
        return false;
    case QEvent::MouseButtonRelease: {
        // The view sends the release only when press and release hit the same cell.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int button = buttonAt(option.rect, mouse->position().toPoint());
        const bool pressedHere = m_pressedButton >= 0 && m_pressedIndex == index && m_pressedButton == button;
        if (mouse->button() != Qt::LeftButton)
            return false;
        release();
        if (button < 0 || !pressedHere)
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
