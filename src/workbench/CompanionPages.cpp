#include "workbench/CompanionPages.h"

#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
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
