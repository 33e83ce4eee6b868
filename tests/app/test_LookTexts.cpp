#include "app/UDevExpressToChinese.h"

#include "workbench/list/EntryGridView.h"
#include "workbench/list/HeaderFilter.h"
#include "workbench/ribbon/BackstageView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class LookTexts : public ::testing::Test
{
protected:
    void SetUp() override { InstallChineseTexts(); }
};

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

TEST_F(LookTexts, StandardDialogButtonsReadInChinese)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("否")));

    QMessageBox message(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(message.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(message.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

TEST_F(LookTexts, TheInputDialogShowsChineseButtons)
{
    QInputDialog dialog;
    dialog.setLabelText(QStringLiteral("请输入:"));
    dialog.show();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    dialog.close();
}

TEST_F(LookTexts, TheContextMenuOfATextBoxIsChinese)
{
    QLineEdit edit(QStringLiteral("计划,划船"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = actionTexts(*menu);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        bool hasChinese = false;
        for (const QChar c : text)
            hasChinese = hasChinese || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
        EXPECT_TRUE(hasChinese);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("剪切(&T)\tCtrl+X"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(LookTexts, OurOwnWidgetsShowTheirBuiltInTextsInChinese)
{
    const EntryGridView grid;
    EXPECT_EQ(grid.emptyText(), QStringLiteral("<没有任何记录>"));
    const BackstageView backstage;
    const auto* back = backstage.findChild<QToolButton*>(QStringLiteral("btnBackstageBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("← 返回"));
    const HeaderFilterPopup filter;
    EXPECT_EQ(filter.containsBox()->placeholderText(), QStringLiteral("包含"));
    EXPECT_EQ(filter.allBox()->text(), QStringLiteral("(全部显示)"));
    EXPECT_EQ(filter.clearButton()->text(), QStringLiteral("清除过滤"));
}

TEST_F(LookTexts, ATextOfOursThatTheTableLacksStaysAsWritten)
{
    EXPECT_EQ(cxGetResourceString(QStringLiteral("No such text")), QStringLiteral("No such text"));
    EXPECT_EQ(QCoreApplication::translate("EntryGridView", "No such text"), QStringLiteral("No such text"));
}

TEST_F(LookTexts, ASecondReplacementOfTheSameTextHolds)
{
    cxSetResourceString(QStringLiteral("Lumo test text"), QStringLiteral("第一"));
    cxSetResourceString(QStringLiteral("Lumo test text"), QStringLiteral("第二"));
    EXPECT_EQ(cxGetResourceString(QStringLiteral("Lumo test text")), QStringLiteral("第二"));
    EXPECT_EQ(QCoreApplication::translate("AnyContext", "Lumo test text"), QStringLiteral("第二"));
}

TEST_F(LookTexts, QtsOwnTranslationsComeBeforeOurTable)
{
    // "Back" is in both, worded differently: Qt's widgets read as Qt's own catalogue has it,
    // and only a context that Qt does not know falls to our table.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), QStringLiteral("后退"));
    EXPECT_EQ(QCoreApplication::translate("BackstageView", "Back"), QStringLiteral("返回"));
}

TEST_F(LookTexts, DateWordsFollowTheChineseLocale)
{
    EXPECT_EQ(QLocale().dayName(7), QStringLiteral("星期日"));
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("一月"));
}
