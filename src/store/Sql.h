#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class TConnection;

// Runs one statement with its values bound (never spliced into the text); throws StoreError
// with the database layer's text when preparing or executing fails.
QSqlQuery runStatement(TConnection& connection, const QString& sql, const QVariantList& values = {});

// The statement texts of the entry table; values are bound to the placeholders.
namespace Sql {
inline const QString List = QStringLiteral("select ID,RiQi,BiaoTi,FenLei from lumo order by RiQi Desc");
inline const QString OneEntry = QStringLiteral("select * from lumo where ID=?");
inline const QString Insert = QStringLiteral("Insert into lumo(ID,RiQi,BiaoTi,FenLei,LumoNR) values(?,?,?,?,?)");
inline const QString Vacuum = QStringLiteral("VACUUM;");
} // namespace Sql
