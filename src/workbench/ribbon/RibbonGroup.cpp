/*
 * Lays out one ribbon group as a column, with a row of buttons over a centred caption, closed on
 * the right by a sunken vertical line. addLargeButton appends a tool button that shows its text
 * under its icon and is bound to a QAction. It places a separator line in front of every button
 * except the first.
 */
#include "workbench/ribbon/RibbonGroup.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RibbonGroup::RibbonGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QFrame(parent), m_buttons(new QHBoxLayout), m_caption(new QLabel(caption, this))
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);

    m_buttons->setContentsMargins(4, 2, 4, 0);
    m_buttons->setSpacing(2);
    m_caption->setObjectName(objectName + QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    // The PlaceholderText role gives the caption the palette's muted text colour.
    m_caption->setForegroundRole(QPalette::PlaceholderText);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(0);
    // The button row takes the column's spare height, so the caption stays at the bottom.
    column->addLayout(m_buttons, 1);
    column->addWidget(m_caption);

    // The thin line that closes the group on its right, as ribbon groups have.
    auto* edge = new QFrame(this);
    edge->setFrameShape(QFrame::VLine);
    edge->setFrameShadow(QFrame::Sunken);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(column);
    outer->addWidget(edge);
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

QToolButton* RibbonGroup::addLargeButton(const QString& objectName, QAction* action, int width)
{
    // count() is the number of items already in the row, so the first button gets no separator.
    // Three buttons give button, line, button, line, button.
    if (m_buttons->count() > 0) {
        auto* separator = new QFrame(this);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setForegroundRole(QPalette::Midlight);
        m_buttons->addWidget(separator);
    }
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    // setDefaultAction takes the text, icon, tooltip and enabled state from the action and
    // triggers it on click, so one action can back buttons in several groups.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    // Expanding vertically makes the buttons fill the row's height. A positive width fixes the
    // width, which keeps buttons with captions of different lengths the same size.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (width > 0)
        button->setFixedWidth(width);
    m_buttons->addWidget(button);
    return button;
}
