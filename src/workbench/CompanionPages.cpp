#include "workbench/CompanionPages.h"

#include <QVBoxLayout>
#include <QVariant>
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

PageBrowser::PageBrowser(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (engineEnabled()) {
        m_view = new QWebEngineView(this);
        m_view->setObjectName(objectName + QStringLiteral("View"));
        layout->addWidget(m_view);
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
