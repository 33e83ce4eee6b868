#include "export/WorksheetOutput.h"

#include "base/platform/AtomicFile.h"
#include "export/ExportError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name that is safe as one path component, whatever the environment says.
QString userComponent()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    QString safe;
    for (const QChar c : std::as_const(name)) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
            c == u'-' || c == u'.')
            safe.append(c);
    }
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe = QString::number(geteuid());
    return safe;
}

// Characters that no file system or desktop likes in a file name.
QString safeBaseName(const QString& baseName)
{
    QString out;
    for (const QChar c : baseName) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        out.append(c);
    }
    out = out.trimmed();
    if (out.isEmpty() || out.startsWith(u'.'))
        out = QStringLiteral("Lumo");
    return out;
}
} // namespace

QString WorksheetOutput::documentsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("lumo-") + userComponent());
    const QByteArray native = QFile::encodeName(folder);

    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        throw ExportError(
            QStringLiteral("无法建立临时文档文件夹“%1”：%2").arg(QDir::toNativeSeparators(folder), systemError(errno)));
    }
    struct stat info;
    if (::lstat(native.constData(), &info) != 0) {
        throw ExportError(
            QStringLiteral("无法使用临时文档文件夹“%1”：%2").arg(QDir::toNativeSeparators(folder), systemError(errno)));
    }
    // Someone else's folder, or a link planted in a shared temporary folder, is never written into.
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        throw ExportError(QStringLiteral("无法使用临时文档文件夹“%1”：它不是属于当前用户的文件夹。")
                              .arg(QDir::toNativeSeparators(folder)));
    }
    // Exactly 0700: nobody else reads the worksheets, and a folder of ours that lost its write bit is mended
    // instead of failing every export.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        throw ExportError(
            QStringLiteral("无法使用临时文档文件夹“%1”：%2").arg(QDir::toNativeSeparators(folder), systemError(errno)));
    }
    return folder;
}

QString WorksheetOutput::writeNew(const QString& folder, const QString& baseName, const QByteArray& bytes)
{
    const auto writeFailed = [&](const QString& reason) {
        return ExportError(
            QStringLiteral("无法在文件夹“%1”中写入文档：%2").arg(QDir::toNativeSeparators(folder), reason));
    };
    // The first free one of these names is taken, so two exports in the same second never overwrite each other.
    const QString stem =
        safeBaseName(baseName) + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    QStringList names{stem + QStringLiteral(".docx")};
    for (int attempt = 2; attempt < 1000; ++attempt)
        names << stem + QStringLiteral("-%1.docx").arg(attempt);
    AtomicFile file(folder, names);
    // Readable by the user alone, like the folder.
    file.setNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw writeFailed(file.errorString());
    return file.fileName();
}

void WorksheetOutput::writeTo(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path, AtomicFile::Existing::Rewrite);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw ExportError(
            QStringLiteral("无法写入文档“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

bool WorksheetOutput::handOverSuppressed()
{
    return qEnvironmentVariableIsSet("LUMO_NO_OPEN");
}

void WorksheetOutput::handOver(const QString& path)
{
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {path})) {
        throw ExportError(QStringLiteral("文档已保存为“%1”，但无法用默认程序打开它，请手动打开这个文件。")
                              .arg(QDir::toNativeSeparators(path)));
    }
}
