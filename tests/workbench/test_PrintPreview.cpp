#include "MainWindowFixture.h"
#include "SheetInputs.h"
#include "support/ScriptedDialogs.h"

#include "worksheets/Worksheets.h"
#include "document/pages/PageLayout.h"
#include "workbench/HandOutBar.h"
#include "workbench/PrintPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;


TEST(PrintPreviewTest, ShowsThePagesOfTheSheetChosen)
{
    // 81 rows fill the first page; the document's closing paragraph then starts a second one.
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(81)}, etCiYu);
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
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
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

TEST_F(MainWindowTest, PrintPreviewOfABoxWithoutWordsSaysThereIsNothing)
{
    for (const QString& text : {QString(), u" \t,\n，\u3000"_s}) {
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " on \"" << text.toStdString() << '"');
            ScriptedDialogs dialogs;
            switchTo(mode);
            box()->setPlainText(text);
            // A preview that opens all the same is closed, not waited for.
            bool previewed = false;
            QTimer closer;
            closer.setSingleShot(true);
            QObject::connect(&closer, &QTimer::timeout, [&previewed] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    previewed = true;
                    modal->close();
                }
            });
            closer.start(0);
            child<QToolButton>(mode == 0 ? "btnPrintPreview_CiYu" : "btnPrintPreview_DuoYinZ")->click();
            EXPECT_FALSE(previewed);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages.front().text, u"没有要输出的内容！"_s);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
}

namespace {
// Every text drawn, page after page.
QStringList shownTexts(const PrintPreviewDialog& dialog)
{
    QStringList out;
    if (const PageLayout* layout = dialog.pageLayout()) {
        for (const PageLayout::Page& page : layout->pages()) {
            for (const PageLayout::Text& text : page.texts)
                out << text.text;
        }
    }
    return out;
}

// The texts of the pages the exporter draws of a sheet with these choices.
QStringList sheetTexts(const QString& text, int kind, const HandOutOptions& options)
{
    const PinyinCorrections none;
    CorrectedPinyinSource pinyin(defaultPinyinSource(), none);
    TExport_Word exporter(text, etCiYu, &pinyin);
    exporter.setDocumentFormat(DocumentFormat::InMemory);
    exporter.setHandOut(options);
    RunWorksheet(exporter, kind);
    QStringList out;
    const PageLayout layout(exporter.document());
    for (const PageLayout::Page& page : layout.pages()) {
        for (const PageLayout::Text& shown : page.texts)
            out << shown.text;
    }
    return out;
}
} // namespace

TEST(PrintPreviewTest, HandOutChoicesChangeTheSheetShown)
{
    const QString words = u"春天,长大,读书,音乐,银行,重要,太阳,月亮,星星,天空"_s;
    PrintPreviewDialog dialog({words, {}, {}, u"第三课 春天"_s}, etCiYu);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    HandOutBar* bar = dialog.handOutBar();
    // Nothing chosen when the dialog opens: the sheet as the export command writes it.
    EXPECT_EQ(bar->options(), HandOutOptions{});
    EXPECT_EQ(shownTexts(dialog), sheetTexts(words, 0, {}));
    EXPECT_EQ(dialog.pageCount(), 1);

    // The answers: the review sheet on a page of its own.
    ASSERT_TRUE(bar->answersBox()->isEnabled());
    bar->answersBox()->click();
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.preview()->pageCount(), 2);
    EXPECT_EQ(dialog.pageLayout()->pages().at(1).texts.front().text, u"词语复习资料"_s);
    // A review sheet has none to add: greyed out, and the sheet stays one page.
    dialog.setKind(2);
    EXPECT_FALSE(bar->answersBox()->isEnabled());
    EXPECT_EQ(dialog.pageCount(), 1);
    dialog.setKind(3);
    EXPECT_TRUE(bar->answersBox()->isEnabled());
    EXPECT_EQ(dialog.pageCount(), 2);
    bar->answersBox()->click();
    dialog.setKind(0);

    bar->nameLineBox()->click();
    EXPECT_EQ(shownTexts(dialog).count(u"姓名＿＿＿ 班级＿＿＿ 日期＿＿＿"_s), 1);
    // The subtitle is the entry's title.
    EXPECT_EQ(bar->subtitleBox()->text(), u"副标题：第三课 春天"_s);
    bar->subtitleBox()->click();
    EXPECT_EQ(shownTexts(dialog).mid(0, 3),
              (QStringList{u"根据拼音写汉字"_s, u"第三课 春天"_s, u"姓名＿＿＿ 班级＿＿＿ 日期＿＿＿"_s}));

    // The order: a number drawn when first asked for, shown, changed by the button or by typing.
    EXPECT_FALSE(bar->seedBox()->isEnabled());
    bar->shuffleBox()->click();
    ASSERT_TRUE(bar->seedBox()->isEnabled());
    const int drawn = bar->seedBox()->value();
    EXPECT_GE(drawn, 1);
    EXPECT_TRUE(shownTexts(dialog).contains(u"顺序编号 %1"_s.arg(drawn)));
    bar->newOrderButton()->click();
    EXPECT_NE(bar->seedBox()->value(), drawn);
    EXPECT_TRUE(shownTexts(dialog).contains(u"顺序编号 %1"_s.arg(bar->seedBox()->value())));
    bar->seedBox()->setValue(4711);
    HandOutOptions expected;
    expected.nameLine = true;
    expected.subtitle = u"第三课 春天"_s;
    expected.shuffleSeed = 4711;
    EXPECT_EQ(bar->options(), expected);
    EXPECT_EQ(shownTexts(dialog), sheetTexts(words, 0, expected));
    EXPECT_NE(shownTexts(dialog), sheetTexts(words, 0, HandOutOptions{true, u"第三课 春天"_s, 4712, false}));

    // Off again, the number kept: ticking again brings the same order back.
    bar->shuffleBox()->click();
    EXPECT_FALSE(shownTexts(dialog).contains(u"顺序编号 4711"_s));
    bar->shuffleBox()->click();
    EXPECT_EQ(bar->seedBox()->value(), 4711);

    // Without a saved entry there is no title to show.
    PrintPreviewDialog unsaved({words}, etCiYu);
    EXPECT_FALSE(unsaved.handOutBar()->subtitleBox()->isEnabled());
    unsaved.handOutBar()->subtitleBox()->setChecked(true);
    EXPECT_TRUE(unsaved.handOutBar()->options().subtitle.isEmpty());
}

TEST_F(MainWindowTest, PreviewOffersTheTitleOfTheEntryTheTextCameFrom)
{
    ScriptedDialogs dialogs;
    // What the preview offers as the subtitle: its box's text, or "" when it is greyed out.
    const auto offered = [&] {
        QString text;
        QTimer::singleShot(0, [&] {
            if (auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget())) {
                QCheckBox* box = preview->handOutBar()->subtitleBox();
                text = box->isEnabled() ? box->text() : QString();
                preview->accept();
            }
        });
        child<QToolButton>("btnPrintPreview_CiYu")->click();
        return text;
    };

    clickOpen(rowOf(u"W1"_s), 0);
    ASSERT_EQ(box()->toPlainText(), u"春天,花朵"_s);
    EXPECT_EQ(offered(), u"副标题：春天"_s);
    // Edited after opening, it is still that entry's list.
    typeInBox(u",夏天"_s);
    EXPECT_EQ(offered(), u"副标题：春天"_s);
    // Emptied, then typed anew: no entry's.
    dialogs.answers = {true};
    action("actClearData")->trigger();
    typeInBox(u"读书"_s);
    EXPECT_EQ(offered(), QString());
    // Saved under a title: that title.
    dialogs.inputs.push_back(u"我的词语"_s);
    action("actSaveData")->trigger();
    EXPECT_EQ(offered(), u"副标题：我的词语"_s);
    EXPECT_TRUE(dialogs.messages.empty());
}
