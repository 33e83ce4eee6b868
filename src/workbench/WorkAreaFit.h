#pragma once

#include <QObject>

class QWidget;

// Sizes a top-level window to the desktop's work area with its frame (caption bar and borders) inside it.
// The frame is only known once the window manager has put it around the shown window, so the window is
// placed by its outer corner at once and shrunk to fit as soon as the frame is there. Only the first fit is
// made: after that the window is the teacher's to move.
class WorkAreaFit : public QObject
{
    Q_OBJECT
public:
    // Owned by the window; goes away after the fit (or with the window).
    static void apply(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WorkAreaFit(QWidget* window);
    // True when the frame was known and the window now fits.
    bool fit();

    QWidget* const m_window;
};
