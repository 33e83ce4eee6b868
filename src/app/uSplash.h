#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

// The start-up picture: borderless, centred, closed by a click or after three seconds.
class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    // Client area at 96 dpi; Qt scales it with the screen.
    static constexpr int DesignWidth = 614;
    static constexpr int DesignHeight = 437;
    static constexpr int CloseAfterMs = 3000;

    // Takes the picture from the folder of the running program.
    explicit TfrmSplash(QWidget* parent = nullptr);
    // Takes the picture from programFolder + "Custom/face.png".
    explicit TfrmSplash(const QString& programFolder, QWidget* parent = nullptr);

    QLabel* const img1;
    QTimer* const tmr1;

    void img1Click();
    void tmr1Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QString& programFolder);

    // The timer may fire while the error about a missing picture is still on screen, before the
    // splash itself is shown; the splash then closes as soon as it is.
    bool m_closePending = false;
};

// Shows the splash window modally until it is clicked or its timer fires; returns at once when
// the application is already ending or endRequested says so (it is asked again after the
// missing-picture box, which may have been closed by that request).
void ShowSplash(const std::function<bool()>& endRequested = {});
