#include "workbench/entry/EntryDraft.h"

#include "MainWindowFixture.h"
#include "app/ProgramBody.h"
#include "support/UnprivilegedUser.h"
#include "workbench/entry/EntryText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

class EntryDraftTest : public MainWindowTest
{
protected:
    QString draftPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("Lumo草稿.txt")); }

    QByteArray draftBytes() const
    {
        QFile file(draftPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The teacher closes the window; the program then lets it go.
    void closeWindow()
    {
        EXPECT_TRUE(m_window->close());
        m_window.reset();
    }
};

TEST_F(EntryDraftTest, WhatWasTypedComesBackAtTheNextStartInEitherMode)
{
    switchTo(1);
    typeInBox(QStringLiteral("计划,划船"));
    QTest::keyClick(box(), Qt::Key_Return);
    typeInBox(QStringLiteral("长：长大，"));
    // A key event carries one UTF-16 unit; a character outside the basic plane comes as an input method's text.
    box()->insertPlainText(QStringLiteral("𠮷"));
    closeWindow();
    EXPECT_EQ(draftBytes(), QStringLiteral("计划,划船\r\n长：长大，𠮷").toUtf8());

    openWindow();
    // Nothing is asked; the window starts in the 词语 mode as always, and the one box holds the text in both.
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    EXPECT_EQ(ribbon()->activeTabIndex(), 0);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("计划,划船\r\n长：长大，𠮷"));
    switchTo(1);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("计划,划船\r\n长：长大，𠮷"));
    // The typing aids see the restored text at once.
    EXPECT_TRUE(child<QWidget>("pnlSlipCharacterColon")->isVisible());
}

TEST_F(EntryDraftTest, WrittenAMomentAfterTheTypingStopsAndWhenTheWindowGoes)
{
    typeInBox(QStringLiteral("春天"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(draftPath()), EntryDraft::DelayMs + 10000);
    EXPECT_EQ(draftBytes(), QStringLiteral("春天").toUtf8());
    // Only the teacher may read it.
    EXPECT_EQ(QFile::permissions(draftPath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A window that goes without being closed (the end of the run) still keeps the latest text.
    typeInBox(QStringLiteral("，花朵"));
    m_window.reset();
    EXPECT_EQ(draftBytes(), QStringLiteral("春天，花朵").toUtf8());
}

TEST_F(EntryDraftTest, AnEmptiedBoxRemovesTheDraft)
{
    typeInBox(QStringLiteral("春天"));
    closeWindow();
    ASSERT_TRUE(QFile::exists(draftPath()));

    openWindow();
    m_dialogs.answers = {true};
    action("actClearData")->trigger();
    ASSERT_TRUE(m_window->entryText().isEmpty());
    closeWindow();
    EXPECT_FALSE(QFile::exists(draftPath()));

    openWindow();
    EXPECT_TRUE(m_window->entryText().isEmpty());
}

TEST_F(EntryDraftTest, ADraftThatCannotBeWrittenIsToldOnceAndHoldsNothingUp)
{
    const QFile::Permissions before = QFile::permissions(m_dir.path());
    // A folder that the program may read but not write (root runs as an ordinary user meanwhile).
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    std::optional<UnprivilegedUser> asUser(std::in_place);

    typeInBox(QStringLiteral("春天,花朵"));
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(m_window->isVisible());
    ASSERT_EQ(m_dialogs.warnings().size(), 1);
    const QString warning = m_dialogs.warnings().front();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("录入框的内容无法保存为草稿“%1”：").arg(draftPath())))
        << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(QStringLiteral("录入框里的内容都还在，但下次启动时不会自动恢复，需要留下的内容请先保存。")));
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天,花朵"));

    // Later failures say nothing more.
    m_window->show();
    typeInBox(QStringLiteral(",美丽"));
    m_window.reset();
    EXPECT_EQ(m_dialogs.warnings().size(), 1);

    asUser.reset();
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), before));
    EXPECT_FALSE(QFile::exists(draftPath()));
    // Not even a temporary piece of it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("草稿")), QStringList());
    // The entries are as they were, and the database still takes a new one.
    EXPECT_EQ(entryCount(), 3);
    openWindow();
    EntryText::toBox(box(), QStringLiteral("夏天"));
    m_dialogs.inputs = {QStringLiteral("又一个")};
    action("actSaveData")->trigger();
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    EXPECT_EQ(entryCount(), 4);
}

// The whole program: a run that ends without the window being closed (an end request quits the message loop, as
// at a logout) still keeps the text, and the next run shows it.
TEST(EntryDraftRunTest, ARunEndedByAnEndRequestKeepsTheTextForTheNextRun)
{
    QTemporaryDir app;
    QTemporaryDir meet;
    ASSERT_TRUE(app.isValid() && meet.isValid());
    ASSERT_TRUE(CreateEntryDatabase(app.filePath(QStringLiteral("Pavex_Lumo.db"))));
    ScriptedDialogs dialogs;
    StartupOptions options;
    options.appFolder = app.path() + QLatin1Char('/');
    options.showSplash = false;
    options.instanceFolder = meet.path();
    options.dialogs = &dialogs;

    options.mainWindowCreated = [](TfrmLumo_Main& window) {
        QTimer::singleShot(0, &window, [&window] {
            auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoMain"));
            box->setFocus();
            TypeText(box, QStringLiteral("春天、花朵"));
            QCoreApplication::quit();
        });
    };
    EXPECT_EQ(RunLumo(options), 0);

    QString shown;
    options.mainWindowCreated = [&shown](TfrmLumo_Main& window) {
        QTimer::singleShot(0, &window, [&shown, &window] {
            shown = window.entryText();
            window.close();
        });
    };
    EXPECT_EQ(RunLumo(options), 0);
    EXPECT_EQ(shown, QStringLiteral("春天、花朵"));
    // Nothing about the draft (the missing theme of this bare folder is told as an error).
    EXPECT_TRUE(dialogs.warnings().isEmpty()) << dialogs.warnings().join(u'\n').toStdString();
}

} // namespace
