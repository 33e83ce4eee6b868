/*
 * Carries out the entry commands over three shared objects: the connection for direct statements,
 * the list query the window shows and the edit query for one entry. A save trims the text and asks
 * for a title only when something remains. It then inserts a row with a fresh ID and today's date,
 * reloads the list and moves it to that ID. Content is always read from the database by ID. The
 * list, filter, cursor and current-row calls pass straight to the list query.
 */
#include "store/EntryStore.h"

#include "store/PinyinCorrectionStore.h"
#include "store/Sql.h"
#include "store/Statement.h"
#include "store/TConnection.h"
#include "store/TEditQuery.h"
#include "store/TListQuery.h"
#include "store/uWinPublic.h"

#include <QDate>
#include <QSqlQuery>

EntryStore::EntryStore(TConnection& connection, TListQuery& list, TEditQuery& edit)
    : m_connection(connection), m_list(list), m_edit(edit)
{
}

QString EntryStore::contentToSave(const QString& entryText)
{
    qsizetype first = 0;
    qsizetype last = entryText.size();
    // Drops every leading character of code 32 or less, e.g. "\r\n  第1课\t" becomes "第1课".
    while (first < last && entryText.at(first).unicode() <= 32)
        ++first;
    // last > first keeps the scans from crossing, so an all-blank text gives an empty result.
    while (last > first && entryText.at(last - 1).unicode() <= 32)
        --last;
    return entryText.mid(first, last - first);
}

EntryStore::SaveOutcome EntryStore::save(const QString& entryText, int mode, const std::function<QString()>& askTitle,
                                         QString* newId)
{
    if (newId)
        newId->clear();
    const QString content = contentToSave(entryText);
    if (content.isEmpty())
        return SaveOutcome::NothingToSave;
    // Only reached with non-empty content, so the user is never asked to title nothing.
    const QString title = askTitle();
    QString id;
    if (!title.isEmpty()) {
        id = NewRecordID();
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Values bind in Sql::Insert's column order ID, RiQi, BiaoTi, FenLei, LumoNR; mode goes to
        // FenLei.
        runStatement(m_connection, Sql::Insert, {id, today, title, mode, content});
    }
    // Runs even when the title was empty; id is then still empty when passed to locate.
    refresh();
    m_list.locate(id);
    if (newId)
        *newId = id;
    return id.isEmpty() ? SaveOutcome::NoTitle : SaveOutcome::Saved;
}

QString EntryStore::content(const QString& id)
{
    QSqlQuery entry = runStatement(m_connection, Sql::OneEntry, {id});
    // No matching row gives an empty string, the same as an entry whose stored content is empty.
    return entry.next() ? entry.value(Sql::ColumnLumoNR).toString() : QString();
}

QString EntryStore::currentContent()
{
    return content(m_list.currentId());
}

void EntryStore::showMode(int mode)
{
    ReloadQuery(m_list, Sql::List);
    FilterQuery(m_list, mode);
}

void EntryStore::refresh()
{
    // Taken before the reload so the list can be put back on the same entry afterwards.
    const QString current = m_list.currentId();
    ReloadQuery(m_list, Sql::List);
    m_list.locate(current);
}

bool EntryStore::hasCurrent() const
{
    return m_list.recordCount() > 0;
}

QString EntryStore::currentTitle() const
{
    const int row = m_list.currentRow();
    // Read through the list's model at ColBiaoTi, so it is the text the list shows.
    return row < 0 ? QString() : m_list.dataSource()->index(row, EntryListModel::ColBiaoTi).data().toString();
}

QString EntryStore::currentId() const
{
    return m_list.currentId();
}

void EntryStore::deleteCurrent()
{
    DeleteCurrentRecord(m_list);
}

void EntryStore::openForEdit(const QString& id)
{
    ReloadQuery(m_edit, Sql::OneEntry, id);
}

void EntryStore::postEdit()
{
    PostIfEditing(m_edit);
}

void EntryStore::closeEdit()
{
    m_edit.close();
}

QAbstractItemModel* EntryStore::listModel()
{
    return m_list.dataSource();
}

EntryFilter& EntryStore::listFilter()
{
    return m_list.filter();
}

QItemSelectionModel* EntryStore::listCursor()
{
    return m_list.cursor();
}

void EntryStore::setCurrentRow(int row)
{
    m_list.setCurrentRow(row);
}

PinyinCorrections EntryStore::rememberedReadings() const
{
    return LoadRememberedReadings(m_connection.database());
}
