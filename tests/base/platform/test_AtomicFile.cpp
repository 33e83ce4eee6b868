/*
 * Gtest cases check AtomicFile against a real temporary folder. open() creates a hidden temporary
 * beside the target and write() fills it. finish() ends writing without putting anything in place,
 * and only commit() makes the new bytes visible under the target's name. Destroying an uncommitted
 * object must remove the temporary and leave the target untouched. Every case then inspects the
 * folder with entriesOf and modeOf, so a stray temporary or a changed mode fails it. Most cases
 * run in both Existing modes, which differ for links and read-only files. Faults come from the
 * support helpers: a file size limit, an unprivileged user and folders with permissions taken
 * away.
 */
#include "base/platform/AtomicFile.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

using Existing = AtomicFile::Existing;

// Loop source for the cases that must hold the same in both modes; modeName turns each value into
// the trace label.
const Existing BothModes[] = {Existing::Replace, Existing::Rewrite};

const char* modeName(Existing existing)
{
    // Any value other than Replace is labelled Rewrite.
    return existing == Existing::Replace ? "Replace" : "Rewrite";
}

// Every entry of the folder, hidden ones and broken links too, sorted by name.
QStringList entriesOf(const QString& folder)
{
    // System makes broken links and other non-regular entries count, so a leftover of any kind
    // changes the list and fails the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Gives the permission bits of the file at path, or 0 when stat fails, so a missing file can never
// match an expected mode.
unsigned modeOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file type bits and keeps permission, setuid, setgid and sticky bits; a
    // regular file with rw-r--r-- gives 0644 rather than 0100644.
    return info.st_mode & 07777;
}

// Sets the umask while it lives and puts the old one back.
class Umask
{
public:
    // umask() returns the previous mask, which is stored here so the destructor can put it back;
    // copying is deleted so that happens exactly once.
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    // The mask in force before this object set its own.
    mode_t m_saved;
};

// ---- replacing ----

TEST(AtomicFileTest, ACommittedWriteReplacesTheTargetWhole)
{
    // Each case runs in both modes and expects the target to hold exactly the written bytes; the
    // shorter-than-before and empty cases would fail if any tail of the old content survived.
    const struct
    {
        const char* what;
        const char* before; // null: no file yet
        const char* written;
    } cases[] = {
        {"a new file", nullptr, "new text"},
        {"longer than the old file", "old", "a text longer than the old one"},
        {"shorter than the old file", "an old text longer than the new one", "new"},
        {"empty", "old", ""},
    };
    for (const auto& c : cases) {
        for (const Existing existing : BothModes) {
            SCOPED_TRACE(std::string(c.what) + ", " + modeName(existing));
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("target.txt"));
            // A null before leaves the folder empty, so open() has to create the target itself.
            if (c.before)
                writeBytes(target, c.before);

            AtomicFile file(target, existing);
            ASSERT_TRUE(file.open()) << file.errorString().toStdString();
            ASSERT_TRUE(file.write(QByteArray(c.written))) << file.errorString().toStdString();
            ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

            EXPECT_EQ(readBytes(target), QByteArray(c.written));
            EXPECT_EQ(file.fileName(), target);
            // Only the target may be listed: after commit the temporary must be gone under its own
            // name.
            EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("target.txt")});
        }
    }
}

TEST(AtomicFileTest, TheTemporaryFileIsHiddenBesideTheTargetAndAppearsOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    writeBytes(target, "old");
    AtomicFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(QByteArray("new")));

    // The path is queried while the file is open, before finish() or commit().
    const QFileInfo temporary(file.temporaryPath());
    EXPECT_EQ(temporary.absolutePath(), QFileInfo(target).absolutePath());
    // The expected name is a dot, the target's name, a dot and six characters, the same length as
    // the XXXXXX template, in the target's own folder.
    EXPECT_TRUE(temporary.fileName().startsWith(QStringLiteral(".target.txt."))) << temporary.fileName().toStdString();
    EXPECT_EQ(temporary.fileName().size(), QStringLiteral(".target.txt.XXXXXX").size());
    EXPECT_EQ(modeOf(file.temporaryPath()), 0600u) << "nobody else reads the file before it is in place";
    EXPECT_EQ(readBytes(target), QByteArray("old"));

    // finish() must succeed while the target still reads "old"; commit() then shows the new bytes
    // and the temporary path no longer exists.
    ASSERT_TRUE(file.finish());
    EXPECT_EQ(readBytes(target), QByteArray("old")) << "finish() alone puts nothing in place";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(file.temporaryPath()));
}

TEST(AtomicFileTest, WhatIsNotCommittedIsRemovedAndTheTargetStaysAsItWas)
{
    // Where the object is abandoned: right after open, after a write, or after finish.
    enum class Stop
    {
        AfterOpen,
        AfterWrite,
        AfterFinish
    };
    const struct
    {
        const char* what;
        Stop stop;
    } cases[] = {
        {"opened", Stop::AfterOpen},
        {"written", Stop::AfterWrite},
        {"finished", Stop::AfterFinish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.txt"));
        writeBytes(target, "old");
        {
            AtomicFile file(target);
            ASSERT_TRUE(file.open());
            if (c.stop != Stop::AfterOpen) {
                // A non-empty write makes the abandoned temporary hold real content, so its
                // removal is tested on a file with data.
                ASSERT_TRUE(file.write(QByteArray(5000, 'x')));
            }
            if (c.stop == Stop::AfterFinish) {
                ASSERT_TRUE(file.finish());
            }
            // Inside the scope the target and its temporary both exist; leaving the scope destroys
            // the uncommitted object, which must remove the temporary.
            EXPECT_EQ(entriesOf(dir.path()).size(), 2);
        }
        // The target is still "old" and is the only entry, whatever step was last reached.
        EXPECT_EQ(readBytes(target), QByteArray("old"));
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("target.txt")});
    }
}

// A full disk, a folder that may not be written and a folder in the file's place: the step that fails says
// why, the old file keeps every byte and no temporary file is left.
TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileByteForByteAndNothingElse)
{
    enum class Fault
    {
        FileSizeLimit,
        UnwritableFolder,
        FolderAtTarget
    };
    const struct
    {
        const char* what;
        Fault fault;
        Existing existing;
        const char* reason;
    } cases[] = {
        {"file size limit, replacing", Fault::FileSizeLimit, Existing::Replace, "File too large"},
        {"file size limit, rewriting", Fault::FileSizeLimit, Existing::Rewrite, "File too large"},
        {"folder without write permission, replacing", Fault::UnwritableFolder, Existing::Replace, "Permission denied"},
        {"folder without write permission, rewriting", Fault::UnwritableFolder, Existing::Rewrite, "Permission denied"},
        {"a folder in place of the target, replacing", Fault::FolderAtTarget, Existing::Replace, "Is a directory"},
        {"a folder in place of the target, rewriting", Fault::FolderAtTarget, Existing::Rewrite,
         "Filename refers to a directory"},
    };
    // CR LF line ends in the old content let the check see that not one byte of it was rewritten.
    const QByteArray before("[System]\r\nSkin=old\r\n");
    // 4000 bytes exceed the 1024-byte limit used in the FileSizeLimit cases, so the write cannot
    // complete.
    const QByteArray written(4000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // The folder of the file: ours, or one that its user may enter and read but not write.
        QString folder = dir.path();
        QString target = dir.filePath(QStringLiteral("target.txt"));
        if (c.fault == Fault::UnwritableFolder) {
            // The outer folder gains execute for others so the unprivileged user can reach the
            // locked folder inside it.
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther));
            folder = dir.filePath(QStringLiteral("locked"));
            ASSERT_TRUE(QDir().mkdir(folder));
            target = folder + QStringLiteral("/target.txt");
        }
        if (c.fault == Fault::FolderAtTarget) {
            ASSERT_TRUE(QDir().mkdir(target));
            writeBytes(target + QStringLiteral("/inside.txt"), before);
        } else {
            writeBytes(target, before);
        }
        // Taken before the fault is set up, so the final comparison shows that no temporary was
        // left.
        const QStringList entriesBefore = entriesOf(folder);
        if (c.fault == Fault::UnwritableFolder) {
            // The file itself is the user's to write; only the folder is not.
            ASSERT_TRUE(UnprivilegedUser::handOver(target));
            // Read and execute only, for everyone: the user can open the target but cannot create
            // anything in the folder beside it.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        }

        {
            // Limit and user live only in this block, so they are lifted before the checks below
            // read the files.
            std::optional<FileSizeLimit> limit;
            std::optional<UnprivilegedUser> user;
            if (c.fault == Fault::FileSizeLimit)
                limit.emplace(1024);
            if (c.fault == Fault::UnwritableFolder)
                user.emplace();
            AtomicFile file(target, c.existing);
            // The chain stops at the first step that fails, and errorString must then hold that
            // step's reason from the table.
            EXPECT_FALSE(file.open() && file.write(written) && file.commit());
            EXPECT_EQ(file.errorString(), QString::fromUtf8(c.reason));
        }

        // The owner's write permission is given back, so the locked folder can be removed with the
        // rest of dir.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner));
        if (c.fault == Fault::FolderAtTarget) {
            EXPECT_TRUE(QFileInfo(target).isDir());
            EXPECT_EQ(readBytes(target + QStringLiteral("/inside.txt")), before);
        } else {
            EXPECT_EQ(readBytes(target), before);
        }
        EXPECT_EQ(entriesOf(folder), entriesBefore);
    }
}

TEST(AtomicFileTest, AWriteIntoAMissingFolderFailsWithTheReason)
{
    for (const Existing existing : BothModes) {
        SCOPED_TRACE(modeName(existing));
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing"));
        AtomicFile file(missing + QStringLiteral("/target.txt"), existing);
        // open() fails with the system's reason and must not create the missing folder; write()
        // and commit() then fail too instead of acting on a file never opened.
        EXPECT_FALSE(file.open());
        EXPECT_EQ(file.errorString(), QStringLiteral("No such file or directory"));
        EXPECT_FALSE(file.write(QByteArray("x")));
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_EQ(entriesOf(dir.path()), QStringList());
    }
}

// Replace puts a regular file where the link was and leaves the linked file at "old"; Rewrite
// writes through the link, so both names read "new".
TEST(AtomicFileTest, ALinkIsReplacedOrWrittenThroughByMode)
{
    const struct
    {
        Existing existing;
        bool linkStays;
        const char* linkReads;
        const char* fileReads;
    } cases[] = {
        {Existing::Replace, false, "new", "old"},
        {Existing::Rewrite, true, "new", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(modeName(c.existing));
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        writeBytes(real, "old");
        ASSERT_TRUE(QFile::link(real, link));

        AtomicFile file(link, c.existing);
        ASSERT_TRUE(file.open() && file.write(QByteArray("new")) && file.commit()) << file.errorString().toStdString();

        EXPECT_EQ(QFileInfo(link).isSymLink(), c.linkStays);
        EXPECT_EQ(readBytes(link), QByteArray(c.linkReads));
        EXPECT_EQ(readBytes(real), QByteArray(c.fileReads));
        // Either way exactly the two names remain and no temporary is left.
        EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
    }
}

TEST(AtomicFileTest, AFileItsUserMayNotWriteIsReplacedButNeverRewritten)
{
    const struct
    {
        Existing existing;
        bool replaced;
    } cases[] = {
        {Existing::Replace, true},
        {Existing::Rewrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(modeName(c.existing));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.txt"));
        writeBytes(target, "old");
        // The target becomes read-only for everyone, owner included.
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Root writes any file: the folder is handed to an ordinary user, the file is not.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::WriteOther |
                                                          QFile::ExeOther | QFile::ReadOther));
        {
            UnprivilegedUser user;
            // A failed handOver is accepted only when the unprivileged user is not active.
            ASSERT_TRUE(UnprivilegedUser::handOver(dir.path()) || !user.active());
            AtomicFile file(target, c.existing);
            // Replace succeeds despite the file's read-only mode; Rewrite refuses, with a message
            // naming the target, and the file stays "old".
            EXPECT_EQ(file.open() && file.write(QByteArray("new")) && file.commit(), c.replaced);
            EXPECT_EQ(file.errorString(),
                      c.replaced ? QString() : QStringLiteral("Existing file %1 is not writable").arg(target));
        }
        EXPECT_EQ(readBytes(target), QByteArray(c.replaced ? "new" : "old"));
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("target.txt")});
    }
}

TEST(AtomicFileTest, TheReplacedFilesPermissionsAreKeptAndANewFileGetsItsOwn)
{
    // With umask 027, a file created with 0666 ends up 0640, the value expected when no
    // permissions are given.
    const Umask umask(027);
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    constexpr QFile::Permissions ReadableByAll = OwnerOnly | QFile::ReadGroup | QFile::ReadOther;
    const struct
    {
        const char* what;
        unsigned before; // 0: no file yet
        std::optional<QFile::Permissions> newFilePermissions;
        unsigned expected;
    } cases[] = {
        {"an existing file keeps its own", 0604, OwnerOnly, 0604},
        {"a new file gets those given", 0, ReadableByAll, 0644},
        {"a new file gets owner-only when asked", 0, OwnerOnly, 0600},
        {"a new file gets what the umask leaves", 0, std::nullopt, 0640},
    };
    for (const auto& c : cases) {
        for (const Existing existing : BothModes) {
            SCOPED_TRACE(std::string(c.what) + ", " + modeName(existing));
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("target.txt"));
            if (c.before) {
                writeBytes(target, "old");
                // chmod sets the exact mode, since a file created by writeBytes is shaped by the
                // 027 umask.
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
            }
            AtomicFile file(target, existing);
            if (c.newFilePermissions)
                file.setNewFilePermissions(*c.newFilePermissions);
            ASSERT_TRUE(file.open() && file.write(QByteArray("new")) && file.commit())
                << file.errorString().toStdString();
            EXPECT_EQ(modeOf(target), c.expected);
        }
    }
}

TEST(AtomicFileTest, AnotherLibraryMayWriteAndEvenReplaceTheTemporaryFileByName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("archive.zip"));
    writeBytes(target, "old archive");
    AtomicFile file(target);
    file.setNewFilePermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(file.open());
    // As libzip does: its own file beside, renamed over the name it was given.
    const QString own = file.temporaryPath() + QStringLiteral(".lib");
    writeBytes(own, "new archive");
    // After the rename another file sits at temporaryPath; commit must put in place whatever is at
    // that path, not the file that open created.
    ASSERT_EQ(::rename(QFile::encodeName(own).constData(), QFile::encodeName(file.temporaryPath()).constData()), 0);
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

    EXPECT_EQ(readBytes(target), QByteArray("new archive"));
    // The extra file is gone too, since it was renamed onto the temporary's name.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("archive.zip")});
}

TEST(AtomicFileTest, ATargetNameNearTheLongestAFolderHoldsStillWorks)
{
    QTemporaryDir dir;
    // 250 bytes: the hidden name would be longer than a folder entry may be if it were not shortened.
    const QString name = QString(246, u'a') + QStringLiteral(".txt");
    // A dot in front and a dot with six characters behind would make 1 + 250 + 1 + 6 = 258 bytes,
    // over the 255 a name may usually have.
    const QString target = dir.filePath(name);
    AtomicFile file(target);
    ASSERT_TRUE(file.open() && file.write(QByteArray("new")) && file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{name});
}

// ---- a new name ----

TEST(AtomicFileTest, ANewFileTakesTheFirstFreeNameAndNeverReplacesOne)
{
    // Candidates are tried in order and the first absent name wins; a taken name is never
    // overwritten.
    const QStringList names{QStringLiteral("sheet.docx"), QStringLiteral("sheet-2.docx"),
                            QStringLiteral("sheet-3.docx")};
    const struct
    {
        const char* what;
        QStringList taken;
        const char* expected; // null: no name is free
    } cases[] = {
        {"all free", {}, "sheet.docx"},
        {"first taken", {"sheet.docx"}, "sheet-2.docx"},
        {"first two taken", {"sheet.docx", "sheet-2.docx"}, "sheet-3.docx"},
        {"only the second taken", {"sheet-2.docx"}, "sheet.docx"},
        {"all taken", {"sheet.docx", "sheet-2.docx", "sheet-3.docx"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const QString& name : c.taken)
            writeBytes(dir.filePath(name), "taken " + QFile::encodeName(name));

        QStringList expectedEntries = c.taken;
        {
            // The folder-and-names constructor settles the name at commit, not at open: open
            // succeeds even when every name is taken.
            AtomicFile file(dir.path(), names);
            ASSERT_TRUE(file.open());
            ASSERT_TRUE(file.write(QByteArray("new sheet")));
            const bool committed = file.commit();
            if (c.expected) {
                ASSERT_TRUE(committed) << file.errorString().toStdString();
                EXPECT_EQ(file.fileName(), dir.filePath(QString::fromUtf8(c.expected)));
                EXPECT_EQ(readBytes(file.fileName()), QByteArray("new sheet"));
                expectedEntries << QString::fromUtf8(c.expected);
            } else {
                EXPECT_FALSE(committed);
                // When no name is free commit fails with this Chinese message.
                EXPECT_EQ(file.errorString(), QStringLiteral("找不到未被占用的文件名。"));
            }
        }
        // Taken files still hold their own bytes, whichever name the new file got.
        for (const QString& name : c.taken)
            EXPECT_EQ(readBytes(dir.filePath(name)), "taken " + QFile::encodeName(name));
        // The expected list is sorted because entriesOf sorts by name.
        expectedEntries.sort();
        EXPECT_EQ(entriesOf(dir.path()), expectedEntries);
    }
}

// A folder and a dangling link each occupy a name although neither is a regular file, so c.docx is
// chosen.
TEST(AtomicFileTest, ANameTakenByAFolderOrABrokenLinkIsPassedOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.docx")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("b.docx"))));
    AtomicFile file(dir.path(), {QStringLiteral("a.docx"), QStringLiteral("b.docx"), QStringLiteral("c.docx")});
    ASSERT_TRUE(file.open() && file.write(QByteArray("new")) && file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(file.fileName(), dir.filePath(QStringLiteral("c.docx")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("b.docx"))).isSymLink());
    // The link is not followed: writing through it would have created nowhere.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

TEST(AtomicFileTest, ANewFileThatCannotBeWrittenWholeLeavesNoName)
{
    QTemporaryDir dir;
    {
        // The limit lasts for this block only, so it no longer applies when the folder is listed
        // at the end.
        const FileSizeLimit limit(1024);
        AtomicFile file(dir.path(), {QStringLiteral("sheet.docx")});
        ASSERT_TRUE(file.open());
        // write() fails past the 1024-byte limit with the system's reason.
        EXPECT_FALSE(file.write(QByteArray(4000, 'x')));
        EXPECT_EQ(file.errorString(), QStringLiteral("File too large"));
        EXPECT_FALSE(file.commit()) << "what was written is incomplete";
        // commit() refuses as well and keeps the first error, so an incomplete file never takes
        // the name.
        EXPECT_EQ(file.errorString(), QStringLiteral("File too large"));
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList());
}

} // namespace
