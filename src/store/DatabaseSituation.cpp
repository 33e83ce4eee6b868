/*
 * Turns an SQLite result code into a UTF-8 message template, with %1 standing for the file. One
 * extended code is matched whole before the switch. Every other code is sorted by its low byte, so
 * each extended variant gets its primary code's text.
 */
#include "store/DatabaseSituation.h"

namespace {

// SQLite's result codes (the driver reports extended codes; the low byte is the primary one).
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADatabase = 26;
// This is 8 | 1024 = 1032. It is tested first because its low byte alone would pick the plain
// read-only text.
constexpr int SqliteReadOnlyDbMoved = SqliteReadOnly | (4 << 8);

} // namespace

const char* DatabaseSituation(int code)
{
    if (code == SqliteReadOnlyDbMoved)
        return "数据库文件在 Lumo 运行时被删除、移走或替换，修改没有保存。请关闭 Lumo，"
               "确认数据库文件在原处后再打开：%1";
    switch (code & 0xff) {
    case SqliteBusy:
    case SqliteLocked:
        return "数据库文件正被其他程序占用，请稍后再试：%1";
    case SqliteReadOnly:
        return "数据库文件是只读的，修改没有保存。请检查文件的写入权限：%1";
    case SqliteFull:
        return "磁盘已满，修改没有保存。请腾出磁盘空间后再试：%1";
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return "数据库文件已损坏，或不是 Lumo 的数据库：%1";
    case SqliteIoError:
    case SqliteCantOpen:
        return "读写数据库文件时出错：%1";
    default:
        return "数据库操作失败：%1";
    }
}
