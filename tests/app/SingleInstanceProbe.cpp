// Not a test on its own: the program test_SingleInstance starts as first or later copy.
// Prints "first" or "second"; a first copy then prints "notified minimized" or "notified normal"
// (the window's state after handling) for every notification, until it is killed.
// --minimized starts the first copy's window minimised; --no-window never gives it one.
#include "app/uSingleInstance.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SingleInstance guard;
    if (!guard.claim()) {
        guard.notifyFirst();
        say("second");
        return 0;
    }
    QWidget window;
    window.resize(200, 100);
    const QStringList arguments = QApplication::arguments();
    if (!arguments.contains(QStringLiteral("--no-window"))) {
        if (arguments.contains(QStringLiteral("--minimized")))
            window.showMinimized();
        else
            window.show();
        guard.setMainWindow(&window);
    }
    QObject::connect(&guard, &SingleInstance::notified,
                     [&window] { say(window.isMinimized() ? "notified minimized" : "notified normal"); });
    say("first");
    return QApplication::exec();
}
