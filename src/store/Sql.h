#pragma once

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
inline const QString List = QStringLiteral("select ID,RiQi,BiaoTi,FenLei from lumo order by RiQi Desc");
inline const QString OneEntry = QStringLiteral("select * from lumo where ID=?");
inline const QString Insert = QStringLiteral("Insert into lumo(ID,RiQi,BiaoTi,FenLei,LumoNR) values(?,?,?,?,?)");
inline const QString Delete = QStringLiteral("delete from lumo where ID=?");
inline const QString Vacuum = QStringLiteral("VACUUM;");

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
