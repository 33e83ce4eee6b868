// The pages in the real, offscreen web engine. Slow to start, so kept to few tests; the test
// environment switches the engine off (LUMO_NO_WEBENGINE=1) and these tests switch it on.

#include "workbench/CompanionPages.h"

#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
#include "workbench/uLumo_Main.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineLoadingInfo>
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

namespace {

// The plain text of the page the browser shows now.
QString PageText(QWebEnginePage* page)
{
    QString text;
    bool done = false;
    page->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    return text;
}

QVariant RunScript(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    return result;
}

// An address on this machine where nothing listens: a port just given up by a server of our own.
QUrl UnreachableAddress()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return {};
    return QUrl(QStringLiteral("http://127.0.0.1:%1/quilmet/video.html").arg(server.serverPort()));
}

} // namespace

TEST(PagesWebEngine, AnAddressThatCannotBeReachedShowsAShortChinesePageWithARetry)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the web engine does not run under AddressSanitizer";
#endif
    PageBrowser::setEngineEnabled(true);
    const QUrl address = UnreachableAddress();
    ASSERT_FALSE(address.isEmpty());
    {
        PageBrowser browser(QStringLiteral("wbQuilmet"), nullptr);
        ASSERT_NE(browser.view(), nullptr);
        QWebEnginePage* page = browser.view()->page();
        browser.resize(800, 600);
        browser.show();
        int addressLoads = 0;
        int addressFailures = 0;
        QObject::connect(page, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& loading) {
            if (loading.url() != address)
                return;
            addressLoads += loading.status() == QWebEngineLoadingInfo::LoadStartedStatus;
            addressFailures += loading.status() == QWebEngineLoadingInfo::LoadFailedStatus;
        });
        const auto showsOurPage = [&] { return PageText(page).contains(QStringLiteral("无法打开网页")); };

        browser.Navigate(address);
        ASSERT_TRUE(QTest::qWaitFor(showsOurPage, 60000)) << PageText(page).toStdString();
        const QString text = PageText(page);
        EXPECT_TRUE(text.contains(QStringLiteral("现在连接不上 ") + address.toString())) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("ERR_"))) << "not the browser's own page: " << text.toStdString();
        EXPECT_EQ(browser.view()->title(), QStringLiteral("无法打开网页"));
        EXPECT_EQ(RunScript(page, QStringLiteral("document.getElementById('retry').textContent")).toString(),
                  QStringLiteral("重试"));
        EXPECT_EQ(browser.location(), address);

        // The retry goes to the address again, which fails again into the same page.
        ASSERT_EQ(addressLoads, 1);
        RunScript(page, QStringLiteral("document.getElementById('retry').click()"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return addressLoads == 2 && addressFailures == 2; }, 60000));
        EXPECT_TRUE(QTest::qWaitFor(showsOurPage, 60000)) << PageText(page).toStdString();
    }
    PageBrowser::setEngineEnabled(false);
}
