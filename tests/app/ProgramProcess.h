#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Copies the build's application folder (program, Custom/, empty database) into target.
bool CopyApplicationFolder(const QString& target);

// The real program, started from an application folder, with every window it shows reported on its
// standard error ("shown <object name>"). Copies meet in runtimeFolder. It runs on the offscreen platform
// unless `environment` says otherwise; `environment` is added to the test's own. Killed if still running at the end.
class ProgramProcess
{
public:
    ProgramProcess(const QString& appFolder, const QString& runtimeFolder,
                   const QProcessEnvironment& environment = QProcessEnvironment());
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Reads the report until the named window has come up; false when the program ended first.
    bool waitUntilShown(const QString& objectName);
    // Waits until the program has had this much processor time, read from the system's own count: a busy
    // machine makes that take longer, but the program then stands at the same point of its start-up.
    // False when it ended first.
    bool waitUntilRunFor(int processorMs);
    // Waits until the program has ended; false when it keeps running.
    bool waitForEnd();
    void sendSignal(int signal);

    // The windows reported so far, in the order they came up.
    QStringList shown() const { return m_shown; }
    QString errorOutput() const { return m_errorOutput; }
    QProcess& process() { return m_process; }

private:
    void readReport();

    QProcess m_process;
    QStringList m_shown;
    QString m_errorOutput;
    QByteArray m_partialLine;
};
