/*
 * Drives the pinyin review dialog end to end through the main window. Each test types items into
 * the entry box, clicks the mode's ribbon button, and inspects or edits the modal dialog from a
 * WhenModal callback before it closes. The fixture points HOME at a temporary directory and puts
 * the documents folder inside it, so exported worksheets land where the tests can open them. Edits
 * go through the table view's own editor, so the model's validation and tone conversion run as
 * they do for a user. shownRows flattens the visible rows into strings, while storedRows reads the
 * correction store directly to show what reached the database. Questions, warnings and errors are
 * recorded by the fixture's dialog stub m_dialogs, and the answers queued on it decide each
 * question.
 */
#include "MainWindowFixture.h"

#include "DocxReader.h"
#include "store/PinyinCorrectionStore.h"
#include "support/EntryDatabase.h"
#include "support/ScopedEnvironment.h"
#include "workbench/review/PinyinCorrectionListModel.h"
#include "workbench/review/PinyinReview.h"
#include "workbench/review/PinyinReviewModel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

namespace {

// The review opened from the ribbon of the main window, on the text typed into the entry box.
class PinyinReviewTest : public MainWindowTest
{
protected:
    // The base setup runs first so that m_window and m_dm exist before the environment and
    // documents folder are set on them.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // If the temporary directory could not be created, every path built from it below would be
        // meaningless, so the test stops here.
        ASSERT_TRUE(m_temp.isValid());
        m_env.set("HOME", QFile::encodeName(m_temp.path())).set("LUMO_NO_OPEN", "1");
        m_window->setDocumentsFolder(m_temp.filePath(QStringLiteral("练习卷")));
    }

    // Types the text, clicks the mode's 校对拼音 button and runs `act` on the dialog, which it must close.
    void review(int mode, const QString& text, const std::function<void(PinyinReviewDialog*)>& act)
    {
        // The WhenModal callback is registered before the click because the click does not return
        // until the modal dialog has closed; `ran` then proves the dialog actually appeared.
        switchTo(mode);
        box()->setPlainText(text);
        bool ran = false;
        WhenModal<PinyinReviewDialog>([&](PinyinReviewDialog* dialog) {
            ran = true;
            act(dialog);
            // Closing as the close box does; a dialog that stays open (a failed save) is ended.
            if (dialog->isVisible())
                dialog->reject();
            // Checked a second time because reject can leave the dialog open, for example after an
            // unsaved-changes question whose save fails; done is the last resort that lets the
            // modal loop, and so the click below, return.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        // Mode 0 uses btnReviewPinyin_CiYu and every other mode uses btnReviewPinyin_DuoYinZ,
        // looked up on that mode's ribbon tab.
        const char* button = mode == 0 ? "btnReviewPinyin_CiYu" : "btnReviewPinyin_DuoYinZ";
        auto* tool = ribbon()->tab(mode)->findChild<QToolButton*>(QString::fromUtf8(button));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->text(), QStringLiteral("校对拼音"));
        QTest::mouseClick(tool, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    // Joins the cells of each row the view does not hide with '|', in column order up to
    // ColumnCount. For example, the first 长大 gives "1|长大|zhǎng dà|多音". Hidden rows are skipped so
    // the polyphonic filter can be checked through the view itself.
    static QStringList shownRows(PinyinReviewDialog* dialog)
    {
        auto* view = dialog->findChild<QTableView*>(QStringLiteral("rows"));
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->isRowHidden(row))
                continue;
            QStringList cells;
            for (int column = 0; column < PinyinReviewModel::ColumnCount; ++column)
                cells << view->model()->index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Edits the pinyin cell of a row as the teacher does: starts the editor, types, presses Enter.
    static void typeReading(PinyinReviewDialog* dialog, int row, const QString& typed)
    {
        auto* view = dialog->findChild<QTableView*>(QStringLiteral("rows"));
        const QModelIndex cell = view->model()->index(row, PinyinReviewModel::ColReading);
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The view parents its delegate editors under the viewport. A null result means edit()
        // opened no editor, as happens on a cell that is not editable.
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // Selecting everything first makes the typed text replace the current reading instead of
        // being inserted into it.
        editor->selectAll();
        TypeText(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the edit from the event loop
    }

    static void click(PinyinReviewDialog* dialog, const char* name)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }

    // Uses a fresh PinyinCorrectionStore on the main connection, so the result shows what was
    // committed, not what the dialog displays. Each correction becomes "word|reading|date".
    QStringList storedRows()
    {
        QStringList rows;
        for (const StoredCorrection& c : PinyinCorrectionStore(m_dm->conMain).all())
            rows << c.ciYu + u'|' + c.pinYin + u'|' + c.riQi;
        return rows;
    }

    // Uses the same format as the date stored with a saved correction, so a save made during the
    // test compares equal on any day.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    QTemporaryDir m_temp;
    ScopedEnvironment m_env;
};

TEST_F(PinyinReviewTest, ListsEveryRowTheSheetsPrintAsTheyPrintIt)
{
    // Repeats and text that is not Chinese are rows, as on the sheet; an empty item is no row there or here.
    review(0, QStringLiteral("长大,长大,ABC,,银行"), [](PinyinReviewDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("校对拼音"));
        // Numbering counts every printed item, so the repeat of 长大 is row 2 and the empty item
        // leaves no gap: 银行 is row 4. ABC has no polyphonic mark.
        EXPECT_EQ(shownRows(dialog), (QStringList{QStringLiteral("1|长大|zhǎng dà|多音"), QStringLiteral("2|长大|zhǎng dà|多音"),
                                                  QStringLiteral("3|ABC|A B C|"), QStringLiteral("4|银行|yín háng|多音")}));
    });
    // Every example word of every polyphonic line; a line of one word is no row.
    review(1, QStringLiteral("计划,划船\n长大,长短\n孤单"), [](PinyinReviewDialog* dialog) {
        // 孤单 stands alone on its line and gives no row, so numbering ends at 4.
        EXPECT_EQ(shownRows(dialog), (QStringList{QStringLiteral("1|计划|jì huà|多音"), QStringLiteral("2|划船|huá chuán|多音"),
                                                  QStringLiteral("3|长大|zhǎng dà|多音"),
                                                  QStringLiteral("4|长短|cháng duǎn|多音")}));
    });
    // Neither text raised a warning or error box.
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(PinyinReviewTest, TheFilterShowsOnlyRowsWithAPolyphonicCharacter)
{
    review(0, QStringLiteral("长大,春天,ABC,银行"), [](PinyinReviewDialog* dialog) {
        auto* only = dialog->findChild<QCheckBox*>(QStringLiteral("polyphonicOnly"));
        only->click();
        ASSERT_TRUE(only->isChecked());
        // With the box checked, 春天 (row 2) and ABC (row 3) are hidden, and the shown rows keep
        // their original numbers 1 and 4.
        EXPECT_EQ(shownRows(dialog),
                  (QStringList{QStringLiteral("1|长大|zhǎng dà|多音"), QStringLiteral("4|银行|yín háng|多音")}));
        only->click();
        EXPECT_EQ(shownRows(dialog).size(), 4);
    });
}

TEST_F(PinyinReviewTest, TypedDigitsBecomeToneMarksInEveryRowOfTheWord)
{
    // Each case exercises one input form: upper case without spaces, v for ü, ü typed directly,
    // and 0, 5 or no digit for the neutral tone, which gets no mark.
    const struct
    {
        const char* typed;
        const char* word;
        const char* shown;
    } cases[] = {
        {"chang2 da4", "长大", "cháng dà"},
        {"CHANG2DA4", "长大", "cháng dà"},
        {"lv4 xing2", "旅行", "lǜ xíng"},
        {"nü3 er0", "女儿", "nǚ er"},
        {"zhang3 da0", "长大", "zhǎng da"},
        {"zhang3 da5", "长大", "zhǎng da"},
        {"zhang3 da", "长大", "zhǎng da"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString word = QString::fromUtf8(c.word);
        const QString shown = QString::fromUtf8(c.shown);
        // The same word twice, and inside a longer item.
        review(0, word + u',' + word + QStringLiteral(",我") + word, [&](PinyinReviewDialog* dialog) {
            // Only row 0 is edited. The expectations show the new reading spread to every row
            // holding the word, including the longer item 我长大, whose reading becomes wǒ followed
            // by the new reading.
            typeReading(dialog, 0, QString::fromUtf8(c.typed));
            const QStringList rows = shownRows(dialog);
            ASSERT_EQ(rows.size(), 3);
            EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1|%1|%2|").arg(word, shown))) << rows[0].toStdString();
            EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2|%1|%2|").arg(word, shown))) << rows[1].toStdString();
            EXPECT_TRUE(rows[2].startsWith(QStringLiteral("3|我%1|wǒ %2|").arg(word, shown))) << rows[2].toStdString();
            EXPECT_TRUE(dialog->rows()->hasChanges());
            // Nothing is stored before 保存; closing asks, and No drops the change.
            m_dialogs.answers = {false};
        });
        EXPECT_EQ(m_dialogs.questions, QStringList{QStringLiteral("提示|修改过的拼音还没有保存，现在保存吗？")});
        // Cleared so that the next case's single question is checked on its own.
        m_dialogs.questions.clear();
        EXPECT_TRUE(storedRows().isEmpty());
    }
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(PinyinReviewTest, AnInvalidReadingIsRefusedWithItsReasonAndTheCellKeepsItsReading)
{
    const struct
    {
        const char* typed;
        const char* said;
    } cases[] = {
        {"chang9 da4", "“chang9”不是有效的拼音"},
        {"changda", "“changda”不是有效的拼音"},
        {"chang2", "“长大”有 2 个汉字，拼音“cháng”却有 1 个音节"},
        {"chang2 da4 le", "“长大”有 2 个汉字，拼音“cháng dà le”却有 3 个音节"},
    };
    // The cases cover a tone digit out of range, syllables run together, and too few or too many
    // syllables for the two characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case so that the warning count below is exactly one for each refused
        // reading.
        m_dialogs.messages.clear();
        review(0, QStringLiteral("长大"), [&](PinyinReviewDialog* dialog) {
            typeReading(dialog, 0, QString::fromUtf8(c.typed));
            // The cell still shows the dictionary reading, and the model reports nothing to save.
            EXPECT_EQ(shownRows(dialog), QStringList{QStringLiteral("1|长大|zhǎng dà|多音")});
            EXPECT_FALSE(dialog->rows()->hasChanges());
            EXPECT_TRUE(
                dialog->findChild<QLabel*>(QStringLiteral("message"))->text().startsWith(QString::fromUtf8(c.said)));
        });
        // The reason appears both in the dialog's message label and in one warning box. startsWith
        // allows further text after the reason.
        ASSERT_EQ(m_dialogs.warnings().size(), 1);
        EXPECT_TRUE(m_dialogs.warnings().at(0).startsWith(QString::fromUtf8(c.said))) << m_dialogs.warnings().at(0).toStdString();
    }
    EXPECT_TRUE(storedRows().isEmpty());
}

TEST_F(PinyinReviewTest, TextWithoutChineseHasNoReadingToEdit)
{
    review(0, QStringLiteral("ABC,长大"), [](PinyinReviewDialog* dialog) {
        QAbstractItemModel* rows = dialog->rows();
        // ABC contains no Chinese character, so its reading cell is not editable, while 长大 in row
        // 1 is.
        EXPECT_FALSE(rows->flags(rows->index(0, PinyinReviewModel::ColReading)).testFlag(Qt::ItemIsEditable));
        EXPECT_TRUE(rows->flags(rows->index(1, PinyinReviewModel::ColReading)).testFlag(Qt::ItemIsEditable));
    });
}

TEST_F(PinyinReviewTest, SavedReadingsAreRememberedAndTheNextWorksheetPrintsThem)
{
    review(0, QStringLiteral("长大,他长大了"), [&](PinyinReviewDialog* dialog) {
        typeReading(dialog, 0, QStringLiteral("chang2 da4"));
        // Saving clears the change flag, and the stored list on the second page updates without
        // reopening the dialog.
        click(dialog, "save");
        EXPECT_FALSE(dialog->rows()->hasChanges());
        // The second page lists it at once.
        auto* list = dialog->findChild<QTableView*>(QStringLiteral("storedReadings"));
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, PinyinCorrectionListModel::ColPinYin).data().toString(), QStringLiteral("cháng dà"));
        click(dialog, "close");
    });
    // Closing right after a save asks no unsaved-changes question.
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    EXPECT_EQ(storedRows(), QStringList{QStringLiteral("长大|cháng dà|") + today()});

    // The export after the dialog has closed prints the stored reading both for 长大 alone (cell
    // 2,3) and inside 他长大了 (cell 3,3).
    action("actCiYu_Export_ZiLiao")->trigger();
    ASSERT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages.at(0).text.toStdString();
    const QStringList sheets = QDir(m_temp.filePath(QStringLiteral("练习卷"))).entryList({QStringLiteral("*.docx")});
    ASSERT_EQ(sheets.size(), 1);
    const DocxTable table =
        DocxReader::bodyOf(m_temp.filePath(QStringLiteral("练习卷/") + sheets.at(0))).tables().at(0);
    EXPECT_EQ(table.cell(2, 3).text, QStringLiteral("cháng dà"));
    EXPECT_EQ(table.cell(3, 3).text, QStringLiteral("tā cháng dà le"));
}

TEST_F(PinyinReviewTest, RememberedReadingsThatCannotBeReadAreToldAndTheSheetIsStillMade)
{
    // A table of that name the program cannot read its readings from.
    QSqlQuery query(m_dm->conMain.handle());
    // Replacing the table with one lacking the expected columns makes the stored readings
    // unreadable while the database itself still opens.
    ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE IF EXISTS PinYin")));
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE PinYin (Other TEXT)")));
    box()->setPlainText(QStringLiteral("长大"));

    // The export warns once and still writes a single sheet, which falls back to the dictionary
    // reading zhǎng dà.
    action("actCiYu_Export_ZiLiao")->trigger();
    ASSERT_EQ(m_dialogs.warnings().size(), 1);
    EXPECT_TRUE(m_dialogs.warnings().at(0).startsWith(QStringLiteral("无法读取已记住的拼音，这份练习卷将使用词典的读音。")));
    const QStringList sheets = QDir(m_temp.filePath(QStringLiteral("练习卷"))).entryList({QStringLiteral("*.docx")});
    ASSERT_EQ(sheets.size(), 1);
    const DocxTable table =
        DocxReader::bodyOf(m_temp.filePath(QStringLiteral("练习卷/") + sheets.at(0))).tables().at(0);
    EXPECT_EQ(table.cell(2, 3).text, QStringLiteral("zhǎng dà"));
}

TEST_F(PinyinReviewTest, AFailedSaveIsShownAndKeepsTheChange)
{
    review(0, QStringLiteral("长大"), [&](PinyinReviewDialog* dialog) {
        typeReading(dialog, 0, QStringLiteral("chang2 da4"));
        // Closing the connection and deleting the file makes the save fail; the edit must stay
        // pending.
        m_dm->conMain.close();
        ASSERT_TRUE(QFile::remove(m_dbPath));
        click(dialog, "save");
        EXPECT_TRUE(dialog->rows()->hasChanges());
        // Answering No at the close question lets the dialog close without a second save attempt.
        m_dialogs.answers = {false};
    });
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).contains(QStringLiteral("数据库文件不存在")));
    // The failed save did not recreate the database file.
    EXPECT_FALSE(QFile::exists(m_dbPath));
}

TEST_F(PinyinReviewTest, TheSecondPageFindsAndRemovesRememberedReadings)
{
    // Both corrections are stored before the dialog opens, so the first page already shows them in
    // place of the dictionary readings.
    ASSERT_TRUE(InsertPinYin(m_dbPath, QStringLiteral("长大"), QStringLiteral("cháng dà"), QStringLiteral("2026-01-05")));
    ASSERT_TRUE(InsertPinYin(m_dbPath, QStringLiteral("中药"), QStringLiteral("zhòng yào"), QStringLiteral("2026-02-01")));
    review(0, QStringLiteral("长大,中药"), [&](PinyinReviewDialog* dialog) {
        EXPECT_EQ(shownRows(dialog),
                  (QStringList{QStringLiteral("1|长大|cháng dà|多音"), QStringLiteral("2|中药|zhòng yào|多音")}));
        dialog->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(1);
        auto* list = dialog->findChild<QTableView*>(QStringLiteral("storedReadings"));
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("search"));
        search->setFocus();
        // The search filters the stored list by reading, and zhòng matches only 中药.
        TypeText(search, QStringLiteral("zhòng"));
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, PinyinCorrectionListModel::ColCiYu).data().toString(), QStringLiteral("中药"));
        EXPECT_EQ(list->model()->index(0, PinyinCorrectionListModel::ColRiQi).data().toString(), QStringLiteral("2026-02-01"));

        // No keeps it; Yes forgets it, and the first page reads the word from the dictionary again.
        m_dialogs.answers = {false, true};
        // The first click is answered No and keeps the row; the second is answered Yes and removes
        // it. That is why the same question is recorded twice below.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QRect cell = list->visualRect(list->model()->index(0, PinyinCorrectionListModel::ColRemove));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QCoreApplication::processEvents();
        }
        // With 中药 gone the search matches nothing; clearing it brings back 长大.
        EXPECT_EQ(list->model()->rowCount(), 0);
        search->clear();
        EXPECT_EQ(list->model()->rowCount(), 1);
        // 中药 returns to the dictionary reading zhōng yào at once, while 长大 keeps its stored
        // reading.
        EXPECT_EQ(shownRows(dialog),
                  (QStringList{QStringLiteral("1|长大|cháng dà|多音"), QStringLiteral("2|中药|zhōng yào|多音")}));
    });
    EXPECT_EQ(m_dialogs.questions, (QStringList{QStringLiteral("提示|不再记住“中药”的拼音“zhòng yào”吗？"),
                                                QStringLiteral("提示|不再记住“中药”的拼音“zhòng yào”吗？")}));
    EXPECT_EQ(storedRows(), QStringList{QStringLiteral("长大|cháng dà|2026-01-05")});
}

} // namespace
