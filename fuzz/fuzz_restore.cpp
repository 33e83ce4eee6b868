// The restore path on archives. Whatever the archive holds, nothing may appear outside the target folder but the
// archive itself; a restore that succeeds leaves the database alone in the (empty) target folder, and a refused
// one leaves the folder empty.
//
// An input whose first byte is even is the archive file itself (so every seed zip, starting with "PK", is one).
// An odd first byte asks for an archive built here from entries described by the rest, because libzip is not
// instrumented and random bytes rarely make an archive that opens: the restore's own checks of names, links and
// the database file then get the fuzzer's attention.
#include "FuzzSupport.h"

#include "store/BackupArchive.h"

#include <QDirIterator>
#include <QFile>

#include <sqlite3.h>
#include <zip.h>

#include <sys/stat.h>

#include <vector>

namespace {

// Entry names worth trying, besides raw bytes.
const char* const NamePool[] = {
    "Pavex_Lumo.db",
    "../x",
    "../../x",
    "../../../x",
    "/tmp/lumo-fuzz-absolute",
    "Custom/",
    "Custom/a.txt",
    "a\\..\\..\\x",
    "C:x",
    "./Pavex_Lumo.db",
    "a/../b",
    "..",
    "a/",
    "a",
    "a/b",
    "./",
    "Custom//../../y",
    "x/./../../z",
};

enum EntryFlags : std::uint8_t
{
    PooledName = 1,
    DatabaseMagic = 2,
    SymbolicLink = 4,
    Stored = 8,
    EntryDatabase = 16, // a real entry database, its bytes overwritten by the content from an offset on
};

// A small entry database with one entry, made once.
const QByteArray& entryDatabase()
{
    static const QByteArray bytes = [] {
        const QString path = fuzz::scratchFolder() + QStringLiteral("/entries.db");
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const int made = sqlite3_exec(db,
                                      "PRAGMA page_size=512;"
                                      "CREATE TABLE lumo (ID TEXT PRIMARY KEY NOT NULL, RiQi TEXT, BiaoTi TEXT, "
                                      "FenLei INTEGER, LumoNR TEXT);"
                                      "INSERT INTO lumo VALUES('1','2024-03-01','第一课',0,'学习,读书');",
                                      nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile file(path);
        FUZZ_CHECK(made == SQLITE_OK && file.open(QIODevice::ReadOnly), "cannot make the entry database");
        const QByteArray read = file.readAll();
        file.remove();
        return read;
    }();
    return bytes;
}

// Writes an archive of up to six entries: flags, name (from the pool or raw bytes), content.
bool buildArchive(fuzz::InputReader& input, const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    std::vector<QByteArray> contents; // zip_source_buffer reads them at zip_close
    contents.reserve(6);
    for (int n = 0; n < 6 && !input.atEnd(); ++n) {
        const std::uint8_t flags = input.byte();
        const QByteArray name = (flags & PooledName) ? QByteArray(NamePool[input.byte() % std::size(NamePool)])
                                                     : input.bytes(input.byte() % 24);
        QByteArray content = input.bytes(input.byte() % 64);
        if (flags & EntryDatabase) {
            QByteArray database = entryDatabase();
            const qsizetype at = qsizetype(input.byte()) * 8 % database.size();
            content = database.replace(at, qMin(content.size(), database.size() - at), content);
        } else if (flags & DatabaseMagic) {
            content.prepend(QByteArray("SQLite format 3\0", 16));
        }
        contents.push_back(std::move(content));
        const QByteArray& data = contents.back();
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source)
            continue;
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW);
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        if (flags & SymbolicLink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        if (flags & Stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

constexpr QDir::Filters Everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(Everything, QDir::Name);
}

bool isEmptyTree(const QString& folder)
{
    return QDirIterator(folder, Everything, QDirIterator::Subdirectories).hasNext() == false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three levels above the target folder, so that a climb of one, two or three folders shows.
    static const QString top = fuzz::scratchFolder() + QStringLiteral("/a");
    static const QString middle = top + QStringLiteral("/b");
    static const QString parent = middle + QStringLiteral("/c");
    static const QString folder = parent + QStringLiteral("/app");
    static const QString archivePath = parent + QStringLiteral("/backup.zip");
    static const bool made = QDir().mkpath(folder);
    FUZZ_CHECK(made, "cannot make the target folder");

    if (size > 0 && (data[0] & 1)) {
        fuzz::InputReader input(data + 1, size - 1);
        QFile::remove(archivePath);
        // An archive with no entry is no file at all; restore must refuse the missing archive as well.
        if (!buildArchive(input, archivePath) || !QFile::exists(archivePath)) {
            QFile empty(archivePath);
            FUZZ_CHECK(empty.open(QIODevice::WriteOnly), "cannot write the archive");
        }
    } else {
        QFile archive(archivePath);
        FUZZ_CHECK(archive.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the archive");
        FUZZ_CHECK(archive.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                   "cannot write the archive");
    }

    BackupArchive backup;
    const bool restored = backup.restore(archivePath, folder, QStringLiteral("Pavex_Lumo.db"));

    FUZZ_CHECK(!QFileInfo::exists(QStringLiteral("/tmp/lumo-fuzz-absolute")), "an absolute name was written");
    FUZZ_CHECK(listing(fuzz::scratchFolder()) == QStringList{QStringLiteral("a")}, "something was written outside");
    FUZZ_CHECK(listing(top) == QStringList{QStringLiteral("b")}, "something was written outside");
    FUZZ_CHECK(listing(middle) == QStringList{QStringLiteral("c")}, "something was written outside");
    FUZZ_CHECK((listing(parent) == QStringList{QStringLiteral("app"), QStringLiteral("backup.zip")}),
               "something was written beside the target folder");
    if (restored) {
        FUZZ_CHECK(listing(folder) == QStringList{QStringLiteral("Pavex_Lumo.db")},
                   "a restore wrote something besides the database");
    } else {
        FUZZ_CHECK(!backup.errorString().isEmpty(), "a failed restore without a reason");
        FUZZ_CHECK(isEmptyTree(folder), "a failed restore left files behind");
    }

    // A fresh, empty target folder for the next input.
    FUZZ_CHECK(QDir(folder).removeRecursively() && QDir().mkdir(folder), "cannot empty the target folder");
    return 0;
}
