// Creates the empty entry database that ships in the application folder.
// Refuses to touch a file that already exists.
#include "store/Sql.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-makedb PATH\n");
        return 2;
    }
    if (std::filesystem::exists(argv[1])) {
        std::fprintf(stderr, "lumo-makedb: %s exists, left as it is\n", argv[1]);
        return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "lumo-makedb: cannot create %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    int rc = sqlite3_exec(db, Sql::CreateTable, nullptr, nullptr, &error);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, Sql::CreatePinYinTable, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "lumo-makedb: %s\n", error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db);
        std::filesystem::remove(argv[1]);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
