#include "app/ProgramBody.h"

#include "app/Skin.h"
#include "app/UDevExpressToChinese.h"
#include "app/uSingleInstance.h"
#include "app/uSplash.h"
#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "base/platform/QuitOnSignal.h"
#include "base/uIniOptions.h"
#include "store/udmMain.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/uLumo_Main.h"
#include "worksheets/GridStyle.h"

#include <QApplication>
#include <QDialog>
#include <QStandardPaths>

#include <memory>

namespace {
// Quitting does nothing before the main loop runs, so an end requested during start-up is read from the
// requests themselves (they keep one that came before the application object existed), and the modal
// windows of start-up (splash, error boxes) are closed, letting start-up run through.
class StartupEnd
{
public:
    explicit StartupEnd(QuitOnSignal* requests) : m_requests(requests)
    {
        if (!requests)
            return;
        m_connection = QObject::connect(requests, &QuitOnSignal::endRequested, [this] {
            if (!m_mainLoopRunning)
                closeModalWindows();
        });
    }
    ~StartupEnd() { QObject::disconnect(m_connection); }
    StartupEnd(const StartupEnd&) = delete;
    StartupEnd& operator=(const StartupEnd&) = delete;

    bool requested() const { return m_requests && QuitOnSignal::requested(); }
    void mainLoopStarts() { m_mainLoopRunning = true; }

private:
    static void closeModalWindows()
    {
        // Each pass closes the topmost one; a window that refuses to close ends the passes.
        for (QWidget* modal = QApplication::activeModalWidget(); modal;) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
            QWidget* next = QApplication::activeModalWidget();
            modal = next == modal ? nullptr : next;
        }
    }

    QuitOnSignal* const m_requests;
    bool m_mainLoopRunning = false;
    QMetaObject::Connection m_connection;
};
} // namespace

int RunLumo(const StartupOptions& options)
{
    StartupEnd end(options.endRequests);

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
        ShowSplash([&end] { return end.requested(); });

    int exitCode = 0;
    {
        TdmMain dmMain;
        TdmMain::Hooks hooks;
        hooks.loadSettings = [&](const QString& path) { settings.LoadFromFile(path); };
        hooks.applySkin = [&] { settings.setSystemSkin(ApplySkin(settings.SystemSkin())); };
        hooks.saveSettings = [&](const QString& path) { settings.SaveToFile(path); };
        dmMain.DataModuleCreate(options.appFolder, hooks);

        // A window that fails to come up is shown like any failure; the settings are still written.
        RunGuarded([&] {
            auto window = std::make_unique<TfrmLumo_Main>(dmMain, settings.SystemApplicationName());
            window->setDocumentsFolder(settings.SystemDocumentsFolder());
            QObject::connect(window.get(), &TfrmLumo_Main::documentsFolderChanged,
                             [&settings](const QString& folder) { settings.setSystemDocumentsFolder(folder); });
            window->setGridStyle(GridStyleFromTexts(settings.SystemGridBoxSize(), settings.SystemGridPinyinBand(),
                                                    settings.SystemGridGuides(), settings.SystemGridTracingCopies()));
            QObject::connect(window.get(), &TfrmLumo_Main::gridStyleChanged, [&settings](const GridStyle& style) {
                settings.setSystemGridBoxSize(GridBoxText(style.box));
                settings.setSystemGridPinyinBand(PinyinBandText(style.band));
                settings.setSystemGridGuides(BoxGuidesText(style.guides));
                settings.setSystemGridTracingCopies(TracingCopiesText(style.copies));
            });
            window->setBackupFolder(settings.SystemBackupFolder());
            QObject::connect(window.get(), &TfrmLumo_Main::backupFolderChanged,
                             [&settings](const QString& folder) { settings.setSystemBackupFolder(folder); });
            if (options.mainWindowCreated)
                options.mainWindowCreated(*window);
            if (firstCopy && !end.requested()) {
                guard.setMainWindow(window.get());
                end.mainLoopStarts();
                window->show();
                exitCode = QApplication::exec();
                guard.setMainWindow(nullptr);
            } else {
                QApplication::processEvents();
            }
        });
        dmMain.DataModuleDestroy();
    }
    SetUserDialogs(nullptr);
    return exitCode;
}
