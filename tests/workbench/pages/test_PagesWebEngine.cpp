// The pages in the real, offscreen web engine. Slow to start, so kept to few tests; the test
// environment switches the engine off (LUMO_NO_WEBENGINE=1) and these tests switch it on.

#include "workbench/pages/CompanionPages.h"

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
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool waitForLoad(QSignalSpy& spy)
{
    return !spy.isEmpty() || spy.wait(60000);
}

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

// Runs in a world of its own: an archived page runs no script of the page's world.
QVariant RunScript(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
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

// An application folder holding the help page as the build ships it (the companion start page left out), and
// the main window on it.
void OpenHelpWindow(const QTemporaryDir& folder, TdmMain& dm, std::unique_ptr<TfrmLumo_Main>& window)
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Custom")));
    ASSERT_TRUE(CreateEntryDatabase(folder.filePath(QStringLiteral("Pavex_Lumo.db"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMO_APP_DIR "/Custom/Help.mht"),
                            folder.filePath(QStringLiteral("Custom/Help.mht"))));
    dm.DataModuleCreate(folder.path(), {});
    window = std::make_unique<TfrmLumo_Main>(dm, QStringLiteral("Lumo"));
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
    TdmMain dm;
    std::unique_ptr<TfrmLumo_Main> window;
    ASSERT_NO_FATAL_FAILURE(OpenHelpWindow(folder, dm, window));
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

    EXPECT_TRUE(PageText(help->view()->page()).contains(QStringLiteral("备份与还原")));

    // A missing page shows whatever the browser shows for it; the program says nothing.
    ASSERT_TRUE(waitForLoad(quilmetLoaded));
    EXPECT_FALSE(quilmetLoaded.front().front().toBool());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();

    window.reset();
    PageBrowser::setEngineEnabled(false);
}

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

TEST(PagesWebEngine, EveryLinkOfTheHelpLeadsWhereItSaysWithoutANetworkAndTheHelpKeepsWorking)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the web engine does not run under AddressSanitizer";
#endif
    ScriptedDialogs dialogs;
    PageBrowser::setEngineEnabled(true);
    // A folder name as a teacher's may be, which the browser's addresses write encoded.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/Lumo 程序-XXXXXX"));
    TdmMain dm;
    std::unique_ptr<TfrmLumo_Main> window;
    ASSERT_NO_FATAL_FAILURE(OpenHelpWindow(folder, dm, window));
    auto* help = window->findChild<PageBrowser*>(QStringLiteral("wbHelp"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->view(), nullptr);
    QWebEnginePage* page = help->view()->page();
    QSignalSpy helpLoaded(help->view(), &QWebEngineView::loadFinished);
    int failedLoads = 0;
    QObject::connect(page, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& loading) {
        failedLoads += loading.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    });
    window->resize(1000, 700);
    window->show();
    // The help as the teacher reaches it: the application button opens the backstage view.
    window->findChild<QToolButton*>(QStringLiteral("rbnApplicationButton"))->click();
    ASSERT_TRUE(waitForLoad(helpLoaded));
    const QString helpTitle = QStringLiteral("Lumo 使用说明");
    ASSERT_EQ(page->title(), helpTitle);
    const QUrl helpFile = help->location();

    const QStringList links =
        RunScript(page, QStringLiteral("Array.from(document.querySelectorAll('a[href]'), a => a.getAttribute('href'))"))
            .toStringList();
    ASSERT_GE(links.size(), 8) << "the table of contents and more";
    for (int i = 0; i < links.size(); ++i) {
        const QString& link = links[i];
        SCOPED_TRACE(link.toStdString());
        ASSERT_TRUE(link.startsWith(QLatin1Char('#'))) << "a link of the help leads to a part of it: no network";

        // The link brought into view and clicked where it stands, as a teacher clicks it (on its first line,
        // should it run over two).
        const QVariantList at =
            RunScript(page, QStringLiteral("(() => { const a = document.querySelectorAll('a[href]')[%1];"
                                           " a.scrollIntoView({block: 'center'});"
                                           " const r = a.getClientRects()[0];"
                                           " return [r.left + r.width / 2, r.top + r.height / 2,"
                                           " a.textContent.trim()]; })()")
                                .arg(i))
                .toList();
        ASSERT_EQ(at.size(), 3);
        QTest::mouseClick(help->view()->focusProxy(), Qt::LeftButton, {},
                          QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));

        QUrl expected = helpFile;
        expected.setFragment(link.mid(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->url() == expected || page->title() != helpTitle; }, 30000))
            << "still at " << page->url().toString().toStdString();
        ASSERT_EQ(page->title().toStdString(), helpTitle.toStdString()) << PageText(page).left(200).toStdString();
        ASSERT_EQ(page->url().toString().toStdString(), expected.toString().toStdString());

        // The part it leads to comes to the top of the view (or the view reaches the end of the page), and the
        // link says where it leads.
        const QString target = QStringLiteral("document.getElementById('%1')").arg(link.mid(1));
        const QString shown =
            QStringLiteral("(() => { const e = %1; if (!e) return false;"
                           " const top = e.getBoundingClientRect().top;"
                           " const end = window.scrollY + window.innerHeight >="
                           " document.documentElement.scrollHeight - 1;"
                           " return Math.abs(top) <= 1 || (end && top >= 0 && top < window.innerHeight);"
                           " })()")
                .arg(target);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RunScript(page, shown).toBool(); }, 20000));
        EXPECT_TRUE(RunScript(page, target + QStringLiteral(".textContent")).toString().contains(at[2].toString()))
            << "link text " << at[2].toString().toStdString();
    }

    // The browser's own 后退 walks back through the parts visited, within the help.
    ASSERT_TRUE(page->history()->canGoBack());
    QUrl before = page->url();
    for (int step = 0; step < 3 && page->history()->canGoBack(); ++step) {
        page->triggerAction(QWebEnginePage::Back);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->url() != before; }, 30000));
        EXPECT_TRUE(page->url().matches(helpFile, QUrl::RemoveFragment)) << page->url().toString().toStdString();
        EXPECT_EQ(page->title(), helpTitle);
        before = page->url();
    }
    EXPECT_EQ(failedLoads, 0);

    // The help still works: closed and opened again, it shows its page.
    window->findChild<QToolButton*>(QStringLiteral("btnBackstageBack"))->click();
    window->findChild<QToolButton*>(QStringLiteral("rbnApplicationButton"))->click();
    EXPECT_EQ(page->title(), helpTitle);
    EXPECT_TRUE(page->url().matches(helpFile, QUrl::RemoveFragment));
    EXPECT_TRUE(PageText(page).contains(QStringLiteral("十、备份与还原")));
    EXPECT_TRUE(dialogs.messages.empty());

    window.reset();
    PageBrowser::setEngineEnabled(false);
}
