#include "app/LumoApplication.h"
#include "app/ProgramBody.h"
#include "app/ShownWindowsReport.h"
#include "base/platform/Platform.h"
#include "base/platform/QuitOnSignal.h"

int main(int argc, char* argv[])
{
    // Before anything else, above all before the application object, whose making is most of start-up: from
    // here on an end asked for by a signal (also one held by the starter `lumo` while this program loaded) is
    // carried out by the program body, settings written, instead of killing the process.
    QuitOnSignal::catchSignals();
    PreparePlatform();
    // The embedded browsers share OpenGL contexts with the widgets; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    LumoApplication app(argc, argv);
    ShownWindowsReport::installIfAsked(&app);
    QuitOnSignal quitOnSignal;
    StartupOptions options;
    options.endRequests = &quitOnSignal;
    options.appFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return RunLumo(options);
}
