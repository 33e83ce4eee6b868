#include "app/LumoApplication.h"

#include "base/CommandGuard.h"

LumoApplication::LumoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Lumo"));
    setOrganizationName(QStringLiteral("Lumo"));
}

bool LumoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}
