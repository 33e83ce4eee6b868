// What the window does when the files under it fail: the database made read-only, locked, deleted or replaced
// while the window runs; the documents folder not writable; the disk full under a worksheet or a backup. Each
// gives a clear message, nothing that was stored changes, and the window goes on working.
#include "MainWindowFixture.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallVolume.h"
#include "support/UnprivilegedUser.h"
#include "workbench/entry/EntryText.h"
#include "workbench/list/uNeiRong_Edit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

#include <cstdio>
#include <functional>
#include <ostream>

namespace {

// Extends the window fixture with an optional switch to an ordinary user, an optional process
// holding a lock on the database, and an environment change; TearDown drops the user and stops the
// lock holder before the base fixture's own teardown runs.
class StorageFaultTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_env.set("LUMO_NO_OPEN", "1");
    }
    void TearDown() override
    {
        // The test's own rights come back first so the base teardown can undo what was changed;
        // closing the holder's input ends it, as releaseLock() also relies on, and the wait is
        // capped at five seconds.
        m_asUser.reset();
        if (m_lockHolder) {
            m_lockHolder->closeWriteChannel();
            m_lockHolder->waitForFinished(5000);
        }
        MainWindowTest::TearDown();
    }

    // The folder the teacher chose for the worksheets.
    void useDocumentsFolder(const QString& folder) { m_window->setDocumentsFolder(folder); }
    // Clears earlier messages so that errors() afterwards counts only this export's.
    void exportSheet()
    {
        m_dialogs.messages.clear();
        action("actCiYu_Export_Juan_PinYin")->trigger();
    }
    // QStringList::filter matches anywhere in a name, so any path containing ".docx" counts.
    QStringList documents(const QString& folder) { return filesIn(folder).filter(QStringLiteral(".docx")); }

    // Every row of the table, in ID order, as one text per row.
    QStringList storedRows(const QString& path)
    {
        QStringList rows;
        {
            // A connection of its own, named "check", leaves the window's connection untouched;
            // the inner block destroys db and q before removeDatabase(), which Qt expects of a
            // connection being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            // A database that cannot be opened gives an empty list; each row reads as
            // "ID|RiQi|BiaoTi|FenLei|LumoNR".
            if (db.open()) {
                QSqlQuery q(QStringLiteral("select ID,RiQi,BiaoTi,FenLei,LumoNR from lumo order by ID"), db);
                while (q.next())
                    rows << QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                     q.value(3).toString(), q.value(4).toString());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return rows;
    }

    // Saves the box's text under a title, as the user does.
    void save(const QString& title)
    {
        // The queued title answers the input box that the save action shows.
        m_dialogs.inputs.push_back(title);
        action("actSaveData")->trigger();
    }

    // Switches to page 1 and back to page 0; callers use it after the window's connection was
    // closed or moved to another file.
    void reloadList()
    {
        switchTo(1);
        switchTo(0);
    }

    // Files in the folder and below, so that a left-over temporary file shows.
    static QStringList filesIn(const QString& folder)
    {
        QStringList found;
        // Hidden and system files are listed too; paths are relative to the folder and sorted, so
        // two lists compare equal whatever order the directory gives.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(folder).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    // The database as a file the program may only read (root runs as an ordinary user until undoReadOnly()).
    void makeReadOnly()
    {
        // Closing the connection first means the next access opens the file again under its new
        // permissions.
        m_dm->conMain.close();
        ASSERT_TRUE(QFile::setPermissions(m_dbPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Others get read and search rights on the test folder so the ordinary user can reach the
        // database file inside it.
        ASSERT_TRUE(
            QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther));
        // From here on the process acts as the ordinary user, and the list is read again under
        // those rights.
        m_asUser.emplace();
        reloadList();
    }
    void undoReadOnly()
    {
        // The test's own rights return before the owner's write bit is put back.
        m_asUser.reset();
        ASSERT_TRUE(QFile::setPermissions(m_dbPath, QFile::permissions(m_dbPath) | QFile::WriteOwner));
    }

    // Engaged only while a test acts as the ordinary user.
    std::optional<UnprivilegedUser> m_asUser;
    // The running lock helper, if any; TearDown stops it when a test ends before releaseLock().
    std::unique_ptr<QProcess> m_lockHolder;
    ScopedEnvironment m_env;
};

// ---- The database file ------------------------------------------------------------------------

struct DatabaseFault;

// Parameterised by DatabaseFault; the using-declaration makes the protected makeReadOnly public,
// so kDatabaseFaults at namespace scope can take its address as a member of this class.
class DatabaseFaultTest : public StorageFaultTest, public ::testing::WithParamInterface<DatabaseFault>
{
public:
    using StorageFaultTest::makeReadOnly;

    // Starts the helper on the database file and waits up to ten seconds for its first output,
    // which must be exactly "locked\n"; on a timeout its standard error is shown.
    void lockFromAnotherProcess()
    {
        m_lockHolder = std::make_unique<QProcess>();
        m_lockHolder->start(QStringLiteral(LUMO_LOCK_HOLDER), {m_dbPath});
        ASSERT_TRUE(m_lockHolder->waitForReadyRead(10000)) << m_lockHolder->readAllStandardError().toStdString();
        ASSERT_EQ(m_lockHolder->readAllStandardOutput(), QByteArray("locked\n"));
    }
    void releaseLock()
    {
        // Closing the helper's input lets it finish; it must exit with 0, and resetting the
        // pointer keeps TearDown from waiting on it again.
        m_lockHolder->closeWriteChannel();
        ASSERT_TRUE(m_lockHolder->waitForFinished(10000));
        EXPECT_EQ(m_lockHolder->exitCode(), 0);
        m_lockHolder.reset();
    }

    // The 22-byte line repeated 600 times gives 13200 bytes of plain text.
    QByteArray garbage() const { return QByteArray("not a database at all\n").repeated(600); }
    // The garbage is written under another name in the same folder and renamed over the database,
    // so the name now refers to a new file while any handle the window holds still refers to the
    // old one.
    void replaceByRenaming()
    {
        const QString other = m_dir.filePath(QStringLiteral("garbage.tmp"));
        writeBytes(other, garbage());
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_dbPath).constData()), 0);
    }
    // Unlike replaceByRenaming(), truncates and rewrites the very file under the name, which the
    // table below expects to be reported as damaged rather than replaced.
    void overwriteInPlace()
    {
        QFile file(m_dbPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // the same file, not a new one under the name
        ASSERT_TRUE(file.resize(0));
        ASSERT_EQ(file.write(garbage()), garbage().size());
    }

    // After the fault is gone, the window saves again and every stored entry is as it was.
    void expectWorkingAgain()
    {
        // The save must now succeed: three old rows plus the new one make four, and with the new
        // row taken out by its title the rest must equal m_before, so neither the failed save nor
        // the failed delete touched the file.
        m_dialogs.messages.clear();
        save(QStringLiteral("又一个"));
        EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().value(0).toStdString();
        EXPECT_EQ(entryCount(), 4);
        EXPECT_EQ(shownTitles(),
                  (QStringList{QStringLiteral("又一个"), QStringLiteral("夏天"), QStringLiteral("春天")}));
        QStringList rows = storedRows(m_dbPath);
        ASSERT_EQ(rows.size(), 4);
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const QString& row) { return row.contains(QStringLiteral("|又一个|")); }),
                   rows.end());
        EXPECT_EQ(rows, m_before);
    }

    void afterReadOnly()
    {
        undoReadOnly();
        expectWorkingAgain();
    }
    void afterLock()
    {
        releaseLock();
        expectWorkingAgain();
    }
    void deleteFile() { ASSERT_TRUE(QFile::remove(m_dbPath)); }
    // Nothing may bring back an empty file under the name: the next start must say that it is missing.
    void expectStillMissing() { EXPECT_FALSE(QFile::exists(m_dbPath)); }
    // Byte for byte the garbage, so the window wrote nothing into the file that took the
    // database's place.
    void expectGarbageKept() { EXPECT_EQ(readBytes(m_dbPath), garbage()); }

    QStringList m_before;
};

// One row of kDatabaseFaults; message is the text every error of that fault must start with.
struct DatabaseFault
{
    const char* name;
    // Done to the file while the window runs.
    void (DatabaseFaultTest::*inflict)();
    const char* message;
    // Checks what must hold afterwards, and undoes the fault where it can.
    void (DatabaseFaultTest::*afterwards)();
};

TEST_P(DatabaseFaultTest, WritesFailClearlyAndNothingIsLost)
{
    const DatabaseFault& fault = GetParam();
    // Captured before any fault, for expectWorkingAgain() to compare with.
    m_before = storedRows(m_dbPath);
    ASSERT_EQ(m_before.size(), 3);
    // The comma and the CR LF pair must come back from the box unchanged after the failed save.
    const QString typed = QStringLiteral("春风,细雨\r\n燕子");
    EntryText::toBox(box(), typed);

    (this->*fault.inflict)();
    // An ASSERT inside inflict returns only from that member function, so a fatal failure there
    // has to end the test here.
    if (HasFatalFailure())
        return;
    // The fault alone must raise no message; the streamed front() is evaluated only on failure,
    // when the list is not empty.
    ASSERT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages.front().text.toStdString();

    save(QStringLiteral("春雨"));
    // The queued true answers the delete confirmation for W1's row, so both a save and a delete
    // reach the broken file, and each must fail with its own error naming the file's path.
    m_dialogs.answers.push_back(true);
    clickDel(rowOf(QStringLiteral("W1")), 0);

    const QStringList errors = m_dialogs.errors();
    ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    for (const QString& error : errors) {
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(fault.message))) << error.toStdString();
        EXPECT_TRUE(error.contains(m_dbPath)) << error.toStdString();
    }
    // After both failures the typed text is still in the box and W1 still in the list.
    EXPECT_EQ(m_window->entryText(), typed);
    EXPECT_TRUE(shownIds().contains(QStringLiteral("W1")));

    (this->*fault.afterwards)();
}

// Lets Google Test print a parameter by its name.
void PrintTo(const DatabaseFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// Deleting the file and renaming garbage over it share one message; overwriting in place is
// reported as damage.
const DatabaseFault kDatabaseFaults[] = {
    {"ReadOnly", &DatabaseFaultTest::makeReadOnly, "数据库文件是只读的，修改没有保存。",
     &DatabaseFaultTest::afterReadOnly},
    {"LockedByAnotherProcess", &DatabaseFaultTest::lockFromAnotherProcess, "数据库文件正被其他程序占用，请稍后再试：",
     &DatabaseFaultTest::afterLock},
    {"DeletedWhileRunning", &DatabaseFaultTest::deleteFile,
     "数据库文件在 Lumo 运行时被删除、移走或替换，修改没有保存。", &DatabaseFaultTest::expectStillMissing},
    {"ReplacedByGarbage", &DatabaseFaultTest::replaceByRenaming,
     "数据库文件在 Lumo 运行时被删除、移走或替换，修改没有保存。", &DatabaseFaultTest::expectGarbageKept},
    {"OverwrittenWithGarbage", &DatabaseFaultTest::overwriteInPlace, "数据库文件已损坏，或不是 Lumo 的数据库：",
     &DatabaseFaultTest::expectGarbageKept},
};

// Names each instance after its fault, as in
// Faults/DatabaseFaultTest.WritesFailClearlyAndNothingIsLost/ReadOnly.
INSTANTIATE_TEST_SUITE_P(Faults, DatabaseFaultTest, ::testing::ValuesIn(kDatabaseFaults),
                         [](const ::testing::TestParamInfo<DatabaseFault>& fault) { return fault.param.name; });

TEST_F(StorageFaultTest, AnEditOfAReadOnlyDatabaseStaysInTheDialogUntilCancelled)
{
    const QStringList before = storedRows(m_dbPath);
    ASSERT_NO_FATAL_FAILURE(makeReadOnly());

    bool stayedOpen = false;
    // The handler is in place before the click because the edit dialog is modal.
    WhenModal<TfrmNeiRong_Edit>([&stayedOpen](TfrmNeiRong_Edit* dialog) {
        auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("txtEdtBiaoTi"));
        title->selectAll();
        TypeText(title, QStringLiteral("改了"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        // Checked before Cancel closes the dialog: the failed OK must neither close it nor lose
        // the typed title.
        stayedOpen = dialog->isVisible() && title->text() == QStringLiteral("改了");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    // Column 1 of W1's row opens the edit dialog handled above; column 0 in the test before asks
    // to delete instead.
    clickDel(rowOf(QStringLiteral("W1")), 1);

    EXPECT_TRUE(stayedOpen) << "the typed change must not vanish with the dialog";
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("数据库文件是只读的")));
    // The test's own rights return before the stored rows are compared with those read before the
    // fault.
    undoReadOnly();
    EXPECT_EQ(storedRows(m_dbPath), before);
}

// ---- The documents folder ----------------------------------------------------------------------

TEST_F(StorageFaultTest, ADocumentsFolderThatCannotBeUsedIsAClearFailureAndLeavesNothing)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Others may enter the temporary folder, so the ordinary user can reach the locked folder
    // inside it.
    ASSERT_TRUE(
        QFile::setPermissions(temp.path(), QFile::permissions(temp.path()) | QFile::ReadOther | QFile::ExeOther));
    // A folder that the program, running as an ordinary user, may read but not write.
    const QString locked = temp.filePath(QStringLiteral("锁定"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and search for everyone, write for no one.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString advice = QStringLiteral("请打开“数据备份、还原与帮助”页，用“文档文件夹…”另选一个可以写入的文件夹。");
    // The first case asks for a folder beneath the locked one, which cannot be created; the second
    // asks for the locked folder itself, which exists but cannot take a file; both messages end in
    // the same advice.
    const struct
    {
        const char* name;
        QString folder;
        QString expectedStart;
    } cases[] = {
        {"cannot be made", locked + QStringLiteral("/卷"), QStringLiteral("无法建立文档文件夹“%1/卷”。").arg(locked)},
        {"cannot be written", locked, QStringLiteral("无法在文档文件夹“%1”中写入：").arg(locked)},
    };
    EntryText::toBox(box(), QStringLiteral("春天,花朵,夏天"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDocumentsFolder(c.folder);
        // The ordinary user is in force only during the export, so the checks after it run with
        // the test's own rights.
        m_asUser.emplace();
        exportSheet();
        m_asUser.reset();
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(c.expectedStart)) << m_dialogs.errors().at(0).toStdString();
        EXPECT_TRUE(m_dialogs.errors().at(0).endsWith(advice)) << m_dialogs.errors().at(0).toStdString();
        EXPECT_EQ(m_window->entryText(), QStringLiteral("春天,花朵,夏天"));
        // Neither the new folder nor any piece of a document may appear in the locked folder.
        EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// ---- A full disk --------------------------------------------------------------------------------

struct FullDisk
{
    const char* name;
    // A small file system of its own, filled up (ENOSPC); otherwise a file size limit (EFBIG) on an ordinary one.
    bool realDisk;
};

void PrintTo(const FullDisk& disk, std::ostream* out)
{
    *out << disk.name;
}

// A folder where writing fails as on a full disk, until makeRoom().
class FullDiskTest : public StorageFaultTest, public ::testing::WithParamInterface<FullDisk>
{
protected:
    // With realDisk a small volume is mounted at the folder, and the test is skipped where
    // mounting is not allowed; otherwise the folder is an ordinary one.
    void SetUp() override
    {
        StorageFaultTest::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        m_folder = m_temp.filePath(QStringLiteral("full"));
        if (GetParam().realDisk) {
            m_volume.emplace(m_folder, 256);
            if (!m_volume->isMounted())
                GTEST_SKIP() << "no right to mount a small file system here";
        } else {
            ASSERT_TRUE(QDir().mkpath(m_folder));
        }
    }

    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    // Any write that makes a file larger than `limit` fails (a full file system fails them all).
    void fill(qint64 limit)
    {
        // Without a real disk every file is capped at `limit` bytes; the full volume ignores
        // `limit` and writes 4096-byte blocks to a filler file until a write or flush falls short.
        if (!GetParam().realDisk) {
            m_limit.emplace(static_cast<rlim_t>(limit));
            return;
        }
        QFile file(path(QStringLiteral("filler")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    // Undoes either kind of fault; removing the filler does nothing where none was written.
    void makeRoom()
    {
        m_limit.reset();
        QFile::remove(path(QStringLiteral("filler")));
    }
    // What is in the folder besides the files of the test itself.
    QStringList filesBesides(const QStringList& own)
    {
        // Names in `own` and the filler are taken out by exact relative path, so anything left is
        // a stray file.
        QStringList found = filesIn(m_folder);
        for (const QString& name : own + QStringList{QStringLiteral("filler")})
            found.removeAll(name);
        return found;
    }

    QTemporaryDir m_temp;
    QString m_folder;
    std::optional<SmallVolume> m_volume;
    std::optional<FileSizeLimit> m_limit;
};

TEST_P(FullDiskTest, ASaveKeepsEveryStoredEntryAndTheTypedText)
{
    // The database is copied into the failing folder and the window's connection moved to the
    // copy, so the save writes there.
    const QString db = path(QStringLiteral("Pavex_Lumo.db"));
    ASSERT_TRUE(QFile::copy(m_dbPath, db));
    m_dm->conMain.close();
    m_dm->conMain.setDatabase(db);
    reloadList();
    const QStringList before = storedRows(db);
    ASSERT_EQ(before.size(), 3);

    // The cap is the copy's present size, so only a write that grows the file fails.
    ASSERT_NO_FATAL_FAILURE(fill(QFileInfo(db).size()));
    // Larger than any free page, so the file has to grow.
    const QString typed = QStringLiteral("春风,细雨,").repeated(2000);
    // Six characters repeated 2000 times, 12000 in all.
    EntryText::toBox(box(), typed);
    save(QStringLiteral("放不下"));
    // The cap ends right after the save, so the checks below read the copy without it.
    m_limit.reset();

    ASSERT_EQ(m_dialogs.errors().size(), 1);
    // ENOSPC is a full disk to SQLite; EFBIG only a failed write.
    const QString expected =
        GetParam().realDisk ? QStringLiteral("磁盘已满，修改没有保存。") : QStringLiteral("读写数据库文件时出错：");
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(expected)) << m_dialogs.errors().at(0).toStdString();
    EXPECT_EQ(m_window->entryText(), typed);
    // The copy still holds its three rows, as read before the save.
    EXPECT_EQ(storedRows(db), before);

    makeRoom();
    m_dialogs.messages.clear();
    save(QStringLiteral("放得下"));
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().value(0).toStdString();
    EXPECT_EQ(storedRows(db).size(), 4);
    // Closes the connection before the fixture removes the folder that holds the copy.
    m_dm->conMain.close();
}

TEST_P(FullDiskTest, AWorksheetFailsClearlyLeavesNoPieceAndTheNextExportWorks)
{
    useDocumentsFolder(m_folder);
    EntryText::toBox(box(), QStringLiteral("春天,花朵,夏天"));
    // Each file is capped at 512 bytes, or the volume is full.
    ASSERT_NO_FATAL_FAILURE(fill(512));
    exportSheet();

    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法在文件夹“")))
        << m_dialogs.errors().at(0).toStdString();
    // No partial document or temporary file may remain in the folder.
    EXPECT_EQ(filesBesides({}), QStringList()) << "no piece of the document is left";
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天,花朵,夏天"));

    makeRoom();
    exportSheet();
    EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages.front().text.toStdString();
    // With room again the same export shows no message and leaves exactly one document.
    EXPECT_EQ(documents(m_folder).size(), 1);
}

TEST_P(FullDiskTest, ABackupFailsClearlyAndKeepsTheOldBackupAndTheDatabase)
{
    const QString archive = path(QStringLiteral("周一.zip"));
    m_dialogs.fileNames.push_back(archive);
    child<QPushButton>("btnBackup")->click();
    // The first backup succeeds with the information message naming the archive; its bytes and the
    // database's are kept to compare with after the failed one.
    ASSERT_EQ(m_dialogs.infos(), QStringList{QStringLiteral("备份完成!\n备份文件保存在：") + archive});
    const QByteArray oldBackup = readBytes(archive);
    const QByteArray database = readBytes(m_dbPath);

    // The second backup to the same name runs under a 256-byte cap or on the full volume; the cap
    // ends right after the click.
    ASSERT_NO_FATAL_FAILURE(fill(256));
    m_dialogs.messages.clear();
    m_dialogs.fileNames.push_back(archive);
    child<QPushButton>("btnBackup")->click();
    m_limit.reset();

    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法写入备份文件")))
        << m_dialogs.errors().at(0).toStdString();
    EXPECT_TRUE(m_dialogs.infos().isEmpty());
    // The old archive is unchanged and nothing else lies beside it, so the failed backup neither
    // overwrote it nor left a piece; the database and the list are untouched too.
    EXPECT_EQ(readBytes(archive), oldBackup);
    EXPECT_EQ(filesBesides({QStringLiteral("周一.zip")}), QStringList()) << "no piece of the failed backup is left";
    EXPECT_EQ(readBytes(m_dbPath), database);
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W2"), QStringLiteral("W1")}));

    makeRoom();
    m_dialogs.messages.clear();
    // With room again, a new entry makes the next backup of the same name differ from the old one.
    EntryText::toBox(box(), QStringLiteral("备份以后的新词"));
    save(QStringLiteral("备份后"));
    m_dialogs.fileNames.push_back(archive);
    child<QPushButton>("btnBackup")->click();
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().value(0).toStdString();
    EXPECT_NE(readBytes(archive), oldBackup);
}

// FileSizeLimit runs everywhere; FullFileSystem is skipped where a volume cannot be mounted.
const FullDisk kFullDisks[] = {{"FileSizeLimit", false}, {"FullFileSystem", true}};

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::ValuesIn(kFullDisks),
                         [](const ::testing::TestParamInfo<FullDisk>& disk) { return disk.param.name; });

} // namespace
