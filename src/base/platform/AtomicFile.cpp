#include "base/platform/AtomicFile.h"

#include "base/platform/PosixFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest name of one folder entry on the file systems in use (NAME_MAX), in bytes of the encoded name.
constexpr qsizetype MaxNameBytes = 255;
constexpr int MaxCreateAttempts = 100;
// A chain of links longer than this is a loop.
constexpr int MaxLinkHops = 40;

// ".<name>.XXXXXX" with six random letters or digits; a long name is cut so that the whole still fits.
QString temporaryName(QString name)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix = QStringLiteral(".");
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    while (!name.isEmpty() && QFile::encodeName(u'.' + name + suffix).size() > MaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return u'.' + name + suffix;
}

// The file that a path names once every link on the way is followed; the path itself when it is no link.
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < MaxLinkHops && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Reasons in the words Qt's own save file uses, so that its translation catalogue has them.
QString notWritableReason(const QString& path)
{
    return QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(path);
}

QString folderReason()
{
    return QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
}

QString noFreeNameReason()
{
    return QStringLiteral("找不到未被占用的文件名。");
}

// A file system that cannot sync a file says so with one of these; the file is then as written as it gets.
bool syncUnsupported(int error)
{
    return error == EINVAL || error == ENOTSUP;
}

} // namespace

AtomicFile::AtomicFile(const QString& target, Existing existing)
    : m_fileName(target), m_folder(QFileInfo(target).absolutePath()), m_replacedPath(target), m_existing(existing)
{
}

AtomicFile::AtomicFile(const QString& folder, const QStringList& names)
    : m_fileName(names.isEmpty() ? QString() : QDir(folder).filePath(names.first())), m_folder(folder), m_names(names),
      m_takesNewName(true)
{
}

AtomicFile::~AtomicFile()
{
    closeHandle();
    if (!m_committed && !m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
}

bool AtomicFile::fail(const QString& reason)
{
    m_error = reason;
    return false;
}

bool AtomicFile::failWithErrno()
{
    return fail(SystemErrorText(errno));
}

void AtomicFile::closeHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool AtomicFile::open()
{
    m_error.clear();
    if (!m_temporaryPath.isEmpty())
        return fail(SystemErrorText(EBUSY));
    if (m_takesNewName && m_names.isEmpty())
        return fail(noFreeNameReason());
    if (!m_takesNewName && m_existing == Existing::Rewrite) {
        const QFileInfo existing(m_fileName);
        // Asked for the effective user, the one whose rights the writes would use.
        if (existing.exists() &&
            ::faccessat(AT_FDCWD, QFile::encodeName(m_fileName).constData(), W_OK, AT_EACCESS) != 0)
            return fail(notWritableReason(m_fileName));
        if (existing.isDir())
            return fail(folderReason());
        m_replacedPath = followLinks(m_fileName);
        m_folder = QFileInfo(m_replacedPath).absolutePath();
    }

    const QString stem = m_takesNewName ? m_names.first() : QFileInfo(m_replacedPath).fileName();
    for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
        const QString path = QDir(m_folder).filePath(temporaryName(stem));
        // Created as any new file is, so that its mode shows what the umask allows; closed to others at once.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failWithErrno();
        }
        m_fd = fd;
        m_temporaryPath = path;
        struct stat info;
        m_createdMode = ::fstat(fd, &info) == 0 ? info.st_mode & 07777 : 0600;
        ::fchmod(fd, 0600);
        return true;
    }
    return fail(SystemErrorText(EEXIST));
}

bool AtomicFile::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return fail(SystemErrorText(EBADF));
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_writeFailed = true;
            return failWithErrno();
        }
        // A write that takes no byte and names no reason would repeat for ever.
        if (written == 0) {
            m_writeFailed = true;
            return fail(SystemErrorText(EIO));
        }
        done += written;
    }
    return true;
}

bool AtomicFile::write(const QByteArray& bytes)
{
    return write(bytes.constData(), bytes.size());
}

bool AtomicFile::finish()
{
    if (m_finished)
        return true;
    if (m_temporaryPath.isEmpty())
        return fail(SystemErrorText(EBADF));
    // A file that lost bytes is never put in place; the reason of the failed write stands.
    if (m_writeFailed)
        return false;
    // A library may have put a file of its own under the temporary name: everything below goes by the name.
    closeHandle();
    const QFileInfo replaced(m_replacedPath);
    if (!m_replacedPath.isEmpty() && replaced.exists()) {
        QFile::setPermissions(m_temporaryPath, replaced.permissions());
    } else if (m_newPermissions) {
        QFile::setPermissions(m_temporaryPath, *m_newPermissions);
    } else {
        ::chmod(QFile::encodeName(m_temporaryPath).constData(), m_createdMode);
    }
    if (!SyncToDisk(m_temporaryPath) && !syncUnsupported(errno))
        return failWithErrno();
    m_finished = true;
    return true;
}

bool AtomicFile::commit()
{
    if (m_committed)
        return true;
    if (!finish())
        return false;
    if (!m_takesNewName) {
        if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_replacedPath).constData()) !=
            0)
            return failWithErrno();
    } else if (!claimFreeName()) {
        return false;
    }
    m_committed = true;
    // The new name must reach the disk too, or a power cut could bring back the old file. The file is in place
    // already and no failure here could undo that: the result is not a failure of the commit.
    SyncToDisk(m_folder);
    return true;
}

bool AtomicFile::claimFreeName()
{
    const QByteArray temporary = QFile::encodeName(m_temporaryPath);
    for (const QString& name : std::as_const(m_names)) {
        const QString path = QDir(m_folder).filePath(name);
        const QByteArray native = QFile::encodeName(path);
        // link() takes the name only if it is free: two writers in the same moment never replace each other.
        if (::link(temporary.constData(), native.constData()) == 0) {
            ::unlink(temporary.constData());
            m_fileName = path;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP)
            return failWithErrno();
        // A file system without hard links: a rename that refuses to replace, or, where even that is missing,
        // a rename to a name seen free a moment before, which is all such a file system offers.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) == 0) {
            m_fileName = path;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return failWithErrno();
        if (QFileInfo::exists(path))
            continue;
        if (::rename(temporary.constData(), native.constData()) != 0)
            return failWithErrno();
        m_fileName = path;
        return true;
    }
    return fail(noFreeNameReason());
}
