#include "MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

#include "export/Worksheets.h"
#include "workbench/PrintPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QString manyWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << (i % 2 ? u"春天"_s : u"长大"_s);
    return words.join(u',');
}
} // namespace

TEST(PrintPreviewTest, ShowsThePagesOfTheSheetChosen)
{
    // 81 rows fill the first page; the document's closing paragraph then starts a second one.
    PrintPreviewDialog dialog({manyWords(81)}, etCiYu);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* sheets = dialog.sheetBox();
    ASSERT_EQ(sheets->count(), 5);
    EXPECT_EQ(sheets->itemText(0), u"根据拼音写汉字"_s);
    EXPECT_EQ(sheets->itemText(2), u"词语复习资料"_s);
    EXPECT_EQ(sheets->itemText(3), u"看拼音写词语"_s);
    EXPECT_EQ(sheets->itemText(4), u"生字描红"_s);
    EXPECT_EQ(dialog.kind(), 0);
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.preview()->pageCount(), 2);

    sheets->setCurrentIndex(2);
    EXPECT_EQ(dialog.kind(), 2);
    EXPECT_EQ(dialog.preview()->pageCount(), 2);

    // 81 words of two characters: five to a line of boxes, 17 lines, nine on the page with the title.
    sheets->setCurrentIndex(3);
    EXPECT_EQ(dialog.kind(), 3);
    EXPECT_EQ(dialog.preview()->pageCount(), 2);
    // Four distinct characters, a line each.
    sheets->setCurrentIndex(4);
    EXPECT_EQ(dialog.preview()->pageCount(), 1);

    PrintPreviewDialog polyphonic({u"计划,划船\r\n长大,长短,成长"_s}, etDuoYinZ);
    polyphonic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&polyphonic));
    ASSERT_EQ(polyphonic.sheetBox()->count(), 2);
    EXPECT_EQ(polyphonic.sheetBox()->itemText(0), u"多音字测试卷"_s);
    EXPECT_EQ(polyphonic.sheetBox()->itemText(1), u"多音字资料"_s);
    EXPECT_EQ(polyphonic.preview()->pageCount(), 1);
}

TEST(PrintPreviewTest, SavesTheSheetShownAsAPdf)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"练习卷.pdf"_s);
    dialogs.fileNames = {path, QString()};
    PrintPreviewDialog dialog({manyWords(3), {}, dir.path()}, etCiYu);
    dialog.setKind(1);
    dialog.savePdf();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    // Proposed in the documents folder under the sheet's title.
    EXPECT_EQ(dialogs.fileDialogs.front(), u"save|pdf|PDF 文件 (*.pdf)|"_s + dir.filePath(u"根据词语写拼音.pdf"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    file.close();

    // Cancelled: nothing written, nothing said.
    QFile::remove(path);
    dialog.savePdf();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, PrintPreviewButtonOpensThePreviewOfTheModesSheets)
{
    ScriptedDialogs dialogs;
    switchTo(1);
    box()->setPlainText(u"计划,划船\n长大,长短,成长"_s);
    int pages = -1;
    int sheets = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview) {
            pages = preview->preview()->pageCount();
            sheets = preview->sheetBox()->count();
            preview->accept();
        }
    });
    child<QToolButton>("btnPrintPreview_DuoYinZ")->click();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(sheets, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, PrintPreviewOfAnEmptyBoxSaysThereIsNothing)
{
    ScriptedDialogs dialogs;
    box()->clear();
    child<QToolButton>("btnPrintPreview_CiYu")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, NothingToExportText());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
