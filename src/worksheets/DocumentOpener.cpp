#include "worksheets/DocumentOpener.h"

#include <QProcess>
#include <QVariant>

DocumentOpener::DocumentOpener(QObject* parent) : QObject(parent) {}

DocumentOpener::~DocumentOpener()
{
    // Deleting a running QProcess kills it, and with it the office program on desktops where the opener waits
    // for that program; such an opener outlives the window instead.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning)
            process->setParent(nullptr);
    }
}

bool DocumentOpener::suppressed()
{
    return qEnvironmentVariableIsSet("LUMO_NO_OPEN");
}

QString DocumentOpener::program()
{
    const QString chosen = qEnvironmentVariable("LUMO_OPENER");
    return chosen.isEmpty() ? QStringLiteral("xdg-open") : chosen;
}

void DocumentOpener::open(const QString& path)
{
    if (suppressed())
        return;
    auto* process = new QProcess(this);
    process->setProperty("path", path);
    // The opener's talk goes where ours goes; nothing is read from it or written to it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        ended(process, status == QProcess::NormalExit && exitCode == 0);
    });
    // A crash is reported by finished() as well; only a start that failed ends here.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(process, false);
    });
    process->start(program(), {path});
}

int DocumentOpener::running() const
{
    return static_cast<int>(findChildren<QProcess*>(Qt::FindDirectChildrenOnly).size());
}

void DocumentOpener::ended(QProcess* process, bool ok)
{
    const QString path = process->property("path").toString();
    process->disconnect(this);
    process->setParent(nullptr);
    process->deleteLater();
    if (!ok)
        emit failed(path);
}
