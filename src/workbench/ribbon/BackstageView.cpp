/*
 * Builds the full-window backstage page. On the left is a fixed-width blue menu column with Back,
 * the three data commands and a single tab button; on the right, the help tab fills the rest. The
 * view itself only emits backRequested, from the Back button or from Escape. The data buttons, the
 * help tab and its host are handed out through getters, so the owner connects and fills them.
 */
#include "workbench/ribbon/BackstageView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BackstageView::BackstageView(QWidget* parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_backup(new QPushButton(QStringLiteral("备份数据"), this)),
      m_restore(new QPushButton(QStringLiteral("还原数据"), this)),
      m_documentsFolder(new QPushButton(QStringLiteral("文档文件夹…"), this)), m_helpTabButton(new QToolButton(this)),
      m_helpTab(new QWidget(this)), m_helpHost(new QWidget(m_helpTab))
{
    setObjectName(QStringLiteral("bgViewMain"));

    auto* menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("bgViewMainMenu"));
    // The fixed width keeps the menu column steady at any window width; the help tab takes the
    // remaining space through its stretch of 1 in the outer layout.
    menu->setFixedWidth(170);
    // The style sheet is scoped by object name, so the white-on-blue look and the hover colour
    // reach only the buttons inside this menu, never the help page.
    menu->setStyleSheet(QStringLiteral("#bgViewMainMenu { background: #2b579a; }"
                                       "#bgViewMainMenu QToolButton, #bgViewMainMenu QPushButton {"
                                       " color: white; background: transparent; border: none; text-align: left;"
                                       " padding: 8px 16px; }"
                                       "#bgViewMainMenu QToolButton:hover, #bgViewMainMenu QPushButton:hover,"
                                       " #bgViewMainMenu QToolButton:checked { background: #3c6aad; }"));

    m_back->setObjectName(QStringLiteral("btnBackstageBack"));
    m_back->setText(QStringLiteral("← ") + tr("Back"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_back, &QToolButton::clicked, this, &BackstageView::backRequested);

    m_backup->setObjectName(QStringLiteral("btnBackup"));
    m_restore->setObjectName(QStringLiteral("btnRestore"));
    // Each command's hint repeats its caption.
    m_backup->setToolTip(m_backup->text());
    m_restore->setToolTip(m_restore->text());
    m_documentsFolder->setObjectName(QStringLiteral("btnDocumentsFolder"));
    // Flat and without auto-default, these three push buttons draw as plain menu entries under the
    // style sheet.
    for (QPushButton* button : {m_backup, m_restore, m_documentsFolder}) {
        button->setAutoDefault(false);
        button->setFlat(true);
    }

    // The view's one tab; it is active whenever the view opens.
    m_helpTabButton->setObjectName(QStringLiteral("bgViewTabHelpButton"));
    m_helpTabButton->setText(QStringLiteral("使用说明"));
    m_helpTabButton->setCheckable(true);
    m_helpTabButton->setChecked(true);
    m_helpTabButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A checkable button unchecks itself on a second click. Checking it again on every click keeps
    // the only tab shown as selected.
    connect(m_helpTabButton, &QToolButton::clicked, m_helpTabButton, [this] { m_helpTabButton->setChecked(true); });

    auto* menuLayout = new QVBoxLayout(menu);
    menuLayout->setContentsMargins(0, 8, 0, 8);
    menuLayout->setSpacing(2);
    menuLayout->addWidget(m_back);
    menuLayout->addSpacing(12);
    menuLayout->addWidget(m_backup);
    menuLayout->addWidget(m_restore);
    menuLayout->addWidget(m_documentsFolder);
    menuLayout->addSpacing(12);
    menuLayout->addWidget(m_helpTabButton);
    // The stretch pushes every entry to the top of the column.
    menuLayout->addStretch(1);

    m_helpTab->setObjectName(QStringLiteral("bgViewTabHelp"));
    m_helpHost->setObjectName(QStringLiteral("wbHelpHost"));
    auto* helpLayout = new QVBoxLayout(m_helpTab);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->addWidget(m_helpHost);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(menu);
    layout->addWidget(m_helpTab, 1);
}

void BackstageView::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the view the same way the Back button does, including when the key comes up
    // from a focused child that ignores it. Every other key goes on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        emit backRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
