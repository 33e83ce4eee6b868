#include "store/Statement.h"

#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/TConnection.h"

#include <QSqlError>

namespace {

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QSqlQuery runStatement(TConnection& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection.handle());
    if (run(query, sql, values))
        return query;
    // A file that was read-only when the connection opened stays read-only to it even after the user gives it
    // back its write permission; a fresh handle sees the file as it is now. The failed statement changed nothing.
    if (connection.reopenIfNowWritable(query.lastError())) {
        query = QSqlQuery(connection.handle());
        if (run(query, sql, values))
            return query;
    }
    throw StoreError::fromDatabase(query.lastError(), connection.database());
}

QString UpdateStatement(const QStringList& columns)
{
    QStringList assignments;
    for (const QString& column : columns)
        assignments << QString::fromLatin1(Sql::UpdateColumn).arg(column);
    return QString::fromLatin1(Sql::Update).arg(assignments.join(QLatin1Char(',')));
}
