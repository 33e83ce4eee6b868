// Not a test on its own: the process that test_BackupFault kills in the middle of a restore.
// Usage: backup-restore-child ARCHIVE FOLDER
#include "store/BackupArchive.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: backup-restore-child ARCHIVE FOLDER\n");
        return 2;
    }
    std::printf("restoring\n");
    std::fflush(stdout);
    BackupArchive archive;
    if (!archive.restore(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                         QStringLiteral("Pavex_Lumo.db"))) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(archive.errorString()));
        return 1;
    }
    std::printf("restored\n");
    return 0;
}
