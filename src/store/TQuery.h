#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class TConnection;

// A query that holds its rows on a connection; closing the connection closes it.
class TQuery : public QObject
{
    Q_OBJECT
public:
    explicit TQuery(TConnection& connection, QObject* parent = nullptr);
    ~TQuery() override;

    void setSQL(const QString& sql, const QVariantList& values = {});
    QString sql() const { return m_sql; }

    // Runs the statement and loads its rows; throws StoreError and stays closed on failure.
    void open();
    void close();
    bool active() const { return m_active; }

protected:
    TConnection& connection() { return m_connection; }
    virtual void load(class QSqlQuery& rows) = 0;
    virtual void clear() = 0;

private:
    TConnection& m_connection;
    QString m_sql;
    QVariantList m_values;
    bool m_active = false;
};
