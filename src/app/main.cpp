#include "app/LumoApplication.h"
#include "app/ProgramBody.h"
#include "app/ShownWindowsReport.h"
#include "base/platform/Platform.h"
#include "base/platform/QuitOnSignal.h"

int main(int argc, char* argv[])
{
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
