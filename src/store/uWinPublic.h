#pragma once

#include <QString>

class TListQuery;
class TEditQuery;

QString NewRecordID();

// Entry list and edit queries: the helpers through which the windows reopen, filter, delete and post.
void ReloadQuery(TListQuery& query, const QString& sql);
void ReloadQuery(TEditQuery& query, const QString& sql, const QString& id);
void FilterQuery(TListQuery& query, int fenLei);
void DeleteCurrentRecord(TListQuery& query);
void PostIfEditing(TEditQuery& query);
