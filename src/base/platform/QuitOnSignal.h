#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal) into an ordinary
// end of the message loop, so shutdown still writes the settings file.
//
// The signals are caught from catchSignals() on, which needs no application object, so that an end asked
// for while Qt is still starting is kept rather than killing the process. Before the main loop runs,
// quitting does nothing: whoever runs start-up watches endRequested and requested() and ends the run
// itself once start-up is through.
class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    // Catches the three signals from now on, keeping any that arrives for the object made later, and lets
    // through those the starter held. Needs no application object. Calling it again does nothing.
    static void catchSignals();

    // Catches the signals if that was not done yet. Needs the application object.
    explicit QuitOnSignal(QObject* parent = nullptr);
    // Gives the signals back to their default action.
    ~QuitOnSignal() override;

    // A signal has arrived since the signals were caught (possibly before this object was made).
    static bool requested();

signals:
    void endRequested();

private:
    void signalArrived();
    QSocketNotifier* m_notifier = nullptr;
};
