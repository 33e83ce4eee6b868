// The help page and the companion pages of the main window.

#include "workbench/uLumo_Main.h"

#include "store/udmMain.h"
#include "workbench/pages/CompanionPages.h"
#include "workbench/ribbon/BackstageView.h"
#include "workbench/ribbon/RibbonGroup.h"

#include <QAction>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

PageBrowser* fillWithBrowser(QWidget* host, const QString& objectName)
{
    auto* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* browser = new PageBrowser(objectName, host);
    layout->addWidget(browser);
    return browser;
}

} // namespace

void TfrmLumo_Main::LoadPages()
{
    wbQuilmet = fillWithBrowser(wbQuilmetHost, QStringLiteral("wbQuilmet"));
    wbQuilmet->Navigate(CompanionLocationForTag(0, AppFolder()));

    wbHelp = fillWithBrowser(bgViewMain->helpHost(), QStringLiteral("wbHelp"));
    wbHelp->Navigate(CompanionLocation(QString::fromLatin1(HelpPageName), AppFolder()));

    // The six buttons share one handler; the button itself is the sender, its Tag the index.
    for (QToolButton* button : barHome->findChildren<QToolButton*>()) {
        if (!SenderTag(button))
            continue;
        if (QAction* action = button->defaultAction())
            connect(action, &QAction::triggered, this, [this, button] { btnIntroduction_QuilmetClick(button); });
        else
            connect(button, &QToolButton::clicked, this, [this, button] { btnIntroduction_QuilmetClick(button); });
    }
}

void TfrmLumo_Main::btnIntroduction_QuilmetClick(QObject* sender)
{
    const std::optional<int> tag = SenderTag(sender);
    if (!tag || !wbQuilmet)
        return;
    const QUrl location = CompanionLocationForTag(*tag, AppFolder());
    if (location.isEmpty())
        return;
    wbQuilmet->Navigate(location);
}
