#include "store/BackupArchive.h"

#include "base/platform/AtomicFile.h"
#include "store/Sql.h"
#include "store/ZipErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <zip.h>

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

constexpr QFile::Permissions NewFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;

QString zipErrorText(const zip_error_t* error)
{
    return ZipErrorText(zip_error_code_zip(error),
                        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0);
}

// A code alone, as zip_open() and zip_fclose() give it; errno still holds the system's reason of a failed
// system call.
QString zipErrorText(int code, int systemError)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const bool system = zip_error_system_type(&error) == ZIP_ET_SYS;
    zip_error_fini(&error);
    return ZipErrorText(code, system ? systemError : 0);
}

QString cannotWriteArchive(const QString& path, const QString& reason)
{
    return QStringLiteral("无法写入备份文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotReadArchive(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取备份文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotWriteFile(const QString& path, const QString& reason)
{
    return QStringLiteral("无法写入文件 %1：%2，没有还原任何文件。").arg(QDir::toNativeSeparators(path), reason);
}

QString unsafeEntry(const QString& name)
{
    return QStringLiteral("备份文件中的条目“%1”不安全（绝对路径、含有“..”或是链接），没有还原任何文件。").arg(name);
}

quint16 readLe16(const char* p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 readLe32(const char* p)
{
    return quint32(readLe16(p)) | quint32(readLe16(p + 2)) << 16;
}

void orLe16(char* p, quint16 bits)
{
    const quint16 value = readLe16(p) | bits;
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
}

// libzip sets the language-encoding flag (bit 11) only for names that are not plain ASCII; the
// archive promises UTF-8 names either way, so the flag is set in the local and the central header
// of every entry. Header flags are outside every checksum. Expects an archive without comment.
bool markNamesUtf8(const QString& path, QString& reason)
{
    constexpr quint16 Utf8Names = 0x0800;
    constexpr int EndRecordSize = 22;
    constexpr int CentralHeaderSize = 46;
    constexpr int LocalHeaderSize = 30;
    reason = QStringLiteral("压缩文件结构不完整");
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < EndRecordSize || !file.seek(file.size() - EndRecordSize)) {
        reason = file.errorString();
        return false;
    }
    const QByteArray end = file.read(EndRecordSize);
    if (end.size() != EndRecordSize || readLe32(end.constData()) != 0x06054b50)
        return false;
    const quint16 entries = readLe16(end.constData() + 10);
    const qint64 centralOffset = readLe32(end.constData() + 16);
    if (!file.seek(centralOffset))
        return false;
    QByteArray central = file.read(readLe32(end.constData() + 12));
    qsizetype at = 0;
    for (quint16 n = 0; n < entries; ++n) {
        if (at + CentralHeaderSize > central.size() || readLe32(central.constData() + at) != 0x02014b50)
            return false;
        const char* header = central.constData() + at;
        const qint64 local = readLe32(header + 42);
        const qsizetype next =
            at + CentralHeaderSize + readLe16(header + 28) + readLe16(header + 30) + readLe16(header + 32);
        if (!file.seek(local))
            return false;
        QByteArray localHeader = file.read(LocalHeaderSize);
        if (localHeader.size() != LocalHeaderSize || readLe32(localHeader.constData()) != 0x04034b50)
            return false;
        orLe16(localHeader.data() + 6, Utf8Names);
        if (!file.seek(local) || file.write(localHeader) != LocalHeaderSize) {
            reason = file.errorString();
            return false;
        }
        orLe16(central.data() + at + 8, Utf8Names);
        at = next;
    }
    if (!file.seek(centralOffset) || file.write(central) != central.size() || !file.flush()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

// A name that is empty, absolute (also "C:" forms) or has a ".." part ("/" or "\" between folders): it could only
// have been meant to reach outside the folder it is unpacked into.
bool isUnsafeName(const QString& stored)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return true;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return true;
    return name.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

bool isLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

QString notABackup(const QString& archivePath, const QString& why)
{
    return QStringLiteral("这个文件不是 Lumo 的备份：%1 %2。没有还原任何文件。")
        .arg(QDir::toNativeSeparators(archivePath), why);
}

// Why the file at path is no entry database, or an empty text when it is one. The file is opened read-only and
// immutable, so that SQLite neither writes nor leaves a journal or WAL file beside it, whatever its header says.
QString whyNoEntryDatabase(const QString& path, const QString& archivePath, const QString& name)
{
    static const QByteArray Magic("SQLite format 3\0", 16);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotWriteFile(path, file.errorString());
    if (file.read(Magic.size()) != Magic)
        return notABackup(archivePath, QStringLiteral("中的“%1”不是 SQLite 数据库").arg(name));
    file.close();

    const QByteArray uri = "file:" + QFile::encodeName(path).toPercentEncoding("/") + "?mode=ro&immutable=1";
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    int rc =
        opened == SQLITE_OK ? sqlite3_prepare_v2(db.get(), Sql::EntryTableExists, -1, &statement, nullptr) : opened;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> query(statement, sqlite3_finalize);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(query.get());
    if (rc == SQLITE_ROW)
        return sqlite3_column_int(query.get(), 0) > 0
                   ? QString()
                   : notABackup(archivePath, QStringLiteral("中的数据库“%1”没有存档表“lumo”").arg(name));
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        return notABackup(archivePath, QStringLiteral("中的数据库“%1”已经损坏").arg(name));
    return cannotReadArchive(archivePath, QStringLiteral("检查其中的数据库时出错。"));
}

// Reads the entry whole into temp, then syncs and closes it, ready to be put in place; false with the reason when
// the entry cannot be read or the file cannot be written.
bool extractEntry(zip_t* zip, zip_uint64_t index, const QString& archivePath, AtomicFile& temp, QString& why)
{
    const QString target = temp.fileName();
    if (!temp.open()) {
        why = cannotWriteFile(target, temp.errorString());
        return false;
    }
    ZipFile file(zip_fopen_index(zip, index, 0));
    if (!file) {
        why = cannotReadArchive(archivePath, zipErrorText(zip_get_error(zip)));
        return false;
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            why = cannotReadArchive(archivePath, zipErrorText(zip_file_get_error(file.get())));
            return false;
        }
        if (got == 0)
            break;
        if (!temp.write(buffer.constData(), got)) {
            why = cannotWriteFile(target, temp.errorString());
            return false;
        }
    }
    // The checksum is compared here, once the whole entry has been read.
    const int closed = zip_fclose(file.release());
    if (closed != 0) {
        why = cannotReadArchive(archivePath, zipErrorText(closed, errno));
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME)) {
        QFile written(temp.temporaryPath());
        if (written.open(QIODevice::ReadOnly))
            written.setFileTime(QDateTime::fromSecsSinceEpoch(qint64(stat.mtime)), QFileDevice::FileModificationTime);
    }
    if (!temp.finish()) {
        why = cannotWriteFile(target, temp.errorString());
        return false;
    }
    return true;
}

} // namespace

bool BackupArchive::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool BackupArchive::write(const QString& databasePath, const QString& archivePath)
{
    m_error.clear();
    const QFileInfo database(databasePath);
    if (!database.isFile())
        return fail(QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(databasePath)));
    const QFileInfo target(archivePath);
    if (target.exists() && target.canonicalFilePath() == database.canonicalFilePath())
        return fail(QStringLiteral("备份文件不能是数据库文件本身：%1").arg(QDir::toNativeSeparators(archivePath)));
    if (target.isDir())
        return fail(cannotWriteArchive(archivePath, QStringLiteral("同名文件夹已存在")));

    // The old archive of this name stays until the new one is whole.
    AtomicFile temp(archivePath);
    temp.setNewFilePermissions(NewFilePermissions);
    if (!temp.open())
        return fail(cannotWriteArchive(archivePath, temp.errorString()));
    const QByteArray tempName = QFile::encodeName(temp.temporaryPath());

    int code = 0;
    ZipArchive archive(zip_open(tempName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        return fail(cannotWriteArchive(archivePath, zipErrorText(code, errno)));
    zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(databasePath).constData(), 0, -1);
    if (!source)
        return fail(cannotWriteArchive(archivePath, zipErrorText(zip_get_error(archive.get()))));
    const zip_int64_t index =
        zip_file_add(archive.get(), database.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail(cannotWriteArchive(archivePath, zipErrorText(zip_get_error(archive.get()))));
    }
    const auto entry = zip_uint64_t(index);
    if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_mtime(archive.get(), entry, time_t(database.lastModified().toSecsSinceEpoch()), 0) != 0)
        return fail(cannotWriteArchive(archivePath, zipErrorText(zip_get_error(archive.get()))));
    // Write errors (and a database that cannot be read) surface here, not earlier.
    if (zip_close(archive.get()) != 0)
        return fail(cannotWriteArchive(archivePath, zipErrorText(zip_get_error(archive.get()))));
    archive.release();

    QString reason;
    if (!markNamesUtf8(temp.temporaryPath(), reason))
        return fail(cannotWriteArchive(archivePath, reason));
    if (!temp.commit())
        return fail(cannotWriteArchive(archivePath, temp.errorString()));
    return true;
}

bool BackupArchive::restore(const QString& archivePath, const QString& folder, const QString& databaseName)
{
    m_error.clear();
    m_leftOut = 0;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return fail(QStringLiteral("应用程序文件夹不存在：%1").arg(QDir::toNativeSeparators(folder)));

    const QFileInfo source(archivePath);
    if (!source.isFile())
        return fail(cannotReadArchive(archivePath, ZipErrorText(ZIP_ER_NOENT)));
    // libzip takes an empty file for an empty archive; it is no archive at all.
    if (source.size() == 0)
        return fail(cannotReadArchive(archivePath, ZipErrorText(ZIP_ER_NOZIP)));
    int code = 0;
    ZipArchive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return fail(cannotReadArchive(archivePath, zipErrorText(code, errno)));
    zip_t* const zip = archive.get();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0)
        return fail(cannotReadArchive(archivePath, zipErrorText(zip_get_error(zip))));

    // Only the database is taken, yet every name is looked at: an archive with a name made to reach outside the
    // folder, or a link, was not written by Lumo, and its database is not trusted either.
    std::optional<zip_uint64_t> database;
    int others = 0;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        const char* raw = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(cannotReadArchive(archivePath, zipErrorText(zip_get_error(zip))));
        const QString name = QString::fromUtf8(raw);
        if (isUnsafeName(name) || isLinkEntry(zip, index))
            return fail(unsafeEntry(name));
        // Two entries of one name never get here: libzip refuses the archive when checking it on opening.
        if (name == databaseName)
            database = index;
        else if (!name.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('\\')))
            ++others;
    }
    if (!database)
        return fail(notABackup(archivePath, QStringLiteral("中没有数据库文件“%1”").arg(databaseName)));

    const QString target = root + QLatin1Char('/') + databaseName;
    if (QFileInfo(target).isDir())
        return fail(cannotWriteFile(target, QStringLiteral("同名文件夹已存在")));
    // The database is read whole (its checksum included) into a temporary file beside it and checked there; the
    // file in use is untouched until the new one is known to be whole and an entry database.
    AtomicFile temp(target);
    temp.setNewFilePermissions(NewFilePermissions);
    QString why;
    if (!extractEntry(zip, *database, archivePath, temp, why))
        return fail(why);
    archive.reset();
    why = whyNoEntryDatabase(temp.temporaryPath(), archivePath, databaseName);
    if (!why.isEmpty())
        return fail(why);
    if (!temp.commit())
        return fail(QStringLiteral("无法替换文件 %1：%2").arg(QDir::toNativeSeparators(target), temp.errorString()));
    m_leftOut = others;
    return true;
}
