#pragma once

#include <QApplication>

// The application object. A failure that escapes an event handler ends that handler only: it is
// shown in the error box and the program keeps running.
class LumoApplication : public QApplication
{
    Q_OBJECT
public:
    LumoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
