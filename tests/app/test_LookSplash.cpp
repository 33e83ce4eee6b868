/*
 * Tests of the start-up splash window built from a program folder. They check its size, frame and
 * position, that it draws Custom/face.png unscaled from the top-left corner, and that a tick of
 * tmr1 or a click closes it. They also check that a missing or unreadable picture is shown as an
 * error while the splash still closes. Each test writes its picture into its own temporary folder
 * with writeFace. runModal runs the splash under a five-second guard and returns how long it
 * stayed open.
 */
#include "app/uSplash.h"

#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A program folder whose Custom/face.png is a plain picture of the given size and colour.
bool writeFace(const QTemporaryDir& folder, QSize size, QColor colour)
{
    // mkpath also returns true when Custom already exists.
    if (!QDir(folder.path()).mkpath(QStringLiteral("Custom")))
        return false;
    QImage face(size, QImage::Format_RGB32);
    face.fill(colour);
    // The format is named outright; false when saving fails.
    return face.save(folder.filePath(QStringLiteral("Custom/face.png")), "PNG");
}

// Runs the splash modally; gives up (and fails) after a few seconds instead of hanging the suite.
qint64 runModal(TfrmSplash& splash)
{
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    // If the splash has not closed after 5000 ms, the single-shot guard rejects it so that exec
    // returns, and gaveUp marks the test as failed.
    QObject::connect(&guard, &QTimer::timeout, &splash, [&] {
        gaveUp = true;
        splash.reject();
    });
    guard.start(5000);
    QElapsedTimer clock;
    clock.start();
    // Blocks until the splash closes, by its timer, a click or the guard.
    splash.exec();
    EXPECT_FALSE(gaveUp) << "the splash did not close by itself";
    // The whole modal run in milliseconds. Tests compare it with 2500 to tell a quick close from
    // one at the three-second tick.
    return clock.elapsed();
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

TEST(LookSplash, IsBorderlessCentredAtItsDesignSizeWithATimerOfThreeSeconds)
{
    QTemporaryDir folder;
    // 614×437 is the design size the window must keep.
    ASSERT_TRUE(writeFace(folder, QSize(614, 437), Qt::white));
    TfrmSplash splash(folder.path());

    EXPECT_EQ(splash.size(), QSize(614, 437));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.tmr1->isActive()) << "the timer runs from the window's creation";
    EXPECT_EQ(splash.tmr1->interval(), 3000);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A difference of up to one pixel is allowed for the rounding of an odd-sized centre.
    EXPECT_LE(std::abs(splash.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(splash.frameGeometry().center().y() - screen.center().y()), 1);
}

TEST(LookSplash, ClosesAtTheTimersFirstTickAndStopsTheTimer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeFace(folder, QSize(614, 437), Qt::white));
    TfrmSplash splash(folder.path());
    // Shortened so the test takes 40 ms rather than three seconds.
    splash.tmr1->setInterval(40); // the three seconds themselves are checked above

    runModal(splash);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.tmr1->isActive());
}

TEST(LookSplash, ClosesAtOnceOnAClickOnThePicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeFace(folder, QSize(614, 437), Qt::white));
    TfrmSplash splash(folder.path());
    // A zero-delay shot fires only once exec runs the event loop, so the click reaches a shown
    // splash. The point (300,200) lies on the picture.
    QTimer::singleShot(0, &splash, [&] { QTest::mouseClick(splash.img1, Qt::LeftButton, {}, QPoint(300, 200)); });

    const qint64 elapsed = runModal(splash);
    // Well under the three seconds, so the click closed the splash, not the timer.
    EXPECT_LT(elapsed, 2500);
    EXPECT_FALSE(splash.isVisible());
}

TEST(LookSplash, DrawsThePictureAtItsOwnSizeFromTheTopLeftCorner)
{
    struct Case
    {
        const char* name;
        QSize size;
        QPoint inside;  // a point of the window covered by the picture
        QPoint outside; // a point of the window beyond it, or none
    };
    // The picture is red. At 100×60 it covers up to (99,59) and leaves (300,200) as background. At
    // 900×600 it is larger than the 614×437 window, so its last visible pixel is (613,436) and
    // there is no outside point, marked by -1.
    const Case cases[] = {
        {"smaller: the rest stays background", QSize(100, 60), QPoint(99, 59), QPoint(300, 200)},
        {"larger: cut at the right and bottom", QSize(900, 600), QPoint(613, 436), QPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(writeFace(folder, c.size, QColor(200, 0, 0)));
        TfrmSplash splash(folder.path());
        splash.show();
        const QImage shot = splash.grab().toImage();
        // The label keeps the file's own size even when it exceeds the window.
        EXPECT_EQ(splash.img1->pixmap().size(), c.size) << "not scaled";
        EXPECT_EQ(pixel(shot, 0, 0), QColor(200, 0, 0));
        EXPECT_EQ(pixel(shot, c.inside.x(), c.inside.y()), QColor(200, 0, 0));
        if (c.outside.x() >= 0) {
            EXPECT_NE(pixel(shot, c.outside.x(), c.outside.y()), QColor(200, 0, 0));
        }
        splash.close();
    }
}

TEST(LookSplash, AMissingPictureIsShownAndTheSplashStillClosesAsUsual)
{
    ScriptedDialogs dialogs;
    QTemporaryDir folder; // no Custom/face.png
    TfrmSplash splash(folder.path());

    // The error is shown during construction, before the splash runs.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(QStringLiteral("face.png")))
        << dialogs.errors().front().toStdString();
    EXPECT_EQ(dialogs.messages.front().caption, QStringLiteral("错误"));
    // A null pixmap means nothing is drawn, yet the timer below still closes the window.
    EXPECT_TRUE(splash.img1->pixmap().isNull());

    splash.tmr1->setInterval(40);
    runModal(splash);
    EXPECT_FALSE(splash.isVisible());
}

TEST(LookSplash, APictureThatIsNoPictureIsShownAsUnreadable)
{
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Custom")));
    QFile broken(folder.filePath(QStringLiteral("Custom/face.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a png");
    broken.close();

    TfrmSplash splash(folder.path());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(QStringLiteral("无法读取")))
        << dialogs.errors().front().toStdString();
}

TEST(LookSplash, ATickWhileTheErrorIsStillOpenClosesTheSplashAsSoonAsItShows)
{
    // The error box is modal and may stay up longer than three seconds: the tick that falls in
    // that time must not be lost, or the splash would wait for a click for ever.
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    TfrmSplash splash(folder.path());
    // The tick slot is called directly, as if the timer had fired while the error box was open.
    // The timer must stop, and the run below must end at once instead of waiting for another tick
    // or a click.
    splash.tmr1Timer();
    EXPECT_FALSE(splash.tmr1->isActive());

    const qint64 elapsed = runModal(splash);
    EXPECT_LT(elapsed, 2500);
}
