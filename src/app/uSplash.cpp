/*
 * Shows the start-up picture as a borderless modal dialog of fixed size, centred on the primary
 * screen and loaded from Custom/face.png under the program folder. The close timer starts in the
 * constructor, so its three seconds also count the time spent in FormCreate, including any error
 * box about the picture. A left-button release on the picture closes the dialog sooner. When the
 * timer fires before the dialog is visible, the close is kept in a flag and carried out once the
 * dialog is shown. ShowSplash checks for an ending application before and after building the
 * dialog, then runs its event loop.
 */
#include "app/uSplash.h"

#include "base/UserDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent) : TfrmSplash(QCoreApplication::applicationDirPath(), parent) {}

TfrmSplash::TfrmSplash(const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), img1(new QLabel(this)), tmr1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    img1->setObjectName(QStringLiteral("img1"));
    tmr1->setObjectName(QStringLiteral("tmr1"));

    // Runs from the window's creation, not from its showing.
    tmr1->setInterval(CloseAfterMs);
    connect(tmr1, &QTimer::timeout, this, &TfrmSplash::tmr1Timer);
    tmr1->start();

    FormCreate(programFolder);
}

void TfrmSplash::FormCreate(const QString& programFolder)
{
    setModal(true);
    setFixedSize(DesignWidth, DesignHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img1);
    // The picture is drawn at its own size from the top-left corner: a smaller one leaves the
    // background showing, a larger one is cut at the right and bottom edges.
    img1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    img1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1->setScaledContents(false);
    img1->installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: a 1920-pixel-wide screen at x 0 with the 614-wide dialog gives x = (1920 - 614)
        // / 2 = 653.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    QString folder = programFolder;
    // With "/opt/app" the path becomes "/opt/app/Custom/face.png"; an empty folder leaves the
    // relative path "Custom/face.png".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QStringLiteral("Custom/face.png");
    QPixmap picture;
    if (picture.load(path)) {
        img1->setPixmap(picture);
        return;
    }
    const QString shown = QFileInfo(path).absoluteFilePath();
    // exists() tells an unreadable file apart from a missing one, so each gets its own message.
    ErrorBox(QFileInfo::exists(path) ? QStringLiteral("无法读取启动画面图片“%1”，文件可能已损坏。").arg(shown)
                                     : QStringLiteral("找不到启动画面图片“%1”。").arg(shown));
}

void TfrmSplash::img1Click()
{
    close();
}

void TfrmSplash::tmr1Timer()
{
    tmr1->stop();
    // exec() would still show a dialog that was closed while hidden, so showEvent closes it after
    // showing.
    if (!isVisible())
        m_closePending = true;
    close();
}

bool TfrmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == img1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the label, after dragging off it, does not close the splash.
        if (mouse->button() == Qt::LeftButton && img1->rect().contains(mouse->position().toPoint())) {
            img1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_closePending) {
        m_closePending = false;
        // Deferred so that the close runs inside exec()'s loop, after the showing has finished.
        QTimer::singleShot(0, this, &TfrmSplash::close);
    }
}

void ShowSplash(const std::function<bool()>& endRequested)
{
    const auto ending = [&endRequested] {
        return QCoreApplication::closingDown() || (endRequested && endRequested());
    };
    if (ending())
        return;
    TfrmSplash splash;
    if (ending())
        return;
    splash.exec();
}
