/*
 * Tests the widget-based dialogs: two static helpers, one turning a "|"-separated filter into Qt's
 * "name (patterns)" form and one adding a default suffix, are checked on plain strings, and every
 * other test opens a real dialog through a WidgetDialogs method. Each of those registers a
 * WhenModal handler for the dialog's type before the call, because the call blocks until the
 * dialog closes. The handler inspects the dialog and answers it, and the test then checks what the
 * method returned. Cases run in loops, with SCOPED_TRACE naming the one that fails.
 */
#include "workbench/WidgetDialogs.h"

#include "WorkbenchFixture.h"
#include "base/UserDialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// Each description and pattern pair becomes "description (patterns)", a semicolon between patterns
// becomes a space, pairs are joined by ";;", and an empty filter stays empty.
TEST(WidgetDialogsTest, FilterInQtsSyntax)
{
    const struct
    {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"备份文件|*.zip", "备份文件 (*.zip)"},
        {"图片|*.png;*.jpg", "图片 (*.png *.jpg)"},
        {"备份文件|*.zip|所有文件|*.*", "备份文件 (*.zip);;所有文件 (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(WidgetDialogs::qtFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected));
    }
}

// The suffix is added only when the last path component has none: ".tar" is kept rather than
// replaced, the dot in "a.b" belongs to a folder and does not count, and an empty name stays
// empty.
TEST(WidgetDialogsTest, DefaultSuffixOnlyWhenNoneTyped)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"/tmp/备份", "/tmp/备份.zip"},
        {"/tmp/备份.zip", "/tmp/备份.zip"},
        {"/tmp/备份.tar", "/tmp/备份.tar"},
        {"/tmp/a.b/备份", "/tmp/a.b/备份.zip"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetDialogs::withDefaultSuffix(QString::fromUtf8(c.name), QStringLiteral("zip")),
                  QString::fromUtf8(c.expected));
    }
}

// seen proves a box appeared for each kind; every kind shows the same title, text and lone Ok
// button, differing only in icon.
TEST(WidgetDialogsTest, MessageBoxesCarryCaptionIconAndOk)
{
    WidgetDialogs dialogs;
    const struct
    {
        IUserDialogs::Kind kind;
        QMessageBox::Icon icon;
    } cases[] = {
        {IUserDialogs::Kind::Error, QMessageBox::Critical},
        {IUserDialogs::Kind::Warning, QMessageBox::Warning},
        {IUserDialogs::Kind::Information, QMessageBox::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        bool seen = false;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
            EXPECT_EQ(box->text(), QStringLiteral("没有要储存的内容!"));
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            box->button(QMessageBox::Ok)->click();
        });
        dialogs.message(c.kind, QStringLiteral("提示"), QStringLiteral("没有要储存的内容!"));
        EXPECT_TRUE(seen);
    }
}

// Escape closes the box without Yes and must count as No.
TEST(WidgetDialogsTest, QuestionIsYesOnlyOnYes)
{
    WidgetDialogs dialogs;
    const struct
    {
        const char* how;
        bool expected;
    } cases[] = {{"yes", true}, {"no", false}, {"escape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            // Copied to std::string so that == compares characters, not pointers.
            const std::string how = c.how;
            if (how == "yes")
                box->button(QMessageBox::Yes)->click();
            else if (how == "no")
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.question(QStringLiteral("提示"), QStringLiteral("确认要清除吗?")), c.expected);
    }
}

// The edit opens holding the preset; end(false) moves the cursor after it without selecting, so
// typing appends and OK gives the preset followed by the typed word, while cancel gives the preset
// itself rather than an empty string.
TEST(WidgetDialogsTest, InputBoxGivesThePresetUnlessOk)
{
    WidgetDialogs dialogs;
    const struct
    {
        bool ok;
        const char* expected;
    } cases[] = {{true, "自录内容秋天"}, {false, "自录内容"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        WhenModal<QInputDialog>([&](QInputDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("标题(关键字)"));
            EXPECT_EQ(box->labelText(), QStringLiteral("请输入:"));
            auto* edit = box->findChild<QLineEdit*>();
            edit->end(false);
            TypeText(edit, QStringLiteral("秋天"));
            if (c.ok)
                box->accept();
            else
                box->reject();
        });
        EXPECT_EQ(
            dialogs.inputBox(QStringLiteral("标题(关键字)"), QStringLiteral("请输入:"), QStringLiteral("自录内容")),
            QString::fromUtf8(c.expected));
    }
}

// The name is chosen without a suffix and comes back with ".zip" from the default suffix;
// overwrite confirmation is off.
TEST(WidgetDialogsTest, SaveDialogAddsTheSuffixAndCancelGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WidgetDialogs dialogs;
    WhenModal<QFileDialog>([&](QFileDialog* box) {
        EXPECT_EQ(box->nameFilters(), QStringList{QStringLiteral("备份文件 (*.zip)")});
        EXPECT_EQ(box->defaultSuffix(), QStringLiteral("zip"));
        EXPECT_TRUE(box->testOption(QFileDialog::DontConfirmOverwrite));
        box->setDirectory(dir.path());
        box->selectFile(dir.filePath(QStringLiteral("备份")));
        // QFileDialog declares accept() protected, so the call goes through QDialog and still
        // reaches the file dialog's own override.
        static_cast<QDialog*>(box)->accept();
    });
    EXPECT_EQ(dialogs.saveFileName(QStringLiteral("zip"), QStringLiteral("备份文件|*.zip"), QString()),
              dir.filePath(QStringLiteral("备份.zip")));

    // Cancelling the open dialog gives an empty string.
    WhenModal<QFileDialog>([](QFileDialog* box) { box->reject(); });
    EXPECT_EQ(dialogs.openFileName(QStringLiteral("zip"), QStringLiteral("备份文件|*.zip"), QString()), QString());
}

// The save dialog opens on the proposed name in its folder, the open dialog in its start folder; a folder that
// does not exist yet gives way to the nearest one above it, the proposed name kept.
TEST(WidgetDialogsTest, FileDialogsStartWhereTheyAreAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Neither of the two levels in absent exists, so the nearest existing folder above it is
    // dir.path().
    const QString absent = dir.filePath(QStringLiteral("还没有/更深"));
    const struct
    {
        const char* name;
        QString asked;
        QString expectedFolder;
    } cases[] = {{"existing", folder, folder}, {"missing", absent, dir.path()}};
    WidgetDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the missing case the returned path joins dir.path() with the proposed file name.
        const QString proposed = QDir(c.asked).filePath(QStringLiteral("Lumo备份 2024-03-01.zip"));
        WhenModal<QFileDialog>([&](QFileDialog* box) {
            EXPECT_EQ(QDir(box->directory()).absolutePath(), QDir(c.expectedFolder).absolutePath());
            // The name field is found by its object name and checked for null before its text is
            // read.
            const auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_TRUE(name && name->text() == QStringLiteral("Lumo备份 2024-03-01.zip"));
            static_cast<QDialog*>(box)->accept();
        });
        EXPECT_EQ(dialogs.saveFileName(QStringLiteral("zip"), QStringLiteral("备份文件|*.zip"), proposed),
                  QDir(c.expectedFolder).filePath(QStringLiteral("Lumo备份 2024-03-01.zip")));

        WhenModal<QFileDialog>([&](QFileDialog* box) {
            EXPECT_EQ(QDir(box->directory()).absolutePath(), QDir(c.expectedFolder).absolutePath());
            box->reject();
        });
        EXPECT_EQ(dialogs.openFileName(QStringLiteral("zip"), QStringLiteral("备份文件|*.zip"), c.asked), QString());
    }
}

// The dialog is a directory-only picker named folderDialog that starts in the given folder;
// accepting after selecting the subfolder returns that folder, cancelling gives an empty string.
TEST(WidgetDialogsTest, FolderDialogGivesTheChosenFolderAndCancelGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("二年级"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    WidgetDialogs dialogs;
    const struct
    {
        const char* name;
        bool accept;
        QString expected;
    } cases[] = {{"accepted", true, chosen}, {"cancelled", false, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal<QFileDialog>([&](QFileDialog* box) {
            EXPECT_EQ(box->objectName(), QStringLiteral("folderDialog"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("选择保存练习卷的文件夹"));
            EXPECT_EQ(box->fileMode(), QFileDialog::Directory);
            EXPECT_TRUE(box->testOption(QFileDialog::ShowDirsOnly));
            EXPECT_EQ(QDir(box->directory()).absolutePath(), QDir(dir.path()).absolutePath());
            if (!c.accept) {
                box->reject();
                return;
            }
            box->selectFile(chosen);
            static_cast<QDialog*>(box)->accept();
        });
        EXPECT_EQ(dialogs.folderName(QStringLiteral("选择保存练习卷的文件夹"), dir.path()), c.expected);
    }
}

} // namespace
