/*
 * Wraps one named QSQLITE connection that opens lazily. handle() opens it on first use and throws
 * StoreError when the file is missing or will not open. Queries register through attach and
 * detach, so close, and with it setDatabase, closes them before the database. reopenIfNowWritable
 * lets a caller retry a statement after a plain read-only failure once the file has become
 * writable.
 */
#include "store/TConnection.h"

#include "store/StoreError.h"
#include "store/TQuery.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <algorithm>

TConnection::TConnection(const QString& connectionName) : m_name(connectionName)
{
    // The name is registered for the object's whole life and removed in the destructor.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

TConnection::~TConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void TConnection::setDatabase(const QString& filePath)
{
    // Closing first keeps no query on the old file; the new one opens at the next handle().
    close();
    m_filePath = filePath;
}

void TConnection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        return;
    // An empty path or anything but a regular file fails before SQLite is asked.
    if (m_filePath.isEmpty() || !QFileInfo(m_filePath).isFile())
        throw StoreError(QStringLiteral("数据库文件不存在（Database does not exist）：%1").arg(m_filePath));
    // mode=rw keeps SQLite from creating a file that vanished after the check above.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(m_filePath).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    // QSQLITE_OPEN_URI makes the driver honour the URI's mode=rw; the busy timeout waits up to
    // 2000 ms on locks.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open())
        throw StoreError::fromDatabase(db.lastError(), m_filePath);
}

void TConnection::close()
{
    for (TQuery* query : m_queries)
        query->close();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
}

bool TConnection::connected() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TConnection::handle()
{
    open();
    return QSqlDatabase::database(m_name, false);
}

bool TConnection::reopenIfNowWritable(const QSqlError& error)
{
    // SQLITE_READONLY itself; its variants (a moved file, a read-only folder) are not mended by a new handle.
    constexpr int SqliteReadOnly = 8;
    // Exact text match of the native code, so extended read-only codes do not match; a closed
    // connection never reopens here.
    if (error.nativeErrorCode() != QString::number(SqliteReadOnly) || !connected())
        return false;
    if (!QFileInfo(m_filePath).isWritable())
        return false;
    // Closes only the database, not through close(), so attached queries are not closed here.
    QSqlDatabase::database(m_name, false).close();
    open();
    return true;
}

void TConnection::attach(TQuery* query)
{
    m_queries.push_back(query);
}

void TConnection::detach(TQuery* query)
{
    // Erase-remove drops every occurrence; detaching a query that was never attached changes
    // nothing.
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}
