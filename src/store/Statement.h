#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TConnection;

// Runs one statement (a text of Sql.h) with its values bound (never spliced into the text); throws StoreError
// with the database layer's text when preparing or executing fails.
QSqlQuery runStatement(TConnection& connection, const QString& sql, const QVariantList& values = {});

// Sql::Update for the named columns: their values in order, then the ID. Column names come from the table
// itself, never from the user.
QString UpdateStatement(const QStringList& columns);
