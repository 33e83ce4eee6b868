/*
 * Test helpers that write to an SQLite file through the C API directly, bypassing the program's
 * store: one creates the table from Sql::CreateTable, the other two insert one row each with a
 * prepared statement. Each call opens its own connection, which the Db unique_ptr closes on
 * return, so no handle outlives a helper.
 */
#include "support/EntryDatabase.h"
#include "store/Sql.h"

#include <sqlite3.h>

#include <QFile>

#include <memory>

namespace {
struct Closer
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

// The open result is not checked here: a failed open still yields a handle unless memory ran out,
// so the failure shows at the first exec or prepare, which callers check.
Db openDb(const QString& path, int flags)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    return Db(raw);
}
} // namespace

bool CreateEntryDatabase(const QString& path)
{
    Db db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const bool ok = db && sqlite3_exec(db.get(), Sql::CreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed before the removal, so the file is no longer held open when it is deleted.
    db.reset();
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool InsertEntry(const QString& path, const QString& id, const QString& riQi, const QString& biaoTi, int fenLei,
                 const QString& lumoNR)
{
    Db db = openDb(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* stmt = nullptr;
    // No column list, so the five placeholders bind in table column order: id, riQi, biaoTi,
    // fenLei, then content.
    if (!db || sqlite3_prepare_v2(db.get(), "INSERT INTO lumo VALUES (?,?,?,?,?)", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    // Sizes are passed in UTF-8 bytes, not characters, and SQLITE_TRANSIENT makes SQLite copy each
    // text.
    const QByteArray texts[] = {id.toUtf8(), riQi.toUtf8(), biaoTi.toUtf8(), lumoNR.toUtf8()};
    sqlite3_bind_text(stmt, 1, texts[0].constData(), int(texts[0].size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, texts[1].constData(), int(texts[1].size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, texts[2].constData(), int(texts[2].size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 4, fenLei);
    sqlite3_bind_text(stmt, 5, texts[3].constData(), int(texts[3].size()), SQLITE_TRANSIENT);
    // Only SQLITE_DONE counts as success; any other step result, such as a constraint error, gives
    // false.
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}

bool InsertPinYin(const QString& path, const QString& ciYu, const QString& pinYin, const QString& riQi)
{
    Db db = openDb(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* stmt = nullptr;
    // The table statement runs on every call, before the prepare, because PinYinSave cannot be
    // prepared against a file without that table.
    if (!db || sqlite3_exec(db.get(), Sql::CreatePinYinTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), Sql::PinYinSave, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const QByteArray texts[] = {ciYu.toUtf8(), pinYin.toUtf8(), riQi.toUtf8()};
    for (int i = 0; i < 3; ++i)
        sqlite3_bind_text(stmt, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}
