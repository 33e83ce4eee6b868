#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>

/*
 * A file that appears whole or not at all. It is written under a hidden temporary name beside its target
 * (".<name>.XXXXXX"), by write() or by another library through temporaryPath(); commit() then makes sure every
 * byte is on the disk and puts the file in place in one step:
 *
 *  - replacing: renamed over the target, so a reader sees the old file or the new one, never a mix;
 *  - a new name: linked under the first name of a given list that is free in the folder; an existing file is
 *    never replaced, even when another process takes a name at the same moment (a file system without hard
 *    links gets a rename that refuses to replace, where it has one).
 *
 * The folder is synced after the file is in place, so that the new name survives a power cut.
 *
 * A file that is not committed (a failed write, an early return, a thrown exception) is removed by the
 * destructor, so a failure leaves the old target untouched and nothing else behind. errorString() gives the
 * system's reason, for the caller to put into its own sentence.
 *
 *     AtomicFile file(path);
 *     if (!file.open() || !file.write(bytes) || !file.commit())
 *         return fail(file.errorString());
 */
class AtomicFile
{
public:
    // What happens to the file at the target's path when replacing.
    enum class Existing
    {
        // The new file takes the path, whatever was there: a file (read-only or not) or a link.
        Replace,
        // The file is rewritten as if in place: a link keeps pointing at it and the file it points to is the one
        // replaced; a file the user may not write, or a folder, is refused.
        Rewrite,
    };

    // On commit, the file replaces target.
    explicit AtomicFile(const QString& target, Existing existing = Existing::Replace);
    // On commit, the file takes the first name of names (in this order) that is free in folder.
    AtomicFile(const QString& folder, const QStringList& names);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The permissions of the new file when no file is at the target. By default a new file gets what any newly
    // created file gets here (the umask applies); a file that replaces another takes over its permissions.
    void setNewFilePermissions(QFileDevice::Permissions permissions) { m_newPermissions = permissions; }

    // Creates the temporary file, empty and readable by its owner alone until commit.
    bool open();
    // Appends bytes to the temporary file: every byte, or false with the reason (a full disk, a size limit).
    // After a failed write the file is never committed.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes);
    // The temporary file's path, for a library that writes the file by name; it may even replace the file
    // there with one of its own. Empty before open().
    QString temporaryPath() const { return m_temporaryPath; }

    // The first half of commit(), for callers that put several files in place together only once every one
    // of them is ready: gives the file its final permissions, syncs it to the disk and closes it.
    bool finish();
    // finish() when not done yet, then puts the file in place and syncs the folder. Once committed, the file
    // is no longer removed.
    bool commit();

    // The target, or after a commit with a list of names the path that the file took.
    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);
    bool failWithErrno();
    bool claimFreeName();
    void closeHandle();

    // Where the file goes: the target as given, its folder and the path that a rename replaces.
    QString m_fileName;
    QString m_folder;
    QString m_replacedPath;
    QStringList m_names;
    bool m_takesNewName = false;
    Existing m_existing = Existing::Replace;
    std::optional<QFileDevice::Permissions> m_newPermissions;

    QString m_temporaryPath;
    int m_fd = -1;
    unsigned m_createdMode = 0; // what the system gave the temporary file at creation (umask applied)
    bool m_writeFailed = false;
    bool m_finished = false;
    bool m_committed = false;
    QString m_error;
};
