#include "store/TEditQuery.h"

#include "store/Sql.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <QSqlQuery>
#include <QSqlRecord>

TEditQuery::State TEditQuery::state() const
{
    if (!active())
        return State::Inactive;
    return m_fields == m_saved ? State::Browse : State::Edit;
}

QString TEditQuery::fieldText(const QString& name) const
{
    return m_fields.value(name).toString();
}

void TEditQuery::setFieldText(const QString& name, const QString& value)
{
    if (!active() || m_fields.isEmpty() || !m_fields.contains(name))
        return;
    if (m_fields.value(name).toString() == value)
        return;
    m_fields.insert(name, value);
}

void TEditQuery::post()
{
    if (state() != State::Edit)
        return;
    QStringList columns;
    QVariantList values;
    for (const QString& name : m_names) {
        if (name.compare(Sql::ColumnID, Qt::CaseInsensitive) == 0 || m_fields.value(name) == m_saved.value(name))
            continue;
        columns << name;
        values << m_fields.value(name);
    }
    values << m_saved.value(Sql::ColumnID);
    QSqlQuery done = runStatement(connection(), UpdateStatement(columns), values);
    if (done.numRowsAffected() != 1)
        throw StoreError(QStringLiteral("这条记录已不在数据库中，修改没有保存。"));
    m_saved = m_fields;
}

void TEditQuery::cancel()
{
    m_fields = m_saved;
    emit fieldsChanged();
}

void TEditQuery::load(QSqlQuery& rows)
{
    m_names.clear();
    m_fields.clear();
    const QSqlRecord record = rows.record();
    if (rows.next()) {
        for (int i = 0; i < record.count(); ++i) {
            m_names << record.fieldName(i);
            m_fields.insert(record.fieldName(i), rows.value(i));
        }
    }
    m_saved = m_fields;
    emit fieldsChanged();
}

void TEditQuery::clear()
{
    m_names.clear();
    m_fields.clear();
    m_saved.clear();
    emit fieldsChanged();
}
