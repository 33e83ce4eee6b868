/*
 * Fills the screen's work area in two steps. apply() moves and resizes the window to the available
 * geometry at once and installs a filter object owned by the window. On each show, move or resize,
 * the filter calls fit(), which works out the frame from frameGeometry minus geometry and shrinks
 * the client size by it. Once fit() succeeds, the filter removes itself and deletes itself later.
 */
#include "workbench/WorkAreaFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

WorkAreaFit::WorkAreaFit(QWidget* window) : QObject(window), m_window(window) {}

void WorkAreaFit::apply(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // move() places the outer corner, so the caption bar starts on screen even before the frame is known.
    window->move(area.topLeft());
    window->resize(area.size());
    auto* fit = new WorkAreaFit(window);
    window->installEventFilter(fit);
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            // While fit() returns false, the filter stays installed and tries again on the next
            // event.
            if (m_window->isVisible() && fit()) {
                m_window->removeEventFilter(this);
                deleteLater();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WorkAreaFit::fit()
{
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return true;
    const QRect outer = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    // Equal rectangles mean the window manager has not framed the window yet.
    if (outer == inner)
        return false;
    const QScreen* screen = m_window->screen();
    if (!screen)
        return true;
    const QRect area = screen->availableGeometry();
    m_window->move(area.topLeft());
    // Example: area 1920×1040, outer 1000×800, inner 990×770; the frame takes 10×30, so the client
    // becomes 1910×1010.
    m_window->resize(area.size() - (outer.size() - inner.size()));
    return true;
}
