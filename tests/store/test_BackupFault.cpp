/*
 * Checks that a restore killed part-way never leaves a half-written database. A database of about
 * 50 MB that does not compress is packed into an archive. For each kill point, a fresh small
 * database is made, a separate restore process is started, and it is killed once /proc shows it
 * has written that many bytes. After each kill the database file must equal the old or the new
 * bytes exactly, and at least one kill must have landed while writing. A final run, left to
 * finish, must succeed.
 */
#include "support/EntryDatabase.h"
#include "test_BackupSupport.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A database of about 50 MB that does not compress: the restore spends its time writing.
bool MakeLargeDatabase(const QString& path)
{
    if (!CreateEntryDatabase(path))
        return false;
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // The recursive query yields 1 to 50, one row each, so 50 random blobs of 1,000,000 bytes make
    // the file just over 50 MB; random bytes keep deflate from shrinking it.
    const bool filled = opened && sqlite3_exec(db,
                                               "CREATE TABLE filler(b BLOB);"
                                               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                               "WHERE x < 50) INSERT INTO filler SELECT randomblob(1000000) FROM n;",
                                               nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return filled;
}

// What a process has written so far, from /proc: the kill can then fall inside the restore.
qint64 BytesWrittenBy(qint64 pid)
{
    // wchar counts the bytes the process has passed to write calls; if the file cannot be read, 0
    // is returned and the caller keeps polling.
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

TEST(BackupFault, KillingARestoreLeavesTheOldOrTheNewDatabaseWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString app = dir.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(app));
    const QString db = app + QStringLiteral("/Pavex_Lumo.db");

    const QString large = dir.filePath(QStringLiteral("large.db"));
    ASSERT_TRUE(MakeLargeDatabase(large));
    const QByteArray newBytes = FileBytes(large);
    ASSERT_GT(newBytes.size(), 50'000'000);
    const QString archivePath = dir.filePath(QStringLiteral("large.zip"));
    // The archive also holds Custom/after.txt, which the final check expects not to appear in the
    // app folder.
    ASSERT_TRUE(WriteTestZip(archivePath, {{"Pavex_Lumo.db", newBytes}, {"Custom/after.txt", "after"}}, 1));

    // The child is killed once it has written this much, and once more after it may have ended.
    const qint64 killPoints[] = {1'000'000, 10'000'000, 30'000'000, 48'000'000, -1};
    int killedWhileWriting = 0;
    for (const qint64 written : killPoints) {
        SCOPED_TRACE(written);
        // Each kill point starts from a new one-entry database, so oldBytes is known exactly.
        QFile::remove(db);
        ASSERT_TRUE(CreateEntryDatabase(db));
        ASSERT_TRUE(InsertEntry(db, QStringLiteral("20240305142236000ABCDEF0123454"), QStringLiteral("2024-03-05"),
                                QStringLiteral("春天"), 0, QStringLiteral("春天,花朵")));
        const QByteArray oldBytes = FileBytes(db);

        QProcess child;
        child.start(QStringLiteral(LUMO_RESTORE_CHILD), {archivePath, app});
        ASSERT_TRUE(child.waitForStarted(5000));
        // The child prints a line before it begins restoring, so polling starts only once the
        // restore is under way.
        ASSERT_TRUE(child.waitForReadyRead(5000));
        qint64 seen = 0;
        if (written < 0) {
            // The -1 point only sleeps 150 ms before killing, so the child may already have
            // finished.
            QThread::msleep(150);
        } else {
            QElapsedTimer waited;
            waited.start();
            // Polls about every 200 microseconds for up to 20 seconds, stopping early if the child
            // exits.
            while (child.state() == QProcess::Running && waited.elapsed() < 20000) {
                seen = BytesWrittenBy(child.processId());
                if (seen >= written)
                    break;
                QThread::usleep(200);
            }
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));
        // Counted only when the child was killed rather than exiting, at a positive kill point it
        // had reached.
        if (child.exitStatus() == QProcess::CrashExit && seen >= written && written > 0)
            ++killedWhileWriting;

        const QByteArray now = FileBytes(db);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "torn database of " << now.size() << " bytes";
    }
    EXPECT_GT(killedWhileWriting, 0);

    // Whatever a killed run left behind does not stand in the way of the next one.
    QProcess child;
    child.start(QStringLiteral(LUMO_RESTORE_CHILD), {archivePath, app});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(FileBytes(db), newBytes);
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/Custom")));
}

} // namespace
