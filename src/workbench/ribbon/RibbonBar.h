#pragma once

#include <QWidget>

class QHBoxLayout;
class QIcon;
class QStackedWidget;
class QTabBar;
class QToolButton;
class RibbonGroup;

// A small ribbon: a quick-access row, the application button beside the tab bar, and one page of
// groups per tab. The index of the active tab is the window's mode.
class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    RibbonBar(const QString& objectName, const QString& applicationButtonText, QWidget* parent = nullptr);

    // The page that holds the tab's groups, named after the tab.
    QWidget* addTab(const QString& objectName, const QString& caption);
    RibbonGroup* addGroup(QWidget* tab, const QString& objectName, const QString& caption);
    QToolButton* addQuickAccessButton(const QString& objectName, const QString& caption, const QIcon& icon);

    int tabCount() const;
    QWidget* tab(int index) const;
    QString tabCaption(int index) const;
    int activeTabIndex() const;
    QWidget* activeTab() const;
    void setActiveTabIndex(int index);

    QToolButton* applicationButton() const { return m_applicationButton; }
    QTabBar* tabBar() const { return m_tabBar; }

signals:
    // The user (or the program) made another tab the active one.
    void tabChanged(int index);
    void applicationButtonClicked();

private:
    QHBoxLayout* const m_quickAccess;
    QToolButton* const m_applicationButton;
    QTabBar* const m_tabBar;
    QStackedWidget* const m_pages;
};
