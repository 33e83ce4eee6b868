#include "store/TQuery.h"

#include "store/Sql.h"
#include "store/Statement.h"
#include "store/TConnection.h"

TQuery::TQuery(TConnection& connection, QObject* parent) : QObject(parent), m_connection(connection)
{
    m_connection.attach(this);
}

TQuery::~TQuery()
{
    m_connection.detach(this);
}

void TQuery::setSQL(const QString& sql, const QVariantList& values)
{
    m_sql = sql;
    m_values = values;
}

void TQuery::open()
{
    if (m_active)
        return;
    QSqlQuery rows = runStatement(m_connection, m_sql, m_values);
    load(rows);
    m_active = true;
}

void TQuery::close()
{
    if (!m_active)
        return;
    m_active = false;
    clear();
}
