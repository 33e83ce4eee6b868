#pragma once

#include "base/UserDialogs.h"
#include <QString>

#include <functional>

class QuitOnSignal;
class TfrmLumo_Main;

struct StartupOptions
{
    // The folder that holds the settings file, the database and Custom/.
    QString appFolder;
    bool showSplash = true;
    // Where the copies of one session meet; empty means the user's runtime folder.
    QString instanceFolder;
    // Answers the program's boxes and prompts; null means real dialogs.
    class IUserDialogs* dialogs = nullptr;
    // Ends the run on SIGTERM, SIGINT or SIGHUP; a request during start-up (also one that came before the
    // application object existed) ends it as soon as start-up is through (modal windows of start-up are
    // closed, the main window is never shown). Null means none.
    QuitOnSignal* endRequests = nullptr;
    // Called once the main window exists, before the message loop (tests drive the window here).
    std::function<void(TfrmLumo_Main&)> mainWindowCreated;
};

// Start-up, the message loop and shutdown, in their fixed order. Needs a QApplication.
// The settings file is written at the end of every run, however start-up went.
int RunLumo(const StartupOptions& options);
