#pragma once

#include "store/PinyinCorrectionFile.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TConnection;

// Runs one statement with its values bound (never spliced into the text); throws StoreError
// with the database layer's text when preparing or executing fails.
QSqlQuery runStatement(TConnection& connection, const QString& sql, const QVariantList& values = {});

// Every statement text of the store; values are bound to the placeholders.
namespace Sql {
// The entry table, as the build lays down the first, empty database (the program itself never creates it).
inline constexpr char CreateTable[] =
    "CREATE TABLE lumo (ID TEXT PRIMARY KEY NOT NULL, RiQi TEXT, BiaoTi TEXT, FenLei INTEGER, LumoNR TEXT);";
// Whether a file is an entry database at all: SQLite matches table names without regard to ASCII case.
inline constexpr char EntryTableExists[] =
    "select count(*) from sqlite_master where type='table' and name='lumo' collate nocase";
inline const QString List = QStringLiteral("select ID,RiQi,BiaoTi,FenLei from lumo order by RiQi Desc");
inline const QString OneEntry = QStringLiteral("select * from lumo where ID=?");
inline const QString Insert = QStringLiteral("Insert into lumo(ID,RiQi,BiaoTi,FenLei,LumoNR) values(?,?,?,?,?)");
inline const QString Delete = QStringLiteral("delete from lumo where ID=?");
inline const QString Vacuum = QStringLiteral("VACUUM;");

// The teacher's remembered readings: the word, its reading (tone-marked syllables, one space between, one per
// Chinese character) and the date of the last change. Made on the first saved correction; the build's fresh
// database has it from the start.
inline constexpr char CreatePinYinTable[] =
    "create table if not exists PinYin (CiYu TEXT PRIMARY KEY NOT NULL, PinYin TEXT NOT NULL, RiQi TEXT);";
inline const QString PinYinTableExists = QString::fromLatin1(PinyinCorrectionFile::TableExistsSql);
inline const QString PinYinAll = QString::fromLatin1(PinyinCorrectionFile::AllSql);
// What an export needs of them, in no particular order.
inline const QString PinYinReadings = QStringLiteral("select CiYu,PinYin from PinYin");
inline const QString PinYinSave = QStringLiteral("insert or replace into PinYin(CiYu,PinYin,RiQi) values(?,?,?)");
inline const QString PinYinDelete = QStringLiteral("delete from PinYin where CiYu=?");
// Several corrections are saved together or not at all.
inline const QString Begin = QStringLiteral("begin immediate");
inline const QString Commit = QStringLiteral("commit");
inline const QString Rollback = QStringLiteral("rollback");

// The names of the columns that the store reads by name.
inline const QString ColumnID = QStringLiteral("ID");
inline const QString ColumnRiQi = QStringLiteral("RiQi");
inline const QString ColumnBiaoTi = QStringLiteral("BiaoTi");
inline const QString ColumnFenLei = QStringLiteral("FenLei");
inline const QString ColumnLumoNR = QStringLiteral("LumoNR");

// Writes the named columns of the row with the given ID: the values of `columns` in order, then the ID.
// Column names come from the table itself, never from the user.
QString Update(const QStringList& columns);
} // namespace Sql
