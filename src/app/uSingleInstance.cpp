#include "app/uSingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

const QString SingleInstance::Name = QStringLiteral("I am the Orvel_PlatForm!");

namespace {
// The notification is the name on one line; anything else on the socket is not one.
QByteArray notificationLine()
{
    return SingleInstance::Name.toUtf8() + '\n';
}
} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), parent)
{
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    // The lock file goes with the QLockFile; a copy that does not get here leaves a stale one,
    // which the next start recognises by its dead process id.
}

QString SingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(Name + QStringLiteral(".lock"));
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(Name);
}

bool SingleInstance::claim()
{
    if (m_claimed)
        return m_first;
    m_claimed = true;
    m_first = true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return m_first;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a dead holder makes the lock stale: the first copy keeps it for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_first = m_lock->error() != QLockFile::LockFailedError;
        return m_first;
    }

    // A socket file left by a crashed first copy would keep the server from listening.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // Failing to listen only costs the hand-over; the copy runs on.
    m_server->listen(socketPath());
    return m_first;
}

void SingleInstance::notifyFirst()
{
    // The first copy may hold the name a moment before it listens.
    const QDeadlineTimer deadline(400);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return;
        QThread::msleep(20);
    }
    socket.write(notificationLine());
    socket.waitForBytesWritten(200);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(100);
}

void SingleInstance::setMainWindow(QWidget* window)
{
    m_window = window;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readNotification(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that says nothing is not kept waiting for.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readNotification(socket);
    }
}

void SingleInstance::readNotification(QLocalSocket* socket)
{
    const QByteArray expected = notificationLine();
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > expected.size())
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(expected.size() + 1);
    socket->disconnectFromServer();
    if (line != expected)
        return;
    bringForward();
    emit notified();
}

void SingleInstance::bringForward()
{
    // Before the main window exists (splash, data module) there is nothing to bring forward.
    if (!m_window)
        return;
    if (m_window->isMinimized()) {
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
    }
    // The desktop decides whether the window really comes to the front; we only ask.
    m_window->raise();
    m_window->activateWindow();
}
