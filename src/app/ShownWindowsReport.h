#pragma once

#include <QObject>

// Writes "shown <object name>" on stderr for every window as it appears. Only switched on by the
// environment (LUMO_REPORT_WINDOWS), so that a test driving the real program can tell which windows
// came up, and when, without a screen to look at.
class ShownWindowsReport : public QObject
{
    Q_OBJECT
public:
    // Installs the report on the application when LUMO_REPORT_WINDOWS is set and not 0.
    static void installIfAsked(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
