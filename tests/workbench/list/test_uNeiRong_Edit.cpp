/*
 * Tests the TfrmNeiRong_Edit dialog against a seeded database: each test builds the dialog over
 * m_dm->entries, sets its id, shows it, then drives it with simulated keys and clicks. Results are
 * checked three ways: the dialog's visibility and result, the state of m_dm->qryOther, and the
 * stored row read back through a direct query. The id must be set before open(), because the entry
 * is loaded when the dialog is shown. OK leaves qryOther in Browse and Cancel or Esc leave it
 * Inactive, while the close box leaves it in Edit with the row unchanged.
 */
#include "workbench/list/uNeiRong_Edit.h"

#include "WorkbenchFixture.h"
#include "workbench/entry/EntryText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Seeds rows E1 and E2 and opens the dialog on E1; row() reads the table directly, so checks don't
// depend on the dialog's own query.
class EditDialogTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Arguments follow the column order row() reads back: ID, RiQi, BiaoTi, FenLei, LumoNR.
        // E1's text holds a CR LF, so line ends can be checked across the round trip.
        insert("E1", "2024-03-01", "春天", 0, QStringLiteral("春天,花朵\r\n夏天"));
        insert("E2", "2024-04-01", "划", 1, QStringLiteral("计划,划船"));
        m_dialog = std::make_unique<TfrmNeiRong_Edit>(m_dm->entries);
        m_dialog->id = QStringLiteral("E1");
    }
    void TearDown() override { m_dialog.reset(); }

    void open()
    {
        m_dialog->show();
        // ASSERT_TRUE inside a void helper only returns from open(), so a test that calls it
        // carries on after a failed exposure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    // findChild returns nullptr when no child has that object name; the tests dereference the
    // result directly, so a renamed widget crashes the test rather than failing it.
    QLineEdit* title() { return m_dialog->findChild<QLineEdit*>(QStringLiteral("txtEdtBiaoTi")); }
    QPlainTextEdit* content() { return m_dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmoNeiRong")); }
    QPushButton* ok() { return m_dialog->findChild<QPushButton*>(QStringLiteral("btnOK")); }
    QPushButton* cancel() { return m_dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")); }
    // "title", "content" or the dialog itself.
    QWidget* focusOn(const std::string& where)
    {
        // Any word other than "title" or "content" leaves the focus on the dialog itself, as
        // "dialog" does in the tests.
        QWidget* target = m_dialog.get();
        if (where == "title")
            target = title();
        else if (where == "content")
            target = content();
        target->setFocus();
        return target;
    }

    // Returns an empty list when no row has that ID; values come back as strings, so FenLei 0
    // reads as "0".
    QStringList row(const char* id)
    {
        QSqlQuery q = OpenQuery(m_dm->conMain, QStringLiteral("select ID,RiQi,BiaoTi,FenLei,LumoNR from lumo where ID=?"),
                                {QString::fromUtf8(id)});
        if (!q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                q.value(4).toString()};
    }

    std::unique_ptr<TfrmNeiRong_Edit> m_dialog;
};

TEST_F(EditDialogTest, WindowAsDesigned)
{
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("编辑存档"));
    EXPECT_EQ(m_dialog->size(), QSize(731, 457));
    EXPECT_TRUE(m_dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(m_dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(m_dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(ok()->text(), QStringLiteral("确定"));
    EXPECT_EQ(cancel()->text(), QStringLiteral("取消"));
    for (QPushButton* button : {ok(), cancel()}) {
        EXPECT_EQ(button->size(), QSize(75, 25));
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_EQ(content()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NE(m_dialog->findChild<QWidget*>(QStringLiteral("layoutGrpRoot")), nullptr);
}

TEST_F(EditDialogTest, ShowsTheEntryWhenShown)
{
    open();
    EXPECT_EQ(title()->text(), QStringLiteral("春天"));
    EXPECT_EQ(EntryText::fromBox(content()), QStringLiteral("春天,花朵\r\n夏天"));
    // Loading the entry on show leaves qryOther open in Browse, not Edit.
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Browse);
}

TEST_F(EditDialogTest, EnterDoesNotClose)
{
    open();
    const struct
    {
        const char* where;
        Qt::Key key;
    } presses[] = {
        {"title", Qt::Key_Return},
        {"title", Qt::Key_Enter},
        {"dialog", Qt::Key_Return},
    };
    for (const auto& press : presses) {
        // The trace shows the key's numeric value, so the Return and Enter cases can be told
        // apart.
        SCOPED_TRACE(std::string(press.where) + " " + std::to_string(press.key));
        QTest::keyClick(focusOn(press.where), press.key);
        EXPECT_TRUE(m_dialog->isVisible());
    }
    // Enter in the content box starts a new line.
    content()->moveCursor(QTextCursor::End);
    QTest::keyClick(content(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    // The typed Return comes back as CR LF through EntryText::fromBox, matching the stored line
    // ends.
    EXPECT_EQ(EntryText::fromBox(content()), QStringLiteral("春天,花朵\r\n夏天\r\n"));
}

TEST_F(EditDialogTest, EscClosesAsCancelWithNothingSaved)
{
    for (const char* where : {"title", "content", "dialog"}) {
        SCOPED_TRACE(where);
        // A fresh dialog for each focus place, because Esc closed the previous one; reassigning
        // destroys the old dialog.
        m_dialog = std::make_unique<TfrmNeiRong_Edit>(m_dm->entries);
        m_dialog->id = QStringLiteral("E1");
        open();
        TypeText(title(), QStringLiteral("改"));
        content()->moveCursor(QTextCursor::End);
        TypeText(content(), QStringLiteral("秋"));
        // Typing has to put qryOther into Edit first, or the Inactive check below would prove
        // nothing.
        ASSERT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);

        QTest::keyClick(focusOn(where), Qt::Key_Escape);

        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
        // As Cancel, not as the close box: the change is dropped, not left pending.
        EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Inactive);
        EXPECT_EQ(row("E1"), (QStringList{QStringLiteral("E1"), QStringLiteral("2024-03-01"), QStringLiteral("春天"),
                                          QStringLiteral("0"), QStringLiteral("春天,花朵\r\n夏天")}));
    }
}

TEST_F(EditDialogTest, OkStoresContentExactlyAsTyped)
{
    open();
    content()->clear();
    content()->setFocus();
    QTest::keyClick(content(), Qt::Key_Return);
    // Trace: Return, "  秋天 ", Return, Return gives "\r\n  秋天 \r\n\r\n", so leading spaces,
    // trailing spaces and blank lines are all kept.
    TypeText(content(), QStringLiteral("  秋天 "));
    QTest::keyClick(content(), Qt::Key_Return);
    QTest::keyClick(content(), Qt::Key_Return);
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(row("E1"), (QStringList{QStringLiteral("E1"), QStringLiteral("2024-03-01"), QStringLiteral("春天"),
                                      QStringLiteral("0"), QStringLiteral("\r\n  秋天 \r\n\r\n")}));
    // After OK the query stays open on the saved row.
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Browse);
    // A clean save shows no message of any kind.
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(EditDialogTest, EmptyTitleIsStored)
{
    open();
    title()->setFocus();
    title()->selectAll();
    QTest::keyClick(title(), Qt::Key_Delete);
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(row("E1").value(2), QString());
    EXPECT_EQ(row("E1").value(4), QStringLiteral("春天,花朵\r\n夏天"));
    // E2 keeps its title, so only the dialog's own row is written.
    EXPECT_EQ(row("E2").value(2), QStringLiteral("划"));
}

TEST_F(EditDialogTest, CancelDropsTheChangeAndClosesTheQuery)
{
    open();
    TypeText(title(), QStringLiteral("改"));
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Inactive);
    EXPECT_EQ(row("E1").value(2), QStringLiteral("春天"));
}

TEST_F(EditDialogTest, CloseBoxGivesCancelAndLeavesTheChangePending)
{
    open();
    content()->setFocus();
    TypeText(content(), QStringLiteral("改"));
    m_dialog->close();
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);
    EXPECT_EQ(row("E1").value(4), QStringLiteral("春天,花朵\r\n夏天"));
}

// After a close with an edit pending, a new dialog on E2 must reload from the table and come back
// in Browse.
TEST_F(EditDialogTest, ReopeningShowsTheStoredRowNotAPendingChange)
{
    open();
    TypeText(title(), QStringLiteral("改"));
    m_dialog->close();
    m_dialog.reset();
    m_dialog = std::make_unique<TfrmNeiRong_Edit>(m_dm->entries);
    m_dialog->id = QStringLiteral("E2");
    open();
    EXPECT_EQ(title()->text(), QStringLiteral("划"));
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Browse);
}

TEST_F(EditDialogTest, FailedLoadIsShownAndTheDialogOpensEmpty)
{
    // Renaming the table makes the load query fail; the error is reported once and the dialog
    // still opens, with empty boxes.
    ExecuteSQL(m_dm->conMain, QStringLiteral("alter table lumo rename to lumo_gone"));
    open();
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(title()->text().isEmpty());
    EXPECT_TRUE(content()->toPlainText().isEmpty());
}

TEST_F(EditDialogTest, FailedWriteIsShownAndTheDialogStaysOpenWithTheChange)
{
    open();
    // end(false) moves the cursor to the end without selecting, so the typed text is appended:
    // "春天" becomes "春天改".
    title()->end(false);
    TypeText(title(), QStringLiteral("改"));
    // With the row deleted, the write on OK fails; the typed change and the Edit state must
    // survive that.
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID='E1'"));
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);
    EXPECT_EQ(title()->text(), QStringLiteral("春天改"));
    // After a failed write, Cancel still closes the dialog.
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
}

} // namespace
