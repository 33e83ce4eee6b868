#include "MainWindowFixture.h"
#include "SheetInputs.h"
#include "support/ScriptedDialogs.h"

#include "document/pages/PageLayout.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/preview/HandOutBar.h"
#include "workbench/preview/PrintPreview.h"
#include "worksheets/Worksheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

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

namespace {
// The text of a file, empty when there is none.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
}

// The path a save dialog proposed ("save|suffix|filter|proposed", the filter "name|patterns").
QString proposedPath(const QString& shown)
{
    return shown.section(u'|', -1);
}

// Closes any modal dialog that is not answered through the dialog seam (the system's print dialog) and
// counts it, so that a test that does not expect one fails instead of waiting for a hand.
class UnexpectedModals
{
public:
    UnexpectedModals()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_seen;
                modal->reject();
            }
        });
        m_timer.start();
    }
    int seen() const { return m_seen; }

private:
    QTimer m_timer;
    int m_seen = 0;
};
} // namespace

TEST(PrintPreviewTest, SavesTheSheetShownAsAPdfUnderANewNameInTheDocumentsFolder)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"练习卷.pdf"_s);
    QStringList saved;
    PrintPreviewSource source(SheetInputs::twoCharacterWords(3), {}, dir.path());
    source.pdfSaved = [&](const QString& where) { saved << where; };
    PrintPreviewDialog dialog(std::move(source), etCiYu);
    dialog.setKind(1);
    dialogs.fileNames = {path, QString()};
    dialog.savePdf();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    // Proposed in the documents folder under the sheet's title and the time, as the .docx files are named.
    EXPECT_TRUE(dialogs.fileDialogs.front().startsWith(u"save|pdf|PDF 文件|*.pdf|"_s))
        << dialogs.fileDialogs.front().toStdString();
    const QString proposed = proposedPath(dialogs.fileDialogs.front());
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(QRegularExpression(u"^根据词语写拼音 \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.pdf$"_s)
                    .match(QFileInfo(proposed).fileName())
                    .hasMatch())
        << proposed.toStdString();
    EXPECT_TRUE(contentOf(path).startsWith("%PDF-"));
    EXPECT_EQ(saved, QStringList{path});
    EXPECT_TRUE(dialogs.questions.isEmpty());

    // Cancelled: nothing written, nothing said.
    QFile::remove(path);
    dialog.savePdf();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(saved.size(), 1);
}

// The name proposed is never one a file already has: the sheet's own title alone, and every name of this
// second and the next ones, are taken, so the proposal can only be a further name of one of them or a later time.
TEST(PrintPreviewTest, PdfProposalIsNeverAnExistingFile)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
    const QString title = u"根据拼音写汉字"_s;
    writeFile(dir.filePath(title + u".pdf"_s), "old");
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 3; ++second) {
        const QString stem = title + now.addSecs(second).toString(u" yyyy-MM-dd HH.mm.ss"_s);
        writeFile(dir.filePath(stem + u".pdf"_s), "old");
        writeFile(dir.filePath(stem + u" (2).pdf"_s), "old");
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    dialog.savePdf(); // cancelled
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    const QString proposed = proposedPath(dialogs.fileDialogs.front());
    EXPECT_FALSE(QFileInfo::exists(proposed)) << proposed.toStdString();
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(title + u' ')) << proposed.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST(PrintPreviewTest, AChosenFileThatExistsIsReplacedOnlyWhenTheTeacherSaysSo)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"二年级 第三课.pdf"_s);
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
    const struct
    {
        const char* name;
        bool answer;
        bool expectedReplaced;
    } cases[] = {{"no", false, false}, {"yes", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, "old");
        dialogs.questions.clear();
        dialogs.answers = {c.answer};
        dialogs.fileNames = {path};
        dialog.savePdf();
        EXPECT_EQ(dialogs.questions, QStringList{u"提示|文件“%1”已经存在。\n要用这张练习卷替换它吗？"_s.arg(path)});
        EXPECT_EQ(contentOf(path).startsWith("%PDF-"), c.expectedReplaced);
        EXPECT_EQ(contentOf(path) == "old", !c.expectedReplaced);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"二年级 第三课.pdf"_s});
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// The real file dialog: PDF files only, the proposed name typed in, in the documents folder.
TEST(PrintPreviewTest, PdfDialogOffersPdfFilesAndTheProposedName)
{
    QTemporaryDir dir;
    WidgetDialogs widgets;
    SetUserDialogs(&widgets);
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
    QStringList filters;
    QString name;
    QString folder;
    WhenModal<QFileDialog>([&](QFileDialog* box) {
        filters = box->nameFilters();
        folder = box->directory().absolutePath();
        if (const auto* edit = box->findChild<QLineEdit*>(u"fileNameEdit"_s))
            name = edit->text();
        box->reject();
    });
    dialog.savePdf();
    SetUserDialogs(nullptr);
    EXPECT_EQ(filters, QStringList{u"PDF 文件 (*.pdf)"_s});
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_TRUE(name.startsWith(u"根据拼音写汉字 "_s) && name.endsWith(u".pdf"_s)) << name.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Without any printer there is nothing for the print dialog to print on: the preview says so and offers the PDF.
TEST(PrintPreviewTest, PrintWithoutAPrinterOffersAPdf)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"练习卷.pdf"_s);
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString expected = u"提示|这台电脑上没有可用的打印机，无法打印。\n要把这张练习卷保存为 PDF 文件吗？"_s;
    const struct
    {
        const char* name;
        bool answer;
        bool expectedSaved;
    } cases[] = {{"declined", false, false}, {"accepted", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnexpectedModals modals;
        dialogs.questions.clear();
        dialogs.fileDialogs.clear();
        dialogs.answers = {c.answer};
        dialogs.fileNames = {path};
        dialog.findChild<QPushButton*>(u"btnPrint"_s)->click();
        EXPECT_EQ(modals.seen(), 0);
        EXPECT_EQ(dialogs.questions, QStringList{expected});
        EXPECT_EQ(dialogs.fileDialogs.size(), c.expectedSaved ? 1 : 0);
        EXPECT_EQ(contentOf(path).startsWith("%PDF-"), c.expectedSaved);
        EXPECT_TRUE(dialogs.messages.empty());
        // Nothing else written in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  c.expectedSaved ? QStringList{u"练习卷.pdf"_s} : QStringList());
    }
}

// Return where the teacher types (the sheet choice, the order number) or on a button that has the focus never
// prints, saves or closes: no push button is a default one.
TEST(PrintPreviewTest, ReturnDoesNotPrint)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    PrintPreviewDialog dialog({SheetInputs::twoCharacterWords(3), {}, dir.path()}, etCiYu);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.handOutBar()->shuffleBox()->click();
    UnexpectedModals modals;
    const QList<QWidget*> targets{dialog.sheetBox(), dialog.handOutBar()->seedBox(),
                                  dialog.findChild<QPushButton*>(u"btnPrint"_s),
                                  dialog.findChild<QPushButton*>(u"btnSavePdf"_s)};
    for (QWidget* target : targets) {
        ASSERT_NE(target, nullptr);
        SCOPED_TRACE(target->objectName().toStdString());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    EXPECT_EQ(modals.seen(), 0);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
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

// A PDF saved from the preview is announced where an export's document is: the status bar, with its folder's link.
TEST_F(MainWindowTest, SavedPdfIsShownInTheStatusBarWithALinkToItsFolder)
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"练习卷"_s);
    m_window->setDocumentsFolder(folder);
    box()->setPlainText(u"春天,花朵"_s);
    QString proposed;
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget())) {
            dialogs.fileNames = {QString()};
            preview->savePdf();
            proposed = proposedPath(dialogs.fileDialogs.value(0));
            dialogs.fileNames = {proposed};
            preview->savePdf();
            preview->accept();
        }
    });
    child<QToolButton>("btnPrintPreview_CiYu")->click();
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), folder);
    EXPECT_TRUE(contentOf(proposed).startsWith("%PDF-"));
    EXPECT_EQ(child<QLabel>("lblDocumentSaved")->text(),
              u"已保存到 %1　<a href=\"%2\">打开文件夹</a>"_s.arg(
                  proposed, QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, PrintPreviewOfAnEmptyBoxSaysThereIsNothing)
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
