#include "worksheets/WorksheetOutput.h"

#include "base/platform/AtomicFile.h"
#include "base/platform/PosixFiles.h"
#include "document/ExportError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString FolderName = QStringLiteral("Lumo练习卷");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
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

QString WorksheetOutput::chooseAnotherFolderText()
{
    return QStringLiteral("请打开“数据备份、还原与帮助”页，用“文档文件夹…”另选一个可以写入的文件夹。");
}

QString WorksheetOutput::defaultDocumentsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(FolderName);
}

QString WorksheetOutput::folderFor(const QString& setting)
{
    return setting.isEmpty() ? defaultDocumentsFolder() : setting;
}

QString WorksheetOutput::documentsFolder(const QString& chosen)
{
    const QString folder = QDir::cleanPath(folderFor(chosen));
    const QFileInfo info(folder);
    if (!info.isDir() && !QDir().mkpath(folder)) {
        throw ExportError(
            QStringLiteral("无法建立文档文件夹“%1”。%2").arg(native(folder), chooseAnotherFolderText()));
    }
    // Asked of the system for the user we run as, so that a folder that only looks writable is refused before
    // any work.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        throw ExportError(QStringLiteral("无法在文档文件夹“%1”中写入：%2。%3")
                              .arg(native(folder), SystemErrorText(errno),
                                   chooseAnotherFolderText()));
    }
    return folder;
}

QString WorksheetOutput::settingFor(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean == QDir::cleanPath(defaultDocumentsFolder()) ? QString() : clean;
}

QStringList WorksheetOutput::newNames(const QString& baseName, const QDateTime& when, const QString& suffix)
{
    // Dots in the time, since Windows and some desktops refuse ":" in a name.
    const QString stem = safeBaseName(baseName) + when.toString(QStringLiteral(" yyyy-MM-dd HH.mm.ss"));
    QStringList names{stem + suffix};
    for (int attempt = 2; attempt < 1000; ++attempt)
        names << stem + QStringLiteral(" (%1)").arg(attempt) + suffix;
    return names;
}

QString WorksheetOutput::freePath(const QString& folder, const QString& baseName, const QDateTime& when,
                                  const QString& suffix)
{
    const QDir dir(folder);
    const QStringList names = newNames(baseName, when, suffix);
    for (const QString& name : names) {
        // A dangling link takes a name too.
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink())
            return info.filePath();
    }
    return dir.filePath(names.constLast());
}

QString WorksheetOutput::writeNew(const QString& folder, const QString& baseName, const QByteArray& bytes,
                                  const QDateTime& when, const QString& suffix)
{
    // The first free name is taken, so two exports in the same second never overwrite each other.
    AtomicFile file(folder, newNames(baseName, when, suffix));
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        throw ExportError(QStringLiteral("无法在文件夹“%1”中写入文档：%2。%3")
                              .arg(native(folder), file.errorString(), chooseAnotherFolderText()));
    }
    return file.fileName();
}

void WorksheetOutput::writeTo(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path, AtomicFile::Existing::Rewrite);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw ExportError(QStringLiteral("无法写入文档“%1”：%2").arg(native(path), file.errorString()));
}
