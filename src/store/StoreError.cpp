/*
 * Turns a Qt SQL error into user text. A numeric native code picks the situation (0 when not
 * numeric), %1 becomes the native path, and the driver's trimmed text follows in parentheses.
 */
#include "store/StoreError.h"

#include "store/DatabaseSituation.h"

#include <QDir>
#include <QSqlError>

StoreError StoreError::fromDatabase(const QSqlError& error, const QString& databasePath)
{
    const QString detail = error.text().trimmed();
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    const QString said = QString::fromUtf8(DatabaseSituation(known ? code : 0));
    return StoreError(said.arg(QDir::toNativeSeparators(databasePath)) + QStringLiteral("\n（%1）").arg(detail));
}
