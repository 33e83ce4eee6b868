// The pages in the real, offscreen web engine. Slow to start, so kept to one test; the test
// environment switches the engine off (LUMO_NO_WEBENGINE=1) and this test switches it on.

#include "workbench/CompanionPages.h"

#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
#include "workbench/uLumo_Main.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool waitForLoad(QSignalSpy& spy)
{
    return !spy.isEmpty() || spy.wait(60000);
}

} // namespace

TEST(PagesWebEngine, TheHelpPageLoadsFromItsArchiveAndAMissingPageIsTheBrowsersOwnBusiness)
{
#if defined(__SANITIZE_ADDRESS__)
    // Chromium's own code inside libQt6WebEngineCore trips AddressSanitizer
    // (new-delete-type-mismatch), which ends the process before any page is shown.
    GTEST_SKIP() << "the web engine does not run under AddressSanitizer";
#endif
    ScriptedDialogs dialogs;
    PageBrowser::setEngineEnabled(true);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Custom")));
    ASSERT_TRUE(CreateEntryDatabase(folder.filePath(QStringLiteral("Pavex_Lumo.db"))));
    // The help page as the build ships it; the companion start page left out.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMO_APP_DIR "/Custom/Help.mht"),
                            folder.filePath(QStringLiteral("Custom/Help.mht"))));

    TdmMain dm;
    dm.DataModuleCreate(folder.path(), {});
    auto window = std::make_unique<TfrmLumo_Main>(dm, QStringLiteral("Lumo"));
    auto* help = window->findChild<PageBrowser*>(QStringLiteral("wbHelp"));
    auto* quilmet = window->findChild<PageBrowser*>(QStringLiteral("wbQuilmet"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(quilmet, nullptr);
    ASSERT_NE(help->view(), nullptr);
    QSignalSpy helpLoaded(help->view(), &QWebEngineView::loadFinished);
    QSignalSpy quilmetLoaded(quilmet->view(), &QWebEngineView::loadFinished);
    window->show();

    ASSERT_TRUE(waitForLoad(helpLoaded));
    EXPECT_TRUE(helpLoaded.front().front().toBool());
    EXPECT_EQ(help->view()->title(), QStringLiteral("Lumo 使用说明"));

    QString text;
    help->view()->page()->toPlainText([&](const QString& t) { text = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 20000));
    EXPECT_TRUE(text.contains(QStringLiteral("备份与还原")));

    // A missing page shows whatever the browser shows for it; the program says nothing.
    ASSERT_TRUE(waitForLoad(quilmetLoaded));
    EXPECT_FALSE(quilmetLoaded.front().front().toBool());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();

    window.reset();
    PageBrowser::setEngineEnabled(false);
}
