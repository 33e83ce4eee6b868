#pragma once

#include <QFrame>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

// One group of a ribbon tab: large buttons side by side, each in its own separator section, and
// the group's caption underneath.
class RibbonGroup : public QFrame
{
    Q_OBJECT
public:
    RibbonGroup(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    // A large button that shows and runs the action; width 0 lets the button size itself.
    QToolButton* addLargeButton(const QString& objectName, QAction* action, int width = 0);

private:
    QHBoxLayout* const m_buttons;
    QLabel* const m_caption;
};
