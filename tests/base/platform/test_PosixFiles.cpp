/*
 * Checks two helpers: SystemErrorText turns errno codes into the system's own messages, and
 * SyncToDisk accepts files and folders and, when it fails, leaves the reason in errno.
 */
#include "base/platform/PosixFiles.h"

#include "support/FileBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(PosixFilesTest, SystemErrorTextGivesTheSystemsReason)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied"},
        {ENOSPC, "No space left on device"},
        {EFBIG, "File too large"},
        {EISDIR, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemErrorText(c.code), QString::fromUtf8(c.text));
    }
}

TEST(PosixFilesTest, SyncToDiskTakesFilesAndFoldersAndSaysWhyNot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    writeBytes(file, "text");
    const struct
    {
        const char* what;
        QString path;
        bool synced;
        int error;
    } cases[] = {
        {"a file", file, true, 0},
        {"a folder", dir.path(), true, 0},
        {"a missing file", dir.filePath(QStringLiteral("missing.txt")), false, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // errno is cleared first so a stale code cannot pass as the reason; it is read only when
        // syncing fails.
        errno = 0;
        const bool synced = SyncToDisk(c.path);
        const int error = synced ? 0 : errno;
        EXPECT_EQ(synced, c.synced);
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
