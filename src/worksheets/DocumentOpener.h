#pragma once

#include <QObject>
#include <QString>

class QProcess;

// Hands a saved document (or its folder) to the desktop's opener, xdg-open unless the environment variable
// LUMO_OPENER names another program, and follows it to its end without blocking: an opener that is missing,
// crashes or exits with an error is reported by failed(), on the thread that owns this object.
// LUMO_NO_OPEN (set by tests and the command-line tools) suppresses every hand-over.
class DocumentOpener : public QObject
{
    Q_OBJECT
public:
    explicit DocumentOpener(QObject* parent = nullptr);
    // An opener still running (some desktops keep it until the office program closes) is let go, not killed.
    ~DocumentOpener() override;

    static bool suppressed();
    // The program that opens files: LUMO_OPENER, or xdg-open.
    static QString program();

    // Starts the opener for path and returns at once; nothing happens while hand-overs are suppressed.
    void open(const QString& path);

    // Openers started and not yet ended.
    int running() const;

signals:
    void failed(const QString& path);

private:
    void ended(QProcess* process, bool ok);
};
