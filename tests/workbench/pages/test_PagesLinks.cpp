#include "workbench/pages/CompanionPages.h"

#include "store/udmMain.h"
#include "workbench/uLumo_Main.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One row of the button table: the tag, the button's object name and the exact URL expected for a
// folder of /opt/lumo/.
struct LinkCase
{
    int tag;
    const char* button;
    const char* location;
};

// Where each button must lead for an application folder of /opt/lumo/.
const LinkCase LinkCases[] = {
    {0, "btnIntroduction_Quilmet", "file:///opt/lumo/Custom/Introduction_Quilmet.mht"},
    {1, "btn10", "file:///opt/lumo/Custom/Quilmet_GL.mht"},
    {2, "btn11", "http://www.example.com/quilmet/video.html"},
    {3, "btn12", "file:///opt/lumo/Custom/Quilmet_ShiZhan.mht"},
    {4, "btn9", "http://www.example.com/"},
    {5, "btn13", "file:///opt/lumo/Custom/Contact.mht"},
};

} // namespace

// Walks the whole table; the folder is then given without its trailing slash, and the result must
// be the same.
TEST(PagesLinks, EachTagLeadsToItsPage)
{
    for (const LinkCase& c : LinkCases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(CompanionLocationForTag(c.tag, QStringLiteral("/opt/lumo/")).toString(),
                  QString::fromUtf8(c.location));
    }
    // The folder may come without its trailing separator.
    EXPECT_EQ(CompanionLocationForTag(5, QStringLiteral("/opt/lumo")).toString(),
              QStringLiteral("file:///opt/lumo/Custom/Contact.mht"));
}

// Negative tags, tags just past the table and the smallest int all give an empty URL rather than a
// page.
TEST(PagesLinks, ATagOutsideTheTableLeadsNowhere)
{
    for (const int tag : {-1, 6, 7, 1000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(CompanionLocationForTag(tag, QStringLiteral("/opt/lumo/")).isEmpty());
    }
}

// Uppercase HTTP, https and a file name that merely starts with "Http" all become local files
// under /opt/lumo/Custom/.
TEST(PagesLinks, OnlyTheExactHttpPrefixMakesAWebAddress)
{
    EXPECT_EQ(CompanionLocation(QStringLiteral("http://a.example.com/x"), QStringLiteral("/opt/lumo/")).toString(),
              QStringLiteral("http://a.example.com/x"));
    for (const char* entry : {"HTTP://a.example.com/x", "https://a.example.com/x", "Http_Page.mht"}) {
        SCOPED_TRACE(entry);
        const QUrl location = CompanionLocation(QString::fromUtf8(entry), QStringLiteral("/opt/lumo/"));
        EXPECT_TRUE(location.isLocalFile());
        EXPECT_TRUE(location.toLocalFile().startsWith(QStringLiteral("/opt/lumo/Custom/")));
    }
}

// A missing property, a null sender or a string value all give an empty optional; only an int
// property yields a tag.
TEST(PagesLinks, ASenderCarriesATagOnlyAsAWholeNumber)
{
    QObject none;
    QObject text;
    text.setProperty("Tag", QStringLiteral("zwei"));
    QObject three;
    three.setProperty("Tag", 3);
    EXPECT_FALSE(SenderTag(nullptr));
    EXPECT_FALSE(SenderTag(&none));
    EXPECT_FALSE(SenderTag(&text));
    EXPECT_EQ(SenderTag(&three), 3);
}

TEST(PagesLinks, ALinkInsideAPageArchiveLeadsToTheArchivesFileNotToTheNetwork)
{
    const QString base = QString::fromLatin1(PageArchiveBase);
    const QUrl help = QUrl::fromLocalFile(QStringLiteral("/opt/lumo/Custom/Help.mht"));
    struct Case
    {
        QString link;
        QUrl shown;
        const char* target; // nullptr: the link is left to the browser
    };
    const Case cases[] = {
        {base + QStringLiteral("Help.mht#backup"), help, "file:///opt/lumo/Custom/Help.mht#backup"},
        {base + QStringLiteral("Help.mht"), help, "file:///opt/lumo/Custom/Help.mht"},
        {base + QStringLiteral("Contact.mht#mail"), help, "file:///opt/lumo/Custom/Contact.mht#mail"},
        {base + QStringLiteral("Help.mht#%E7%9B%AE%E5%BD%95"), help,
         "file:///opt/lumo/Custom/Help.mht#%E7%9B%AE%E5%BD%95"},
        {base + QStringLiteral("images/a.png"), help, "file:///opt/lumo/Custom/images/a.png"},
        // Not the archive's own address.
        {QStringLiteral("http://www.example.com/Help.mht#backup"), help, nullptr},
        {QStringLiteral("https://lumo.invalid/Help.mht"), help, nullptr},
        {QStringLiteral("http://lumo.invalid:8080/Help.mht"), help, nullptr},
        {QStringLiteral("mailto:contact@example.com"), help, nullptr},
        {QStringLiteral("file:///etc/passwd"), help, nullptr},
        // Nothing to lead to, or out of the folder.
        {base, help, nullptr},
        {base + QStringLiteral("../../etc/passwd"), help, nullptr},
        // Shown from elsewhere than a local file: no folder to take it to.
        {base + QStringLiteral("Help.mht#backup"), QUrl(QStringLiteral("http://www.example.com/")), nullptr},
        {base + QStringLiteral("Help.mht#backup"), QUrl(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + " shown at " + c.shown.toString().toStdString());
        const std::optional<QUrl> target = ArchiveLinkTarget(QUrl(c.link), c.shown);
        if (!c.target) {
            // The message is only streamed when the check fails, that is when target holds a
            // value, so the dereference never sees an empty optional.
            EXPECT_FALSE(target) << target->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(target);
        // FullyEncoded keeps the fragment percent-escaped, so it compares with the expected text
        // as written.
        EXPECT_EQ(target->toString(QUrl::FullyEncoded).toStdString(), c.target);
    }
}

// The main window with the web engine switched off: the browsers record where they were sent.
class PagesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current setting is saved before switching it off, so TearDown can put back whatever
        // another test left.
        m_engineBefore = PageBrowser::engineEnabled();
        PageBrowser::setEngineEnabled(false);
        ASSERT_TRUE(m_folder.isValid());
        m_dm = std::make_unique<TdmMain>();
        // The data module is created on the temporary folder, which is why custom() builds the
        // expected URLs from that path rather than /opt/lumo/.
        m_dm->DataModuleCreate(m_folder.path(), {});
        m_window = std::make_unique<TfrmLumo_Main>(*m_dm, QStringLiteral("Lumo"));
    }
    void TearDown() override
    {
        m_window.reset();
        m_dm.reset();
        PageBrowser::setEngineEnabled(m_engineBefore);
    }

    PageBrowser* browser(const char* name) const { return m_window->findChild<PageBrowser*>(QString::fromUtf8(name)); }
    QString custom(const char* file) const
    {
        return QUrl::fromLocalFile(m_folder.path() + QStringLiteral("/Custom/") + QString::fromUtf8(file)).toString();
    }

    bool m_engineBefore = false;
    QTemporaryDir m_folder;
    std::unique_ptr<TdmMain> m_dm;
    std::unique_ptr<TfrmLumo_Main> m_window;
};

TEST_F(PagesWindow, BothBrowsersAreSentToTheirFirstPagesAtStart)
{
    PageBrowser* help = browser("wbHelp");
    PageBrowser* quilmet = browser("wbQuilmet");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(quilmet, nullptr);
    EXPECT_EQ(help->location().toString(), custom("Help.mht"));
    EXPECT_EQ(quilmet->location().toString(), custom("Introduction_Quilmet.mht"));
    EXPECT_NE(m_window->findChild<QWidget*>(QStringLiteral("bgViewTabHelp"))->findChild<PageBrowser*>(), nullptr);
    EXPECT_EQ(m_window->findChild<QWidget*>(QStringLiteral("tsQuilmet"))->findChild<PageBrowser*>(), quilmet);
}

TEST_F(PagesWindow, EachButtonSendsTheCompanionBrowserToItsPage)
{
    PageBrowser* quilmet = browser("wbQuilmet");
    ASSERT_NE(quilmet, nullptr);
    // Recorded so the loop can check that clicking the buttons never switches the ribbon tab.
    const int mode = m_window->modeIndex();
    // Backwards, so that the first button brings the start page back after browsing elsewhere.
    for (auto c = std::rbegin(LinkCases); c != std::rend(LinkCases); ++c) {
        SCOPED_TRACE(c->button);
        auto* button = m_window->findChild<QToolButton*>(QString::fromUtf8(c->button));
        ASSERT_NE(button, nullptr);
        button->click();
        const QString expected = QString::fromUtf8(c->location).startsWith(QLatin1String("http://"))
                                     ? QString::fromUtf8(c->location)
                                     : custom(c->location + std::strlen("file:///opt/lumo/Custom/"));
        EXPECT_EQ(quilmet->location().toString(), expected);
    }
    EXPECT_EQ(m_window->modeIndex(), mode) << "the ribbon tab stays";
    EXPECT_EQ(browser("wbHelp")->location().toString(), custom("Help.mht")) << "the help page stays";
}

TEST_F(PagesWindow, ASenderWithoutAValidTagChangesNothing)
{
    PageBrowser* quilmet = browser("wbQuilmet");
    ASSERT_NE(quilmet, nullptr);
    // Sends the browser to Contact.mht first, so a bad sender that fell back to the start page
    // would be noticed.
    m_window->findChild<QToolButton*>(QStringLiteral("btn13"))->click();
    const QUrl before = quilmet->location();

    QObject noTag;
    QObject tooLarge;
    tooLarge.setProperty("Tag", 6);
    QObject negative;
    negative.setProperty("Tag", -1);
    QObject text;
    text.setProperty("Tag", QStringLiteral("x"));
    for (QObject* sender : {static_cast<QObject*>(nullptr), &noTag, &tooLarge, &negative, &text}) {
        // Calls the slot directly with each sender; none of them carries a tag from 0 to 5.
        m_window->btnIntroduction_QuilmetClick(sender);
        EXPECT_EQ(quilmet->location(), before);
    }
}

TEST_F(PagesWindow, TheBrowsersGoBeforeTheRestOfTheWindow)
{
    QStringList order;
    for (QObject* watched : std::initializer_list<QObject*>{browser("wbHelp"), browser("wbQuilmet"),
                                                            m_window->findChild<QWidget*>(QStringLiteral("mmoMain"))}) {
        ASSERT_NE(watched, nullptr);
        const QString name = watched->objectName();
        // The name is copied in beforehand, so the lambda never touches the object while it is
        // being destroyed.
        QObject::connect(watched, &QObject::destroyed, [&order, name] { order << name; });
    }
    m_window.reset();
    ASSERT_EQ(order.size(), 3);
    // All three must be destroyed, with mmoMain last, after both browsers.
    EXPECT_EQ(order.back(), QStringLiteral("mmoMain")) << order.join(QLatin1Char(',')).toStdString();
}
