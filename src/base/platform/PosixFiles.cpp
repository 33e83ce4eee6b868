#include "base/platform/PosixFiles.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

QString SystemErrorText(int code)
{
    return qt_error_string(code);
}

bool SyncToDisk(const QString& path)
{
    // Read-only is enough: fsync() writes out the file's data, or a folder's entries, whatever the open mode.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}
