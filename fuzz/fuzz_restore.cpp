// The restore path on arbitrary archive bytes. Whatever the archive holds, nothing may appear outside the target
// folder but the archive itself, and a refused restore leaves the (empty) target folder empty.
#include "FuzzSupport.h"

#include "store/BackupArchive.h"

#include <QDirIterator>
#include <QFile>

namespace {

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

    {
        QFile archive(archivePath);
        FUZZ_CHECK(archive.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the archive");
        FUZZ_CHECK(archive.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                   "cannot write the archive");
    }

    BackupArchive backup;
    const bool restored = backup.restore(archivePath, folder, QStringLiteral("Pavex_Lumo.db"));

    FUZZ_CHECK(listing(fuzz::scratchFolder()) == QStringList{QStringLiteral("a")}, "something was written outside");
    FUZZ_CHECK(listing(top) == QStringList{QStringLiteral("b")}, "something was written outside");
    FUZZ_CHECK(listing(middle) == QStringList{QStringLiteral("c")}, "something was written outside");
    FUZZ_CHECK((listing(parent) == QStringList{QStringLiteral("app"), QStringLiteral("backup.zip")}),
               "something was written beside the target folder");
    if (!restored) {
        FUZZ_CHECK(!backup.errorString().isEmpty(), "a failed restore without a reason");
        FUZZ_CHECK(isEmptyTree(folder), "a failed restore left files behind");
    }

    // A fresh, empty target folder for the next input.
    FUZZ_CHECK(QDir(folder).removeRecursively() && QDir().mkdir(folder), "cannot empty the target folder");
    return 0;
}
