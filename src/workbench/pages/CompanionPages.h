#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <optional>

class QObject;
class QWebEngineView;

// The six companion pages, indexed by the Tag of the button that shows them: a file in Custom/,
// or a web address. The addresses are placeholders under example.com.
inline constexpr std::array<const char*, 6> CompanionLinks = {
    "Introduction_Quilmet.mht",                  // 0 "Quilmet 软件介绍", also the start page
    "Quilmet_GL.mht",                            // 1 "Quilmet 学习方法"
    "http://www.example.com/quilmet/video.html", // 2 "Quilmet操作 教学视频"
    "Quilmet_ShiZhan.mht",                       // 3 "Quilmet软件 实战交流"
    "http://www.example.com/",                   // 4 "官方网站"
    "Contact.mht",                               // 5 "联系方式"
};

// The page of the backstage tab "使用说明".
inline constexpr char HelpPageName[] = "Help.mht";

// The address at which a page archive of Custom/ places its own parts: the page X.mht itself at
// PageArchiveBase + "X.mht", its pictures beside it. The browser resolves the page's relative links against
// it, so a link inside a page (such as "#backup") comes out as an address under it, which names no place
// on any network (.invalid never resolves).
extern const char PageArchiveBase[];
// Where such a link leads: the same path in the folder of the archive shown now (shownPage, a local file),
// with the link's fragment; nothing for any other link, or when the page shown is not a local file.
std::optional<QUrl> ArchiveLinkTarget(const QUrl& link, const QUrl& shownPage);

// Where an entry of CompanionLinks leads: an entry that begins with "http://" (case-sensitive) as
// it stands, any other entry as the file appFolder + "Custom/" + entry.
QUrl CompanionLocation(const QString& entry, const QString& appFolder);
// The page of the button with this Tag; empty for a Tag outside the table.
QUrl CompanionLocationForTag(int tag, const QString& appFolder);
// The Tag a sender carries in its "Tag" property; none when it has no such property or the
// property is not a whole number.
std::optional<int> SenderTag(const QObject* sender);

// The short page shown in place of a web address that cannot be reached; its link "重试" loads the address again.
QString UnreachablePageHtml(const QUrl& address);

// An embedded browser for the help and companion pages: shows local .mht files and web pages
// inside the window. Loading goes on inside the browser; nothing here waits for it. A link inside a page
// archive goes to the archive's file (ArchiveLinkTarget), not to the network. A web address that
// cannot be reached (no connection, no such host, no answer) shows UnreachablePageHtml instead of the
// browser's own error page; a missing local page is left to the browser.
class PageBrowser : public QWidget
{
    Q_OBJECT
public:
    PageBrowser(const QString& objectName, QWidget* parent);
    ~PageBrowser() override;

    void Navigate(const QUrl& location);
    // The last location the program sent the browser to.
    QUrl location() const { return m_location; }
    // The web view; null while the web engine is switched off.
    QWebEngineView* view() const { return m_view; }

    // On by default; LUMO_NO_WEBENGINE=1 in the environment switches it off, so that tests of
    // other windows need not start a web engine. Off, a browser records its location only.
    static bool engineEnabled();
    static void setEngineEnabled(bool enabled);

private:
    QWebEngineView* m_view = nullptr; // a child, freed first by the destructor
    QUrl m_location;
};
