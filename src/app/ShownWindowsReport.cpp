#include "app/ShownWindowsReport.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>

void ShownWindowsReport::installIfAsked(QObject* application)
{
    if (qEnvironmentVariableIntValue("LUMO_REPORT_WINDOWS") == 0)
        return;
    application->installEventFilter(new ShownWindowsReport(application));
}

bool ShownWindowsReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        std::fprintf(stderr, "shown %s\n", qUtf8Printable(watched->objectName()));
        std::fflush(stderr);
    }
    return QObject::eventFilter(watched, event);
}
