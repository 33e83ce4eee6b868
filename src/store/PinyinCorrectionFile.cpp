/*
 * Reads the remembered readings through the SQLite C library alone. The path must name a regular
 * file, which is opened read-only with a two-second busy timeout. The table's presence is checked
 * first, and a file without it succeeds with no rows. Each row's three text columns are decoded to
 * UTF-16 into buffers reused from row to row and handed to the callback as views. Every SQLite
 * failure becomes user text through failureText. load is read with a callback that adds each word
 * and reading and ignores the date.
 */
#include "store/PinyinCorrectionFile.h"

#include "pinyin/PinyinCorrectionTable.h"
#include "pinyin/PinyinText.h"
#include "store/DatabaseSituation.h"
#include "store/Sql.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

namespace {

// The situation's text with the file in place of %1, and SQLite's own words below it.
std::string failureText(int code, const std::string& path, const char* detail)
{
    std::string text = DatabaseSituation(code);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, path);
    // Only the first %1 is replaced; SQLite's message loses surrounding ASCII blanks, and a null
    // message leaves the parentheses empty.
    std::string_view said = detail ? detail : "";
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!said.empty() && blank(said.front()))
        said.remove_prefix(1);
    while (!said.empty() && blank(said.back()))
        said.remove_suffix(1);
    return text + "\n（" + std::string(said) + "）";
}

} // namespace

bool PinyinCorrectionFile::read(
    const std::string& path,
    const std::function<void(std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view riQi)>& take,
    std::string& error, Order order)
{
    struct stat info{};
    // Also rejects directories and other non-regular paths, and gives the plain missing-file text.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "数据库文件不存在（Database does not exist）：" + path;
        return false;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Closes the handle on every return, including one handed back by a failed open.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    // With a handle, the extended code and the connection's own message are used; without one,
    // only the generic text for the return code.
    const auto fail = [&](int code) {
        error = db ? failureText(sqlite3_extended_errcode(db.get()), path, sqlite3_errmsg(db.get()))
                   : failureText(code, path, sqlite3_errstr(code));
        return false;
    };
    if (opened != SQLITE_OK)
        return fail(opened);
    // A lock held by a writer is waited on for up to 2000 ms before the step fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db.get(), 2000);

    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    const auto prepare = [&](const char* sql, int& rc) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr);
        return Statement(statement, sqlite3_finalize);
    };
    int rc = SQLITE_OK;
    const Statement exists = prepare(Sql::PinYinTableExists, rc);
    if (rc != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(exists.get());
    // count(*) yields one row, so anything but SQLITE_ROW here is a failure.
    if (rc != SQLITE_ROW)
        return fail(rc);
    // Zero means no PinYin table: success, nothing handed out, error untouched.
    if (sqlite3_column_int(exists.get(), 0) == 0)
        return true;
    const Statement rows = prepare(order == Order::ByWord ? Sql::PinYinAll : Sql::PinYinReadings, rc);
    if (rc != SQLITE_OK)
        return fail(rc);
    // Reused for every row; views are cut to the length decodeUtf8 returns in sizes[i], not the
    // string's own size.
    std::u16string columns[3];
    std::size_t sizes[3] = {};
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        for (int i = 0; i < 3; ++i) {
            // Text is fetched before the byte count so the count is that of the UTF-8 form.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), i));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), i));
            sizes[i] = PinyinText::decodeUtf8(bytes, size, columns[i]);
        }
        // The views point into the reused buffers and are overwritten by the next row.
        take(std::u16string_view(columns[0].data(), sizes[0]), std::u16string_view(columns[1].data(), sizes[1]),
             std::u16string_view(columns[2].data(), sizes[2]));
    }
    // Any end other than SQLITE_DONE is a failure, even after some rows were already handed to
    // take.
    if (rc != SQLITE_DONE)
        return fail(rc);
    return true;
}

bool PinyinCorrectionFile::load(const std::string& path, PinyinCorrectionTable& readings, std::string& error)
{
    return read(
        path,
        [&readings](std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view) {
            readings.add(ciYu, pinYin);
        },
        error);
}
