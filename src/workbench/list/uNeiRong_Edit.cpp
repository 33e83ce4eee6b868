#include "workbench/list/uNeiRong_Edit.h"

#include "base/CommandGuard.h"
#include "store/EntryStore.h"
#include "store/TEditQuery.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/entry/EntryText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

TfrmNeiRong_Edit::TfrmNeiRong_Edit(EntryStore& entries, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      layoutGrpRoot(new QWidget(this)), txtEdtBiaoTi(new QLineEdit(layoutGrpRoot)),
      mmoNeiRong(new QPlainTextEdit(layoutGrpRoot)), btnOK(new QPushButton(QStringLiteral("确定"), layoutGrpRoot)),
      btnCancel(new QPushButton(QStringLiteral("取消"), layoutGrpRoot)), m_entries(entries)
{
    setObjectName(QStringLiteral("frmNeiRong_Edit"));
    setWindowTitle(QStringLiteral("编辑存档"));
    setModal(true);
    setFont(WorkbenchFonts::windowFont());

    layoutGrpRoot->setObjectName(QStringLiteral("layoutGrpRoot"));
    txtEdtBiaoTi->setObjectName(QStringLiteral("txtEdtBiaoTi"));
    mmoNeiRong->setObjectName(QStringLiteral("mmoNeiRong"));
    mmoNeiRong->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* button : {btnOK, btnCancel}) {
        // Neither is the default button: Enter belongs to the boxes.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFixedSize(75, 25);
    }

    auto* caption = new QLabel(QStringLiteral("标题"), layoutGrpRoot);
    caption->setBuddy(txtEdtBiaoTi);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(caption);
    titleRow->addWidget(txtEdtBiaoTi, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnOK);
    buttonRow->addSpacing(12);
    buttonRow->addWidget(btnCancel);
    buttonRow->addStretch(1);

    auto* group = new QVBoxLayout(layoutGrpRoot);
    group->setContentsMargins(10, 10, 10, 10);
    group->addLayout(titleRow);
    group->addWidget(mmoNeiRong, 1);
    group->addLayout(buttonRow);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(layoutGrpRoot);

    connect(btnOK, &QPushButton::clicked, this, &TfrmNeiRong_Edit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNeiRong_Edit::btnCancelClick);
    TEditQuery& record = m_entries.editRecord();
    connect(txtEdtBiaoTi, &QLineEdit::textChanged, this, [this, &record] { record.setBiaoTi(txtEdtBiaoTi->text()); });
    connect(mmoNeiRong, &QPlainTextEdit::textChanged, this,
            [this, &record] { record.setLumoNR(EntryText::fromBox(mmoNeiRong)); });
    connect(&record, &TEditQuery::fieldsChanged, this, &TfrmNeiRong_Edit::showFields);

    resize(731, 457);
    FormCreate();
}

void TfrmNeiRong_Edit::FormCreate()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmNeiRong_Edit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmNeiRong_Edit::FormShow()
{
    // A failed load is shown; the dialog still opens, with empty boxes. The boxes follow the record's own
    // signal (closing empties them, loading fills them): filling them here again would lay out a long
    // content a second time.
    RunGuarded([this] { GetData(); });
    txtEdtBiaoTi->setFocus();
}

void TfrmNeiRong_Edit::GetData()
{
    m_entries.openForEdit(id);
}

void TfrmNeiRong_Edit::btnOKClick()
{
    // A failed write is shown and the dialog stays open with the change still pending.
    RunGuarded([this] {
        m_entries.postEdit();
        accept();
    });
}

void TfrmNeiRong_Edit::btnCancelClick()
{
    RunGuarded([this] { m_entries.closeEdit(); });
    reject();
}

void TfrmNeiRong_Edit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // As 取消, not as the close box: a pending change is dropped.
        event->accept();
        btnCancelClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmNeiRong_Edit::showFields()
{
    const TEditQuery& record = m_entries.editRecord();
    // Filling the boxes is no edit: a text that reads back differently (a lone line feed becomes the box's
    // line break) must not count as a change.
    const QSignalBlocker titleQuiet(txtEdtBiaoTi);
    const QSignalBlocker contentQuiet(mmoNeiRong);
    txtEdtBiaoTi->setText(record.biaoTi());
    EntryText::toBox(mmoNeiRong, record.lumoNR());
}
