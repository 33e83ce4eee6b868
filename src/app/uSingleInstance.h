#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// One copy per user session. The first copy claims the name and listens; a later copy tells the
// first one to come forward and ends without showing its window.
//
// The name is a lock file (held for the life of the process; a crashed holder is recognised by
// its process id, so it never blocks a later start) and a local socket of the same name, both in
// the user's runtime folder so that two users of one machine never meet.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static const QString Name;

    explicit SingleInstance(QObject* parent = nullptr);
    // Meets the other copies in folder instead of the user's runtime folder.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy (it now holds the name). Claiming is one atomic
    // step, so two copies started at once never both become first. When the name cannot be
    // created at all, this copy runs as a first copy without it.
    bool claim();
    // Second copy: tells the first one; waits at most about half a second, never for an answer.
    void notifyFirst();
    // First copy: the window to restore and raise on notification; none yet means ignore.
    void setMainWindow(QWidget* window);

signals:
    // First copy: a notification arrived and was handled (or ignored, with no window yet).
    void notified();

private:
    QString lockPath() const;
    QString socketPath() const;
    void acceptConnections();
    void readNotification(QLocalSocket* socket);
    void bringForward();

    QString m_folder;
    bool m_claimed = false;
    bool m_first = false;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
};
