#include "base/platform/Platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

void PreparePlatform()
{
    // The web engine's sandbox cannot run for root, and the engine then ends the whole process at
    // start-up. Root has nothing left to protect by it, so the browsers run unsandboxed there.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}
