/*
 * Assembles a ribbon from three stacked rows: a quick-access row of small icon buttons, a row with
 * the application button beside a QTabBar, and a QStackedWidget of pages. The tab bar and the
 * stack are kept in step by index: addTab appends a page and a tab together, and the tab bar's
 * currentChanged switches the stack and is passed on as tabChanged. Groups and quick-access
 * buttons are inserted in front of a trailing stretch, so they stay packed to the left in the
 * order they are added.
 */
#include "workbench/ribbon/RibbonBar.h"

#include "workbench/ribbon/RibbonGroup.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

RibbonBar::RibbonBar(const QString& objectName, const QString& applicationButtonText, QWidget* parent)
    : QWidget(parent), m_quickAccess(new QHBoxLayout), m_applicationButton(new QToolButton(this)),
      m_tabBar(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    setObjectName(objectName);
    // A fixed vertical policy keeps the ribbon at its preferred height, so any extra window height
    // goes to the content below it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* quickAccessRow = new QWidget(this);
    quickAccessRow->setObjectName(QStringLiteral("barQuick"));
    quickAccessRow->setLayout(m_quickAccess);
    m_quickAccess->setContentsMargins(4, 1, 4, 1);
    m_quickAccess->setSpacing(1);
    // The stretch is added first and each button is inserted before it, so the buttons line up on
    // the left in the order they were added.
    m_quickAccess->addStretch(1);

    m_applicationButton->setObjectName(QStringLiteral("rbnApplicationButton"));
    m_applicationButton->setText(applicationButtonText);
    m_applicationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_applicationButton->setStyleSheet(QStringLiteral("QToolButton { background: #2b579a; color: white; border: none;"
                                                      " padding: 4px 12px; }"
                                                      "QToolButton:hover { background: #3c6aad; }"));
    connect(m_applicationButton, &QToolButton::clicked, this, &RibbonBar::applicationButtonClicked);

    // The child names are derived from the ribbon's own name, so rbnMain gives rbnMainTabs and
    // rbnMainPages.
    m_tabBar->setObjectName(objectName + QStringLiteral("Tabs"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // With NoFocus the tab bar never takes keyboard focus away from the content.
    m_tabBar->setFocusPolicy(Qt::NoFocus);

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(6);
    tabRow->addWidget(m_applicationButton);
    // Aligning the tabs to the bottom makes them sit directly on the page frame below.
    tabRow->addWidget(m_tabBar, 0, Qt::AlignBottom);
    tabRow->addStretch(1);

    m_pages->setObjectName(objectName + QStringLiteral("Pages"));
    // As tall as the tallest page wants: a 32-pixel picture, two caption lines, the group caption.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pages->setFrameShape(QFrame::StyledPanel);
    m_pages->setAutoFillBackground(true);
    m_pages->setBackgroundRole(QPalette::Base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(quickAccessRow);
    layout->addLayout(tabRow);
    layout->addWidget(m_pages);

    // The tab index and the page index always match, because addTab appends both in the same call.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        emit tabChanged(index);
    });
}

QWidget* RibbonBar::addTab(const QString& objectName, const QString& caption)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(objectName);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addStretch(1);
    // The page exists before the tab, so that the tab bar's first currentChanged finds it.
    m_pages->addWidget(page);
    m_tabBar->addTab(caption);
    return page;
}

RibbonGroup* RibbonBar::addGroup(QWidget* tab, const QString& objectName, const QString& caption)
{
    auto* group = new RibbonGroup(objectName, caption, tab);
    // tab must be a page made by addTab, whose layout is a QHBoxLayout ending in a stretch.
    // Inserting at count() - 1 keeps the groups to the left of that stretch: with two groups the
    // layout holds group, group, stretch, and a third group goes in at index 2.
    auto* layout = static_cast<QHBoxLayout*>(tab->layout());
    layout->insertWidget(layout->count() - 1, group);
    return group;
}

QToolButton* RibbonBar::addQuickAccessButton(const QString& objectName, const QString& caption, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_quickAccess->insertWidget(m_quickAccess->count() - 1, button);
    return button;
}

int RibbonBar::tabCount() const
{
    return m_tabBar->count();
}

QWidget* RibbonBar::tab(int index) const
{
    // The index is shared with the tab bar; for an index out of range, QStackedWidget returns
    // null.
    return m_pages->widget(index);
}

QString RibbonBar::tabCaption(int index) const
{
    return m_tabBar->tabText(index);
}

int RibbonBar::activeTabIndex() const
{
    // Returns -1 while no tab has been added.
    return m_tabBar->currentIndex();
}

QWidget* RibbonBar::activeTab() const
{
    return m_pages->currentWidget();
}

void RibbonBar::setActiveTabIndex(int index)
{
    // Changing the index fires currentChanged, which switches the page and emits tabChanged.
    // Setting the index that is already current emits nothing.
    m_tabBar->setCurrentIndex(index);
}
