#pragma once

// Every SQL text of the program, as plain constants: the Qt store binds values to their placeholders
// (never splicing them into the text), and the readers that use SQLite directly pass them as they are.
namespace Sql {
// The entry table, as the build lays down the first, empty database (the program itself never creates it).
inline constexpr char CreateTable[] =
    "CREATE TABLE lumo (ID TEXT PRIMARY KEY NOT NULL, RiQi TEXT, BiaoTi TEXT, FenLei INTEGER, LumoNR TEXT);";
// Whether a file is an entry database at all: SQLite matches table names without regard to ASCII case.
inline constexpr char EntryTableExists[] =
    "select count(*) from sqlite_master where type='table' and name='lumo' collate nocase";
inline constexpr char List[] = "select ID,RiQi,BiaoTi,FenLei from lumo order by RiQi Desc";
inline constexpr char OneEntry[] = "select * from lumo where ID=?";
inline constexpr char Insert[] = "Insert into lumo(ID,RiQi,BiaoTi,FenLei,LumoNR) values(?,?,?,?,?)";
inline constexpr char Delete[] = "delete from lumo where ID=?";
// Writes named columns of the row with the given ID: %1 is one UpdateColumn per column, joined by commas.
inline constexpr char Update[] = "update lumo set %1 where ID=?";
inline constexpr char UpdateColumn[] = "\"%1\"=?";
inline constexpr char Vacuum[] = "VACUUM;";

// The teacher's remembered readings: the word, its reading (tone-marked syllables, one space between, one per
// Chinese character) and the date of the last change. Made on the first saved correction; the build's fresh
// database has it from the start.
inline constexpr char CreatePinYinTable[] =
    "create table if not exists PinYin (CiYu TEXT PRIMARY KEY NOT NULL, PinYin TEXT NOT NULL, RiQi TEXT);";
inline constexpr char PinYinTableExists[] = "select count(*) from sqlite_master where type='table' and name='PinYin'";
// All of them in word order, for the list of them; and as they come, for a sheet (no walk through the index).
inline constexpr char PinYinAll[] = "select CiYu,PinYin,RiQi from PinYin order by CiYu";
inline constexpr char PinYinReadings[] = "select CiYu,PinYin,RiQi from PinYin";
inline constexpr char PinYinSave[] = "insert or replace into PinYin(CiYu,PinYin,RiQi) values(?,?,?)";
inline constexpr char PinYinDelete[] = "delete from PinYin where CiYu=?";
// Several corrections are saved together or not at all.
inline constexpr char Begin[] = "begin immediate";
inline constexpr char Commit[] = "commit";
inline constexpr char Rollback[] = "rollback";

// The names of the columns that the store reads by name.
inline constexpr char ColumnID[] = "ID";
inline constexpr char ColumnRiQi[] = "RiQi";
inline constexpr char ColumnBiaoTi[] = "BiaoTi";
inline constexpr char ColumnFenLei[] = "FenLei";
inline constexpr char ColumnLumoNR[] = "LumoNR";
} // namespace Sql
