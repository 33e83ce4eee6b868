/*
 * Prepares a forward-only query on the connection's handle, binds the values in order and runs it;
 * a failed prepare or exec throws StoreError with the driver's text.
 */
#include "store/Sql.h"

#include "store/StoreError.h"
#include "store/TConnection.h"

#include <QSqlError>

QSqlQuery runStatement(TConnection& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection.handle());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StoreError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError(query.lastError().text());
    return query;
}
