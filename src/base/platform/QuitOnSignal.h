#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal) into an ordinary
// end of the message loop, so shutdown still writes the settings file.
//
// Before the main loop runs, quitting does nothing: whoever runs start-up watches endRequested and
// requested() and ends the run itself once start-up is through.
class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    // A signal has arrived since this object was made.
    bool requested() const { return m_requested; }

signals:
    void endRequested();

private:
    void signalArrived();
    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};
