#include "workbench/pages/CompanionPages.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

std::optional<bool>& engineSwitch()
{
    static std::optional<bool> enabled;
    return enabled;
}

} // namespace

QUrl CompanionLocation(const QString& entry, const QString& appFolder)
{
    if (entry.startsWith(QLatin1String("http://")))
        return QUrl(entry);
    QString folder = appFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder + QStringLiteral("Custom/") + entry);
}

const char PageArchiveBase[] = LUMO_PAGE_ARCHIVE_BASE;

std::optional<QUrl> ArchiveLinkTarget(const QUrl& link, const QUrl& shownPage)
{
    if (!shownPage.isLocalFile())
        return std::nullopt;
    const QUrl base(QString::fromLatin1(PageArchiveBase));
    if (link.scheme() != base.scheme() || link.authority() != base.authority() || !link.path().startsWith(base.path()))
        return std::nullopt;
    // Nothing of the archive lies above its folder.
    const QString relative = link.path().mid(base.path().size());
    if (relative.isEmpty() || relative.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return std::nullopt;
    QUrl target = QUrl::fromLocalFile(QFileInfo(shownPage.toLocalFile()).absolutePath() + QLatin1Char('/') + relative);
    if (link.hasFragment())
        target.setFragment(link.fragment(QUrl::FullyEncoded));
    return target;
}

QUrl CompanionLocationForTag(int tag, const QString& appFolder)
{
    if (tag < 0 || tag >= int(CompanionLinks.size()))
        return {};
    return CompanionLocation(QString::fromUtf8(CompanionLinks[std::size_t(tag)]), appFolder);
}

std::optional<int> SenderTag(const QObject* sender)
{
    if (!sender)
        return std::nullopt;
    const QVariant tag = sender->property("Tag");
    if (!tag.isValid())
        return std::nullopt;
    bool ok = false;
    const int value = tag.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString UnreachablePageHtml(const QUrl& address)
{
    const QString shown = address.toDisplayString().toHtmlEscaped();
    const QString href = QString::fromUtf8(address.toEncoded()).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<title>无法打开网页</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 3em; line-height: 1.6\">"
                          "<h2>无法打开网页</h2>"
                          "<p>现在连接不上 %1。请检查电脑是否已经连上网络，然后再试一次。</p>"
                          "<p><a id=\"retry\" href=\"%2\">重试</a></p>"
                          "</body></html>")
        .arg(shown, href);
}

namespace {

// The browser resolves a link inside a page archive against the archive's own address, so left alone even a
// link to a heading of the same page would go out to the network and fail; it goes to the archive's file.
class ArchivePage : public QWebEnginePage
{
public:
    explicit ArchivePage(QObject* parent) : QWebEnginePage(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame) {
            if (const std::optional<QUrl> target = ArchiveLinkTarget(url, this->url())) {
                // Once the browser is done refusing this request.
                QMetaObject::invokeMethod(
                    this, [this, file = *target] { follow(file); }, Qt::QueuedConnection);
                return false;
            }
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    void follow(const QUrl& file)
    {
        if (file != url()) {
            load(file);
            return;
        }
        // The browser does not move for the address it shows already; a link to the part shown last brings that
        // part into view again, as it does on any other page. Page scripts are off in an archive; this runs apart.
        const QString part = QString::fromUtf8(
            QJsonDocument(QJsonArray{file.fragment(QUrl::FullyDecoded)}).toJson(QJsonDocument::Compact));
        runJavaScript(QStringLiteral("(() => { const part = %1[0];"
                                     " const e = document.getElementById(part) || document.getElementsByName(part)[0];"
                                     " if (e) e.scrollIntoView(); })()")
                          .arg(part),
                      QWebEngineScript::ApplicationWorld);
    }
};

// Failures where the address gave no page at all; a page the server sent (even "not found") is shown as it is.
bool unreachable(const QWebEngineLoadingInfo& loading)
{
    if (loading.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return false;
    const QString scheme = loading.url().scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    switch (loading.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return true;
    default:
        return false;
    }
}
} // namespace

PageBrowser::PageBrowser(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (engineEnabled()) {
        m_view = new QWebEngineView(this);
        m_view->setObjectName(objectName + QStringLiteral("View"));
        m_view->setPage(new ArchivePage(m_view));
        layout->addWidget(m_view);
        connect(m_view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            if (!unreachable(loading))
                return;
            // After the browser is done with the failed load, or its own error page would come over ours.
            const QUrl address = loading.url();
            QMetaObject::invokeMethod(
                this,
                [this, address] {
                    if (m_view)
                        m_view->setHtml(UnreachablePageHtml(address));
                },
                Qt::QueuedConnection);
        });
    }
}

PageBrowser::~PageBrowser()
{
    // The page and its renderer go before the rest of the window.
    delete m_view;
}

void PageBrowser::Navigate(const QUrl& location)
{
    m_location = location;
    if (m_view)
        m_view->load(location);
}

bool PageBrowser::engineEnabled()
{
    if (!engineSwitch())
        engineSwitch() = qEnvironmentVariableIntValue("LUMO_NO_WEBENGINE") == 0;
    return *engineSwitch();
}

void PageBrowser::setEngineEnabled(bool enabled)
{
    engineSwitch() = enabled;
}
