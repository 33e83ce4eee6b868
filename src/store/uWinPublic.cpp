#include "store/uWinPublic.h"

#include "store/TEditQuery.h"
#include "store/TListQuery.h"

#include <QDateTime>
#include <QUuid>

QString NewRecordID()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    guid.remove(QLatin1Char('-'));
    guid.remove(QLatin1Char('{'));
    return stamp + guid.left(13);
}

void ReloadQuery(TListQuery& query, const QString& sql)
{
    query.disableControls();
    query.close();
    query.setSQL(sql);
    try {
        query.open();
    } catch (...) {
        query.enableControls();
        throw;
    }
    query.enableControls();
}

void ReloadQuery(TEditQuery& query, const QString& sql, const QString& id)
{
    query.close();
    query.setSQL(sql, {id});
    query.open();
}

void FilterQuery(TListQuery& query, int fenLei)
{
    query.setFiltered(false);
    query.setFilterFenLei(fenLei);
    query.setFiltered(true);
}

void DeleteCurrentRecord(TListQuery& query)
{
    if (query.recordCount() > 0)
        query.deleteCurrent();
}

void PostIfEditing(TEditQuery& query)
{
    if (query.state() == TEditQuery::State::Edit)
        query.post();
}
