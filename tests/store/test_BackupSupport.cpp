/*
 * Implements the archive and file helpers the backup tests share, using libzip and the SQLite C
 * API directly. WriteTestZip builds an archive entry by entry and can set Unix modes the program
 * never writes; ReadTestZip gives back each entry's name and bytes. The remaining functions read,
 * write and list plain files and build database files in a throwaway folder. Failures come back as
 * false or as an empty result, with no further detail.
 */
#include "test_BackupSupport.h"

#include "store/Sql.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <memory>

namespace {
// Deleter for archive handles: zip_discard drops an open archive without writing anything to it,
// so every early return below abandons the archive.
struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
} // namespace

bool WriteTestZip(const QString& path, const std::vector<TestZipEntry>& entries, int level)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        return false;
    for (const TestZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.kind == TestZipEntry::Folder) {
            index = zip_dir_add(archive.get(), entry.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive.get(), entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            index = source ? zip_file_add(archive.get(), entry.name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // When zip_file_add fails, the source still belongs to the caller and is freed here.
            if (index < 0) {
                zip_source_free(source);
                return false;
            }
            zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level));
        }
        if (index < 0)
            return false;
        // Unix type and permission bits: 0120777 marks a symbolic link, 0100755 a regular file
        // with run bits; File and Folder keep the default attributes.
        const zip_uint32_t mode = entry.kind == TestZipEntry::Link      ? 0120777
                                  : entry.kind == TestZipEntry::Program ? 0100755
                                                                        : 0;
        if (mode != 0 &&
            zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) != 0)
            return false;
    }
    // On success zip_close frees the archive itself, so the pointer is released rather than
    // discarded; on failure the deleter still discards it.
    if (zip_close(archive.get()) != 0)
        return false;
    archive.release();
    return true;
}

std::vector<ReadBackEntry> ReadTestZip(const QString& path)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return {};
    std::vector<ReadBackEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // Each entry is read whole by its stated size; a failed stat, open or short read returns
        // an empty vector, which callers cannot tell from an empty archive.
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            return {};
        zip_file_t* file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (!file)
            return {};
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (got != zip_int64_t(stat.size))
            return {};
        entries.push_back({QString::fromUtf8(stat.name), data});
    }
    return entries;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList TreeOf(const QString& root)
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QString relative = base.relativeFilePath(it.filePath());
        // Links to folders get no trailing slash, so they can be told from real folders.
        tree << (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? relative + QLatin1Char('/') : relative);
    }
    tree.sort();
    return tree;
}

QByteArray FakeDatabaseBytes(const QByteArray& filler)
{
    // The length 16 keeps the trailing NUL of the SQLite header, which the plain char* constructor
    // would stop before.
    return QByteArray("SQLite format 3\0", 16) + filler;
}

QByteArray DatabaseBytes(const QByteArray& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    const bool made = opened && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    // Read before the temporary folder and the file in it are removed on return.
    return dir.isValid() && made ? FileBytes(path) : QByteArray();
}

QByteArray EntryDatabaseBytes(const QString& title)
{
    // The title is written into both the third and the fifth column of the single row.
    return DatabaseBytes(QByteArray(Sql::CreateTable) +
                         "INSERT INTO lumo VALUES('20240701090000000EEEEEEEE00004',"
                         "'2024-07-01','" +
                         title.toUtf8() + "',0,'" + title.toUtf8() + "');");
}
