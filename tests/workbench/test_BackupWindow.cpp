/*
 * Exercises the backup, restore and compaction commands of the main window by clicking its
 * buttons. The fixture fills the database with three entries, builds and shows the window, and
 * waits until it is exposed. Most tests use the recording dialog stub m_dialogs, whose queued file
 * names and answers feed the file dialogs and questions. A few tests install WidgetDialogs and
 * answer the real Qt boxes from timers or WhenModal callbacks, then put the stub back. Each test
 * compares database bytes, the directory tree of the fixture folder and the grid's titles, to show
 * what a command changed and what it left untouched.
 */
#include "workbench/uLumo_Main.h"

#include "WorkbenchFixture.h"
#include "support/DatabaseFixture.h"
#include "test_BackupSupport.h"
#include "workbench/WidgetDialogs.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/ribbon/BackstageView.h"
#include "workbench/ribbon/RibbonBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three maintenance buttons of the real window, clicked as the user would.
class BackupWindowTest : public DatabaseFixture
{
protected:
    // The grid on the first tab lists only the two entries of FenLei 0, latest date first, so
    // gridTitles starts as 夏天, 春天; P1 never appears there.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        insert("W1", "2024-03-01", "春天", 0, QStringLiteral("春天,花朵"));
        insert("P1", "2024-05-01", "划", 1, QStringLiteral("计划,划船"));
        insert("W2", "2024-04-01", "夏天", 0, QStringLiteral("夏天"));
        m_window = std::make_unique<TfrmLumo_Main>(*m_dm, QStringLiteral("Pavex Lumo 测试"));
        m_window->show();
        // Waiting for exposure makes clicks and modal dialogs behave as they do on a visible
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        // The window is destroyed before the data module it was built from.
        m_window.reset();
        m_dm.reset();
    }

    template <typename T> T* child(const char* name)
    {
        // Uses EXPECT rather than ASSERT so the helper can still return a value. A missing child
        // is reported with its name, and null is returned.
        T* found = m_window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The titles the grid shows, top to bottom.
    QStringList gridTitles()
    {
        QStringList titles;
        QAbstractItemModel* model = child<EntryGridView>("grdLumo")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // The title column is located by its header text, so its position in the grid does not
            // matter.
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("标题"))
                    titles << model->index(row, column).data().toString();
            }
        }
        return titles;
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Clicks 还原数据 with the real dialogs: the file dialog takes archivePath, a question is answered Yes and
    // every other box is closed. What the boxes said, as "caption|text", in order.
    QStringList restoreThroughTheRealDialogs(const QString& archivePath)
    {
        // The real dialogs are installed for this restore only; the recording stub is put back
        // once the click returns.
        WidgetDialogs real(m_window.get());
        SetUserDialogs(&real);
        QStringList shown;
        // The click blocks inside each dialog's event loop, so a timer polls every 5 ms for the
        // active modal widget. The file dialog is given the archive path, a box with a Yes button
        // is answered Yes, any other box is accepted, and each box's title and text are recorded
        // in order.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&shown, &archivePath] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->selectFile(archivePath);
                static_cast<QDialog*>(files)->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown << box->windowTitle() + QLatin1Char('|') + box->text();
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->accept();
            }
        });
        answer.start();
        child<QPushButton>("btnRestore")->click();
        SetUserDialogs(&m_dialogs);
        return shown;
    }

    std::unique_ptr<TfrmLumo_Main> m_window;
};

TEST_F(BackupWindowTest, BackupAndRestoreThroughTheBackstageButtons)
{
    ASSERT_EQ(gridTitles(), QStringList({"夏天", "春天"}));
    m_dialogs.fileNames.push_back(path(QStringLiteral("b.zip")));
    child<QPushButton>("btnBackup")->click();
    const QString backupDone = QStringLiteral("备份完成!\n备份文件保存在：") + path(QStringLiteral("b.zip"));
    // The completion box names the chosen archive.
    EXPECT_EQ(m_dialogs.infos(), QStringList({backupDone}));
    // The database bytes at backup time; the restore must bring back exactly these.
    const QByteArray backedUp = FileBytes(m_dbPath);

    // Deleting W2 is the change the restore has to undo.
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID=?"), {QStringLiteral("W2")});
    m_dialogs.fileNames.push_back(path(QStringLiteral("b.zip")));
    m_dialogs.answers.push_back(true);
    child<QPushButton>("btnRestore")->click();
    EXPECT_EQ(m_dialogs.questions, QStringList({QStringLiteral("提示|确定要用备份文件“") + path(QStringLiteral("b.zip")) +
                                                QStringLiteral("”还原数据吗?\n现在保存的全部存档都将被这个备份文件中的存档替换。")}));
    EXPECT_EQ(m_dialogs.infos(), QStringList({backupDone, QStringLiteral("还原完成!")}));
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // The database file is byte-identical to the backup, and W2 is back in the grid.
    EXPECT_EQ(FileBytes(m_dbPath), backedUp);
    EXPECT_EQ(gridTitles(), QStringList({"夏天", "春天"}));
}

TEST_F(BackupWindowTest, AFailedRestoreLeavesTheWindowWorking)
{
    const QString archivePath = path(QStringLiteral("cut.zip"));
    m_dialogs.fileNames.push_back(archivePath);
    child<QPushButton>("btnBackup")->click();
    const QByteArray whole = FileBytes(archivePath);
    // Cutting the archive to half its length leaves a file that cannot be read as a zip.
    ASSERT_TRUE(WriteBytes(archivePath, whole.left(whole.size() / 2)));
    const QByteArray before = FileBytes(m_dbPath);

    m_dialogs.messages.clear();
    m_dialogs.fileNames.push_back(archivePath);
    m_dialogs.answers.push_back(true);
    child<QPushButton>("btnRestore")->click();
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法读取备份文件")));
    // The database file is untouched and the connection is still open.
    EXPECT_EQ(FileBytes(m_dbPath), before);
    EXPECT_TRUE(m_dm->conMain.connected());
    EXPECT_EQ(gridTitles(), QStringList({"夏天", "春天"}));

    // The list follows the database again: a new entry shows after a change of mode and back.
    ExecuteSQL(m_dm->conMain, QStringLiteral("Insert into lumo(ID,RiQi,BiaoTi,FenLei,LumoNR) values(?,?,?,?,?)"),
               {QStringLiteral("W3"), QStringLiteral("2024-06-01"), QStringLiteral("秋天"), 0, QStringLiteral("秋天")});
    RibbonBar* ribbon = child<RibbonBar>("rbnMain");
    // Switching tabs away and back makes the grid reload from the database; W3 comes first because
    // its date is the latest.
    ribbon->setActiveTabIndex(1);
    ribbon->setActiveTabIndex(0);
    EXPECT_EQ(gridTitles(), QStringList({"秋天", "夏天", "春天"}));
}

TEST_F(BackupWindowTest, TheBackstageCommandsCarryTheirCaptionsAndHints)
{
    const struct
    {
        const char* name;
        const char* text;
    } buttons[] = {{"btnBackup", "备份数据"}, {"btnRestore", "还原数据"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = child<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
        // Each button's tooltip repeats its caption.
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.text));
    }
}

// The save dialog proposes today's name in the documents folder; the open dialog starts there until a backup has
// been made, then where the last backup went, which the settings are told.
TEST_F(BackupWindowTest, BothDialogsAskForAZipArchiveAndStartWhereTheTeachersFilesAre)
{
    const QString documents = path(QStringLiteral("我的文档/练习卷"));
    m_window->setDocumentsFolder(documents);
    QStringList keptFolders;
    QObject::connect(m_window.get(), &TfrmLumo_Main::backupFolderChanged,
                     [&keptFolders](const QString& folder) { keptFolders << folder; });
    // Built from today's date in yyyy-MM-dd form so the expected proposal matches on any day.
    const QString proposed = documents + QStringLiteral("/Lumo备份 ") +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");

    // No file names are queued, so both dialogs come back cancelled; only their settings are
    // recorded, each as a '|'-joined string that ends with the start path.
    child<QPushButton>("btnBackup")->click();
    child<QPushButton>("btnRestore")->click();
    EXPECT_EQ(m_dialogs.fileDialogs, QStringList({QStringLiteral("save|zip|备份文件|*.zip|") + proposed,
                                                  QStringLiteral("open|zip|备份文件|*.zip|") + documents}));
    EXPECT_TRUE(keptFolders.isEmpty()) << "a cancelled backup goes nowhere";

    m_dialogs.fileDialogs.clear();
    // The folder has to exist for the backup to succeed, and only a successful backup moves the
    // restore's start folder.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("U盘"))));
    m_dialogs.fileNames.push_back(path(QStringLiteral("U盘/周五.zip")));
    child<QPushButton>("btnBackup")->click();
    child<QPushButton>("btnRestore")->click();
    // The save dialog still proposes a name in the documents folder; only the open dialog now
    // starts in U盘.
    EXPECT_EQ(m_dialogs.fileDialogs, QStringList({QStringLiteral("save|zip|备份文件|*.zip|") + proposed,
                                                  QStringLiteral("open|zip|备份文件|*.zip|") + path(QStringLiteral("U盘"))}));
    EXPECT_EQ(keptFolders, QStringList({path(QStringLiteral("U盘"))}));
    EXPECT_EQ(m_window->backupFolder(), path(QStringLiteral("U盘")));

    // A backup that fails is no place to start from.
    m_dialogs.fileNames.push_back(path(QStringLiteral("没有这个文件夹/b.zip")));
    child<QPushButton>("btnBackup")->click();
    // The failed backup added no folder to the list.
    EXPECT_EQ(keptFolders, QStringList({path(QStringLiteral("U盘"))}));
}

TEST_F(BackupWindowTest, ARestoreAnsweredNoChangesNothing)
{
    const QString archivePath = path(QStringLiteral("b.zip"));
    m_dialogs.fileNames.push_back(archivePath);
    child<QPushButton>("btnBackup")->click();
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID=?"), {QStringLiteral("W2")});
    // Reloading after the delete leaves only 春天 in the grid, the state the unanswered restore must
    // keep.
    m_window->GetData();
    m_dm->qryModule.setCurrentRow(0);
    const QByteArray before = FileBytes(m_dbPath);
    // A snapshot of the fixture folder, to show that refusing the restore leaves no extracted or
    // temporary files behind.
    const QStringList tree = TreeOf(m_dir.path());

    m_dialogs.messages.clear();
    m_dialogs.fileNames.push_back(archivePath);
    m_dialogs.answers.push_back(false);
    child<QPushButton>("btnRestore")->click();
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_TRUE(m_dialogs.questions.at(0).contains(archivePath)) << m_dialogs.questions.at(0).toStdString();
    // Answering No shows nothing further: no error and no completion box.
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(FileBytes(m_dbPath), before);
    EXPECT_EQ(TreeOf(m_dir.path()), tree);
    EXPECT_EQ(gridTitles(), QStringList({"春天"}));
    EXPECT_TRUE(m_dm->conMain.connected());
}

// What libzip says in English reaches the teacher as a Chinese sentence.
TEST_F(BackupWindowTest, ARestoreFromAFileThatIsNoArchiveSaysSoInChinese)
{
    const QString notAnArchive = path(QStringLiteral("作业.zip"));
    // Text bytes repeated 40 times give a file with a .zip name that is not a zip archive.
    ASSERT_TRUE(WriteBytes(notAnArchive, QByteArray("春天,花朵,美丽\r\n").repeated(40)));
    m_dialogs.fileNames.push_back(notAnArchive);
    m_dialogs.answers.push_back(true);
    child<QPushButton>("btnRestore")->click();
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    // The whole message is fixed apart from the archive path, with no English library text.
    EXPECT_EQ(m_dialogs.errors().at(0),
              QStringLiteral("无法读取备份文件 ") + notAnArchive + QStringLiteral("：这个文件不是 zip 备份文件，或者已经损坏。"));
    EXPECT_EQ(gridTitles(), QStringList({"夏天", "春天"}));
}

// The real dialogs: a name typed without extension gets ".zip" in either of them.
TEST_F(BackupWindowTest, ANameTypedWithoutExtensionGetsZipInTheRealDialogs)
{
    WidgetDialogs real(m_window.get());
    SetUserDialogs(&real);
    // Selects a name without extension in the fixture folder and accepts the real file dialog.
    const auto typeName = [this](QFileDialog* box) {
        box->setDirectory(m_dir.path());
        box->selectFile(path(QStringLiteral("周五")));
        static_cast<QDialog*>(box)->accept();
    };
    const auto acceptBox = [](QMessageBox* box) { box->accept(); };
    WhenModal<QFileDialog>(typeName);
    WhenModal<QMessageBox>(acceptBox);
    child<QPushButton>("btnBackup")->click();
    // The extension was added; no file was written under the bare name.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("周五.zip"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("周五"))));

    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID=?"), {QStringLiteral("W2")});
    WhenModal<QFileDialog>(typeName);
    // The question first (Yes), then the completion box.
    WhenModal<QMessageBox>([acceptBox](QMessageBox* question) {
        // The handler for the completion box is registered from inside the question's handler, so
        // it is waiting only once the question is showing and cannot answer the question by
        // mistake.
        WhenModal<QMessageBox>(acceptBox);
        question->button(QMessageBox::Yes)->click();
    });
    child<QPushButton>("btnRestore")->click();
    // The recording stub is put back before the check, so later clicks in the fixture use it
    // again.
    SetUserDialogs(&m_dialogs);
    EXPECT_EQ(gridTitles(), QStringList({"夏天", "春天"})) << "restored from 周五.zip";
}

// Only the database comes back from an archive: a program or settings file in it, planted or not, never replaces
// Lumo's own, and an archive that holds no entry database changes nothing at all. Through the real dialogs.
TEST_F(BackupWindowTest, ARestorePutsBackTheDatabaseAndNothingElse)
{
    // Lumo's own program and settings beside the database.
    const QString program = path(QStringLiteral("lumo-worksheet"));
    const QByteArray programBytes("#!/bin/sh\necho the real one\n");
    ASSERT_TRUE(WriteBytes(program, programBytes));
    // Owner execute rights are added so the check after each restore can show that the file's
    // permissions are kept as well.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeUser));
    const QFile::Permissions programPermissions = QFile::permissions(program);
    const QString settings = path(QStringLiteral("Lumo_Config.ini"));
    const QByteArray settingsBytes("[System]\r\nSkin=Blue\r\n");
    ASSERT_TRUE(WriteBytes(settings, settingsBytes));
    const QString archives = path(QStringLiteral("U盘"));
    ASSERT_TRUE(QDir().mkpath(archives));

    // Archive entries with the same names as the program and settings file beside the database,
    // but with different content.
    const TestZipEntry planted[] = {{"lumo-worksheet", "#!/bin/sh\necho planted\n", TestZipEntry::Program},
                                    {"Lumo_Config.ini", "[System]\r\nSkin=Black\r\n"}};
    const QByteArray restoredDb = EntryDatabaseBytes(QStringLiteral("秋天"));
    // The first three cases are refused, each for its own reason; the fourth holds a valid
    // database and is restored.
    const struct
    {
        const char* label;
        std::vector<TestZipEntry> entries;
        QString refusal; // why the archive is no backup; empty when it is one
    } cases[] = {
        {"no database", {planted[0], planted[1]}, QStringLiteral("中没有数据库文件“Pavex_Lumo.db”")},
        {"SQLite without the table",
         {{"Pavex_Lumo.db", DatabaseBytes("CREATE TABLE other(x);")}, planted[0]},
         QStringLiteral("中的数据库“Pavex_Lumo.db”没有存档表“lumo”")},
        {"not SQLite",
         {{"Pavex_Lumo.db", QByteArray("春天,花朵\r\n").repeated(20)}, planted[1]},
         QStringLiteral("中的“Pavex_Lumo.db”不是 SQLite 数据库")},
        {"the database, a program and the settings", {planted[0], {"Pavex_Lumo.db", restoredDb}, planted[1]}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes its own archive, named after its label.
        const QString archivePath = archives + QLatin1Char('/') + QString::fromUtf8(c.label) + QStringLiteral(".zip");
        ASSERT_TRUE(WriteTestZip(archivePath, c.entries));
        const QByteArray dbBefore = FileBytes(m_dbPath);
        const QStringList titlesBefore = gridTitles();
        // Snapshots taken before the restore. A refused case must match all of them afterwards; a
        // restored case may change only the database and the grid.
        const QStringList tree = TreeOf(m_dir.path());

        // The question, then one box that tells the outcome.
        const QStringList shown = restoreThroughTheRealDialogs(archivePath);
        // Exactly two boxes are expected: the confirmation question and a single outcome box.
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.at(0).contains(archivePath)) << shown.at(0).toStdString();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(shown.at(1),
                      QStringLiteral("提示|还原完成!\n只还原了数据库，备份文件中的其他 2 个文件没有还原。"));
            EXPECT_EQ(FileBytes(m_dbPath), restoredDb);
            EXPECT_EQ(gridTitles(), QStringList({"秋天"}));
        } else {
            // The refusal text is built from the archive path and the case's reason, and it states
            // that no file was restored.
            EXPECT_EQ(shown.at(1), QStringLiteral("错误|这个文件不是 Lumo 的备份：") + archivePath + QLatin1Char(' ') +
                                       c.refusal + QStringLiteral("。没有还原任何文件。"));
            EXPECT_EQ(FileBytes(m_dbPath), dbBefore);
            EXPECT_EQ(gridTitles(), titlesBefore);
        }
        EXPECT_TRUE(m_dm->conMain.connected());
        // In every case, refused or restored, the program, its permissions, the settings and the
        // folder tree are as they were before.
        EXPECT_EQ(FileBytes(program), programBytes);
        EXPECT_EQ(QFile::permissions(program), programPermissions);
        EXPECT_EQ(FileBytes(settings), settingsBytes);
        EXPECT_EQ(TreeOf(m_dir.path()), tree);
    }
}

TEST_F(BackupWindowTest, CancellingEitherDialogChangesNothing)
{
    // The current entry is moved off the first row, so a reload triggered by either dialog would
    // show up as a changed currentId.
    m_dm->qryModule.setCurrentRow(1);
    const QString current = m_dm->qryModule.currentId();
    const QStringList before = TreeOf(m_dir.path());
    // No file names are queued, so both dialogs return cancelled.
    child<QPushButton>("btnBackup")->click();
    child<QPushButton>("btnRestore")->click();
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(m_dm->qryModule.currentId(), current);
    EXPECT_EQ(TreeOf(m_dir.path()), before);
    EXPECT_TRUE(m_dm->conMain.connected());
}

TEST_F(BackupWindowTest, AFailedBackupShowsItsReasonAndNoCompletion)
{
    m_dm->qryModule.setCurrentRow(1);
    // The folder does not exist, so writing the archive fails.
    m_dialogs.fileNames.push_back(path(QStringLiteral("no such folder/b.zip")));
    child<QPushButton>("btnBackup")->click();
    EXPECT_TRUE(m_dialogs.infos().isEmpty());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法写入备份文件")))
        << m_dialogs.errors().at(0).toStdString();
    // The single error box carries the error caption, and no completion box follows it.
    EXPECT_EQ(m_dialogs.messages.at(0).caption, QStringLiteral("错误"));
    EXPECT_EQ(gridTitles(), QStringList({"夏天", "春天"}));
    EXPECT_TRUE(m_dm->conMain.connected());
}

TEST_F(BackupWindowTest, TheQuickAccessButtonCompacts)
{
    child<QToolButton>("btn8")->click();
    // One click gives exactly one box, an information box with the fixed success text.
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].kind, IUserDialogs::Kind::Information);
    EXPECT_EQ(m_dialogs.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(m_dialogs.messages[0].text, QStringLiteral("优化完毕！"));
}

TEST_F(BackupWindowTest, AFailedCompactionShowsOnlyTheFixedErrorText)
{
    m_dm->conMain.close();
    // Closing the connection and overwriting the file with 4096 'x' bytes leaves something that is
    // not a database, so the compaction fails.
    ASSERT_TRUE(WriteBytes(m_dbPath, QByteArray(4096, 'x')));
    child<QToolButton>("btn8")->click();
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].kind, IUserDialogs::Kind::Error);
    EXPECT_EQ(m_dialogs.messages[0].caption, QStringLiteral("错误"));
    // The box shows only the fixed error text, with no detail from the underlying failure.
    EXPECT_EQ(m_dialogs.messages[0].text, QStringLiteral("优化错误！"));
}

} // namespace
