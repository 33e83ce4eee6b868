#include "app/uSingleInstance.h"

#include "ProgramProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

#include <memory>
#include <vector>

namespace {

// In one process: two guards on one folder stand for two copies of the program.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, TheFirstClaimsAndALaterCopyDoesNot)
{
    SingleInstance first(m_dir.path());
    SingleInstance second(m_dir.path());
    EXPECT_TRUE(first.claim());
    EXPECT_FALSE(second.claim());
    // Asking again gives the same answer.
    EXPECT_TRUE(first.claim());
    EXPECT_FALSE(second.claim());
}

TEST_F(SingleInstanceTest, ANotificationRestoresAMinimisedWindow)
{
    SingleInstance first(m_dir.path());
    ASSERT_TRUE(first.claim());
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    first.setMainWindow(&window);

    QSignalSpy notified(&first, &SingleInstance::notified);
    SingleInstance second(m_dir.path());
    ASSERT_FALSE(second.claim());
    second.notifyFirst();
    ASSERT_TRUE(notified.wait(3000));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SingleInstanceTest, ANotificationBeforeTheWindowExistsIsIgnored)
{
    SingleInstance first(m_dir.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy notified(&first, &SingleInstance::notified);
    SingleInstance(m_dir.path()).notifyFirst();
    ASSERT_TRUE(notified.wait(3000));

    // A window that has gone again counts as none.
    auto window = std::make_unique<QWidget>();
    first.setMainWindow(window.get());
    window.reset();
    SingleInstance(m_dir.path()).notifyFirst();
    ASSERT_TRUE(notified.wait(3000));
}

TEST_F(SingleInstanceTest, OtherMessagesOnTheSocketAreNoNotification)
{
    SingleInstance first(m_dir.path());
    ASSERT_TRUE(first.claim());
    QWidget window;
    window.showMinimized();
    first.setMainWindow(&window);
    QSignalSpy notified(&first, &SingleInstance::notified);
    const QByteArray messages[] = {
        "hello\n", "I am the Orvel_PlatForm!", "I am the Orvel_PlatForm! and more\n", "\n", QByteArray(4096, 'x'),
    };
    for (const QByteArray& message : messages) {
        SCOPED_TRACE(message.left(40).toStdString());
        QLocalSocket socket;
        socket.connectToServer(m_dir.filePath(QStringLiteral("I am the Orvel_PlatForm!")));
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        EXPECT_FALSE(notified.wait(300));
        EXPECT_TRUE(window.isMinimized());
    }
}

TEST_F(SingleInstanceTest, AfterTheFirstEndsTheNextCopyIsFirst)
{
    auto first = std::make_unique<SingleInstance>(m_dir.path());
    ASSERT_TRUE(first->claim());
    first.reset();
    SingleInstance next(m_dir.path());
    EXPECT_TRUE(next.claim());
    QSignalSpy notified(&next, &SingleInstance::notified);
    SingleInstance(m_dir.path()).notifyFirst();
    EXPECT_TRUE(notified.wait(3000));
}

TEST_F(SingleInstanceTest, CopiesOfDifferentUsersDoNotMeet)
{
    QTemporaryDir other;
    SingleInstance mine(m_dir.path());
    SingleInstance theirs(other.path());
    EXPECT_TRUE(mine.claim());
    EXPECT_TRUE(theirs.claim());
}

TEST(SingleInstanceName, IsTheProgramsOwn)
{
    EXPECT_EQ(SingleInstance::Name, QStringLiteral("I am the Orvel_PlatForm!"));
}

// With real processes: the probe program claims the name in the runtime folder it is given.
class SingleInstanceProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.isValid()); }

    void TearDown() override
    {
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished(3000);
        }
    }

    QProcess& start(const QStringList& arguments = {},
                    const QString& program = QStringLiteral(LUMO_SINGLE_INSTANCE_PROBE))
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LUMO_NO_WEBENGINE"), QStringLiteral("1"));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    static QByteArray nextLine(QProcess& process, int timeoutMs = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!process.canReadLine() && waited.elapsed() < timeoutMs &&
               (process.state() == QProcess::Running || process.state() == QProcess::Starting))
            process.waitForReadyRead(50);
        return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
    }

    QTemporaryDir m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A second copy that did not find the first would keep running as a first copy of its own: the generous wait
// only tells the two apart, it times nothing.
TEST_F(SingleInstanceProcessTest, ASecondStartEndsAndTheFirstComesForward)
{
    QProcess& first = start({QStringLiteral("--minimized")});
    ASSERT_EQ(nextLine(first), QByteArray("first"));

    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(nextLine(second), QByteArray("second"));

    EXPECT_EQ(nextLine(first), QByteArray("notified normal"));
}

TEST_F(SingleInstanceProcessTest, AFirstCopyKilledWithSigkillDoesNotBlockTheNextStart)
{
    QProcess& crashed = start({QStringLiteral("--no-window")});
    ASSERT_EQ(nextLine(crashed), QByteArray("first"));
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished(3000));

    QProcess& next = start({QStringLiteral("--minimized")});
    ASSERT_EQ(nextLine(next), QByteArray("first"));
    // And it answers notifications, though the crashed copy's socket file was still there.
    QProcess& later = start();
    ASSERT_TRUE(later.waitForFinished(5000));
    EXPECT_EQ(nextLine(later), QByteArray("second"));
    EXPECT_EQ(nextLine(next), QByteArray("notified normal"));
}

TEST_F(SingleInstanceProcessTest, CopiesStartedAtOnceMakeExactlyOneFirst)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<QProcess*> copies;
        for (int n = 0; n < 4; ++n)
            copies.push_back(&start({QStringLiteral("--no-window")}));
        int firsts = 0;
        int seconds = 0;
        for (QProcess* copy : copies) {
            const QByteArray line = nextLine(*copy);
            firsts += line == "first";
            seconds += line == "second";
        }
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(seconds, 3);
        for (QProcess* copy : copies) {
            copy->kill();
            copy->waitForFinished(3000);
        }
    }
}

TEST_F(SingleInstanceProcessTest, TheRealProgramAsASecondCopyHandsOverAndStillWritesItsSettings)
{
    QTemporaryDir app;
    ASSERT_TRUE(CopyApplicationFolder(app.path()));
    ASSERT_FALSE(QFileInfo::exists(app.filePath(QStringLiteral("Lumo_Config.ini"))));
    QProcess& first = start({QStringLiteral("--minimized")});
    ASSERT_EQ(nextLine(first), QByteArray("first"));

    QProcess& second = start({}, app.filePath(QStringLiteral("lumo")));
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(app.filePath(QStringLiteral("Lumo_Config.ini"))));
    EXPECT_EQ(nextLine(first), QByteArray("notified normal"));
}

// Both copies are the real program, whose windows are reported as they come up: the first shows its main
// window, the second shows none at all (no splash either) and still ends normally with its settings written.
TEST_F(SingleInstanceProcessTest, TheRealProgramAsASecondCopyNeverShowsAWindow)
{
    QTemporaryDir firstApp;
    QTemporaryDir secondApp;
    ASSERT_TRUE(CopyApplicationFolder(firstApp.path()));
    ASSERT_TRUE(CopyApplicationFolder(secondApp.path()));
    ProgramProcess first(firstApp.path(), m_runtime.path());
    ASSERT_TRUE(first.waitUntilShown(QStringLiteral("frmLumo_Main"))) << first.errorOutput().toStdString();

    ProgramProcess second(secondApp.path(), m_runtime.path());
    ASSERT_TRUE(second.waitForEnd()) << "the second copy kept running";
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0) << second.errorOutput().toStdString();
    EXPECT_EQ(second.shown(), QStringList()) << second.errorOutput().toStdString();
    EXPECT_TRUE(QFileInfo::exists(secondApp.filePath(QStringLiteral("Lumo_Config.ini"))));

    // The first copy is still the one that runs, and still ends on request.
    EXPECT_EQ(first.process().state(), QProcess::Running);
    first.sendSignal(SIGTERM);
    ASSERT_TRUE(first.waitForEnd());
    EXPECT_EQ(first.process().exitCode(), 0) << first.errorOutput().toStdString();
    EXPECT_TRUE(QFileInfo::exists(firstApp.filePath(QStringLiteral("Lumo_Config.ini"))));
}

} // namespace
