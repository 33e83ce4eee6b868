// The main window's frame (caption bar and borders) inside the desktop's work area under a real window manager:
// a virtual X server with openbox, the real program, the frame read from outside. (Offscreen: test_uLumo_Main.)
#include "ProgramProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

// Only tells a window that never fits from one that does; nothing is timed.
constexpr int GiveUpMs = 60000;

// A virtual X server with openbox managing it, both ended with the object.
class WindowManagerDesktop
{
public:
    // Empty when all is ready; otherwise why not.
    QString start()
    {
        for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (apt-get install xvfb openbox x11-utils)").arg(tool);
        }
        // The server picks a free display and writes its number once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        const QByteArray number = readLine(m_server);
        if (number.isEmpty())
            return QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        m_display = QLatin1Char(':') + QString::fromLatin1(number);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(environment);
        // The start-up command runs once openbox manages the screen; openbox's own notes come before it.
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("echo managing")});
        QByteArray line;
        do
            line = readLine(m_manager);
        while (!line.isEmpty() && line != "managing");
        if (line.isEmpty())
            return QStringLiteral("openbox did not start on %1: ").arg(m_display) +
                   QString::fromLocal8Bit(m_manager.readAllStandardError());
        return {};
    }

    ~WindowManagerDesktop()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(GiveUpMs))
                    process->kill();
                process->waitForFinished(GiveUpMs);
            }
        }
    }

    QString display() const { return m_display; }

    // The output of an X tool run on this display.
    QString run(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished(GiveUpMs);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    // The numbers after "=" in xprop's answer for a property.
    QList<int> property(const QStringList& where, const QString& name) const
    {
        const QString text = run(QStringLiteral("xprop"), where + QStringList{name});
        QList<int> numbers;
        if (!text.contains(QLatin1Char('=')))
            return numbers;
        static const QRegularExpression number(QStringLiteral("-?\\d+"));
        for (auto it = number.globalMatch(text.mid(text.indexOf(QLatin1Char('=')))); it.hasNext();)
            numbers << it.next().captured().toInt();
        return numbers;
    }

    // The outer rectangle of the named window, frame included; empty while it has no frame yet.
    QRect frameOf(const QString& windowName) const
    {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-name"), windowName});
        const auto value = [&info](const char* label) {
            const QRegularExpression line(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
            const QRegularExpressionMatch match = line.match(info);
            return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
        };
        const auto x = value("Absolute upper-left X");
        const auto y = value("Absolute upper-left Y");
        const auto width = value("Width");
        const auto height = value("Height");
        // left, right, top, bottom
        const QList<int> extents =
            property({QStringLiteral("-name"), windowName}, QStringLiteral("_NET_FRAME_EXTENTS"));
        if (!x || !y || !width || !height || extents.size() != 4)
            return {};
        return QRect(*x, *y, *width, *height).marginsAdded(QMargins(extents[0], extents[2], extents[1], extents[3]));
    }

private:
    static QByteArray readLine(QProcess& process)
    {
        const QDeadlineTimer deadline(GiveUpMs);
        while (!process.canReadLine() && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            process.waitForReadyRead(int(deadline.remainingTime()));
        return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
    }

    QProcess m_server;
    QProcess m_manager;
    QString m_display;
};

TEST(WorkAreaFitTest, UnderARealWindowManagerTheCaptionBarAndTheBordersAreInsideTheWorkArea)
{
    WindowManagerDesktop desktop;
    if (const QString missing = desktop.start(); !missing.isEmpty())
        GTEST_SKIP() << "no real window manager to check the frame under: " << missing.toStdString();
    const QList<int> workArea = desktop.property({QStringLiteral("-root")}, QStringLiteral("_NET_WORKAREA"));
    ASSERT_GE(workArea.size(), 4);
    const QRect area(workArea[0], workArea[1], workArea[2], workArea[3]);

    QTemporaryDir app;
    QTemporaryDir runtime;
    ASSERT_TRUE(CopyApplicationFolder(app.path()));
    // A plain caption that xwininfo finds by name.
    const QString caption = QStringLiteral("LumoFrameTest");
    {
        QFile ini(app.filePath(QStringLiteral("Lumo_Config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nApplicationName=" + caption.toUtf8() + "\r\n");
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), desktop.display());
    ProgramProcess lumo(app.path(), runtime.path(), environment);
    ASSERT_TRUE(lumo.waitUntilShown(QStringLiteral("frmLumo_Main"))) << lumo.errorOutput().toStdString();

    // The window manager frames the window after it is shown, and the window then fits itself.
    QRect frame;
    const QDeadlineTimer deadline(GiveUpMs);
    while ((frame = desktop.frameOf(caption)) != area && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(frame, area) << "frame " << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height()
                           << ", work area " << area.width() << 'x' << area.height();

    lumo.sendSignal(SIGTERM);
    EXPECT_TRUE(lumo.waitForEnd());
}

} // namespace
