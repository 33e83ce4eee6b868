#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <vector>

class TQuery;

// The one connection to the entry database. It never creates the file: a missing file is an
// error, and any statement run while it is closed opens it first.
class TConnection
{
public:
    explicit TConnection(const QString& connectionName);
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void setDatabase(const QString& filePath);
    QString database() const { return m_filePath; }

    // Throws StoreError with the database layer's text.
    void open();
    // Closes the queries on this connection with it, so the file is no longer held.
    void close();
    bool connected() const;

    // The open handle; opens the connection first when needed.
    QSqlDatabase handle();

    // After `error` from a write: when the handle was refused as read-only but the file can be written now,
    // opens a new handle (the queries keep their rows) and returns true, so the statement can be run again.
    bool reopenIfNowWritable(const QSqlError& error);

private:
    friend class TQuery;
    void attach(TQuery* query);
    void detach(TQuery* query);

    QString m_name;
    QString m_filePath;
    std::vector<TQuery*> m_queries;
};
