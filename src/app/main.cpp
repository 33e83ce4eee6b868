#include "app/LumoApplication.h"
#include "app/ProgramBody.h"

int main(int argc, char* argv[])
{
    LumoApplication app(argc, argv);
    StartupOptions options;
    options.appFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return RunLumo(options);
}
