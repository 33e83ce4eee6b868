#include "app/ProgramBody.h"

#include "app/Skin.h"
#include "app/UDevExpressToChinese.h"
#include "app/uSingleInstance.h"
#include "app/uSplash.h"
#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "base/uIniOptions.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/uLumo_Main.h"

#include <QApplication>
#include <QStandardPaths>

#include <memory>

int RunLumo(const StartupOptions& options)
{
    // Module initialisation: settings object, single-instance guard, Chinese texts, in this order.
    TIniOptions settings;
    SingleInstance guard(options.instanceFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                             : options.instanceFolder);
    const bool firstCopy = guard.claim();
    if (!firstCopy)
        guard.notifyFirst();
    InstallChineseTexts();

    WidgetDialogs widgetDialogs;
    SetUserDialogs(options.dialogs ? options.dialogs : &widgetDialogs);

    // A second copy still creates the data module and the window (so the settings round-trip),
    // but shows neither the splash nor the window.
    if (firstCopy && options.showSplash)
        ShowSplash();

    int exitCode = 0;
    {
        TdmMain dm;
        TdmMain::Hooks hooks;
        hooks.loadSettings = [&](const QString& path) { settings.LoadFromFile(path); };
        hooks.applySkin = [&] { settings.setSystemSkin(ApplySkin(settings.SystemSkin())); };
        hooks.saveSettings = [&](const QString& path) { settings.SaveToFile(path); };
        dm.DataModuleCreate(options.appFolder, hooks);

        // A window that fails to come up is shown like any failure; the settings are still written.
        RunGuarded([&] {
            auto window = std::make_unique<TfrmLumo_Main>(dm, settings.SystemApplicationName());
            window->setDocumentsFolder(settings.SystemDocumentsFolder());
            QObject::connect(window.get(), &TfrmLumo_Main::documentsFolderChanged,
                             [&settings](const QString& folder) { settings.setSystemDocumentsFolder(folder); });
            if (options.mainWindowCreated)
                options.mainWindowCreated(*window);
            if (firstCopy) {
                guard.setMainWindow(window.get());
                window->show();
                exitCode = QApplication::exec();
                guard.setMainWindow(nullptr);
            } else {
                QApplication::processEvents();
            }
        });
        dm.DataModuleDestroy();
    }
    SetUserDialogs(nullptr);
    return exitCode;
}
