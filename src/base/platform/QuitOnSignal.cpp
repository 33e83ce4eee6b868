#include "base/platform/QuitOnSignal.h"

#include "base/platform/EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Written from the signal handler, read on the UI thread: the only things a handler may safely do.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_arrived = 0;

void onSignal(int)
{
    const int savedErrno = errno;
    g_arrived = 1;
    // Non-blocking: a burst of signals that fills the pipe loses bytes, not the request.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}
} // namespace

void QuitOnSignal::catchSignals()
{
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) == 0) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : EndSignals)
            ::sigaction(signal, &action, nullptr);
    } else {
        g_pipe[0] = g_pipe[1] = -1;
    }
    // The starter holds them while this program loads; one that came meanwhile arrives now, at the handler
    // (or, without one, ends the program as it would have: never held for good).
    const sigset_t held = EndSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

bool QuitOnSignal::requested()
{
    return g_arrived != 0;
}

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    catchSignals();
    if (g_pipe[1] < 0)
        return;
    // A byte written before this point is still in the pipe: the notifier reports it at the first event
    // processing.
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::signalArrived);
}

QuitOnSignal::~QuitOnSignal()
{
    if (g_pipe[0] < 0)
        return;
    if (m_notifier)
        m_notifier->setEnabled(false);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signal : EndSignals)
        ::sigaction(signal, &action, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_arrived = 0;
}

void QuitOnSignal::signalArrived()
{
    char bytes[64];
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
    }
    emit endRequested();
    QCoreApplication::quit();
}
