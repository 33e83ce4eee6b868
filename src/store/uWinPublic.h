#pragma once

#include <QString>

class TListQuery;
class TEditQuery;

// A new 30-character entry ID: the time to the millisecond, then 13 characters of a random UUID.
QString NewRecordID();

// Entry list and edit queries: the helpers through which the entry API reopens, filters, deletes and posts.
// DeleteCurrentRecord deletes the list's current row (none on an empty list); asking first is the caller's.
void ReloadQuery(TListQuery& query, const QString& sql);
void ReloadQuery(TEditQuery& query, const QString& sql, const QString& id);
void FilterQuery(TListQuery& query, int fenLei);
void DeleteCurrentRecord(TListQuery& query);
void PostIfEditing(TEditQuery& query);
