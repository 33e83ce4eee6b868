/*
 * Starts the real program as a child process and follows what it reports on its standard error.
 * The constructor builds the environment and starts the program without waiting; readReport turns
 * the bytes read so far into complete lines and records every "shown " line. Each wait method
 * calls readReport in a loop and gives up after the shared one-minute limit. waitUntilRunFor reads
 * the processor time from /proc, so it needs Linux. The destructor kills a program that is still
 * running.
 */
#include "ProgramProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace {
// Only tells a program that never gets there from one that does; nothing is timed. Generous, as
// start-up on a loaded two-core machine can take seconds.
constexpr int GiveUpMs = 60000;
} // namespace

// A name that is a plain file is copied straight into target; any other name is walked as a
// folder, and its subfolders are made under target as needed. QFile::copy does not overwrite, so a
// target that already holds one of these files makes this return false. The first failed copy
// returns false at once and leaves the files copied so far. A name that is neither a file nor a
// folder gives an empty iterator and is passed over.
bool CopyApplicationFolder(const QString& target)
{
    const QDir source(QStringLiteral(LUMO_APP_DIR));
    const QStringList wanted = {QStringLiteral("lumo"), QStringLiteral("lumo-window"), QStringLiteral("Pavex_Lumo.db"),
                                QStringLiteral("Custom")};
    for (const QString& name : wanted) {
        const QFileInfo info(source.filePath(name));
        if (info.isFile()) {
            if (!QFile::copy(info.filePath(), QDir(target).filePath(name)))
                return false;
            continue;
        }
        QDirIterator it(info.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path stays relative to the source folder, so Custom/face.png lands at
            // target/Custom/face.png.
            const QString copy = QDir(target).filePath(source.relativeFilePath(file));
            if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
                return false;
        }
    }
    return true;
}

ProgramProcess::ProgramProcess(const QString& appFolder, const QString& runtimeFolder,
                               const QProcessEnvironment& extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LUMO_NO_WEBENGINE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LUMO_REPORT_WINDOWS"), QStringLiteral("1"));
    // Inserted last, so any of the four values above can be overridden; a QT_QPA_PLATFORM in extra
    // replaces offscreen.
    environment.insert(extra);
    m_process.setProcessEnvironment(environment);
    // Reads come from standard error, so waitForReadyRead in waitUntilShown wakes when a report
    // line arrives.
    m_process.setReadChannel(QProcess::StandardError);
    // start does not wait. A program that fails to start shows up later as NotRunning in the wait
    // methods, or as false from waitForStarted.
    m_process.start(QDir(appFolder).filePath(QStringLiteral("lumo")), {});
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waiting for the end keeps QProcess from being destroyed while its process still runs.
        m_process.waitForFinished(GiveUpMs);
    }
}

void ProgramProcess::readReport()
{
    // A read such as "shown w1\nsho" records w1 and keeps "sho" until the rest of that line
    // arrives.
    m_partialLine += m_process.readAllStandardError();
    qsizetype end = 0;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_partialLine.left(end));
        m_partialLine.remove(0, end + 1);
        m_errorOutput += line + QLatin1Char('\n');
        // mid(6) drops the six characters of "shown ", which leaves the object name.
        if (line.startsWith(QLatin1String("shown ")))
            m_shown << line.mid(6);
    }
}

bool ProgramProcess::waitUntilShown(const QString& objectName)
{
    // One deadline covers the whole wait, not each read.
    const QDeadlineTimer deadline(GiveUpMs);
    for (;;) {
        readReport();
        if (m_shown.contains(objectName))
            return true;
        // The state is checked after reading, so lines written just before the program exited are
        // still seen.
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // Never waits past the remaining time, and returns early when output arrives or the
        // process ends.
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

bool ProgramProcess::waitUntilRunFor(int processorMs)
{
    if (!m_process.waitForStarted(GiveUpMs))
        return false;
    // The first figure of schedstat: nanoseconds on a processor, over the exec of the starter too.
    QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(m_process.processId()));
    const QDeadlineTimer deadline(GiveUpMs);
    while (m_process.state() == QProcess::Running && !deadline.hasExpired()) {
        // The file is reopened on every pass so that each read gives a fresh count. Opening fails
        // once the process's /proc entry is gone.
        if (!schedstat.open(QIODevice::ReadOnly))
            return false;
        // For "250000000 1200 37" this gives 250000000 ns. A first field that is not a number
        // gives 0.
        const qint64 ranNs = schedstat.readAll().split(' ').value(0).toLongLong();
        schedstat.close();
        // processorMs is widened before the multiplication, so 3000 ms becomes 3000000000 ns
        // without overflowing int.
        if (ranNs >= qint64(processorMs) * 1000000)
            return true;
        QThread::msleep(1);
    }
    return false;
}

bool ProgramProcess::waitForEnd()
{
    // A program that has already ended skips the wait, because waitForFinished returns false for a
    // process that is not running, and that would read as still running.
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(GiveUpMs);
    // Collects the last report lines, which the program may have written as it ended.
    readReport();
    return ended;
}

void ProgramProcess::sendSignal(int signal)
{
    ::kill(pid_t(m_process.processId()), signal);
}
