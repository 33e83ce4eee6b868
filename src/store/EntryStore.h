#pragma once

#include <QString>

#include <functional>

class EntryFilter;
class PinyinCorrections;
class QAbstractItemModel;
class QItemSelectionModel;
class TConnection;
class TEditQuery;
class TListQuery;

// The entries as the window's commands use them. The rules of saving, reading, deleting and editing
// an entry live here, so they hold, and are tested, without a window: the window asks the user
// (through the dialog seam) and calls these.
class EntryStore
{
public:
    EntryStore(TConnection& connection, TListQuery& list, TEditQuery& edit);

    enum class SaveOutcome
    {
        Saved,
        NothingToSave, // the text is empty once its surrounding blanks and line breaks are gone
        NoTitle        // the title prompt gave the empty text: nothing is stored
    };

    // Stores the entry box's text as a new entry of the mode, under the title that askTitle gives
    // (asked only when there is something to save). The store makes the ID and the date. The list is
    // read again either way, and stands on the new entry when one was saved. newId, when given,
    // receives the new entry's ID (empty when none was saved).
    SaveOutcome save(const QString& entryText, int mode, const std::function<QString()>& askTitle,
                     QString* newId = nullptr);
    // What a save stores of the entry box's text: the text without the characters of code 32 or less at
    // either end (U+3000 stays); the box itself keeps them.
    static QString contentToSave(const QString& entryText);

    // The content of the entry with this ID, read from the database each time; empty when none has it.
    QString content(const QString& id);
    // The content of the list's current entry.
    QString currentContent();

    // Loads the list for a mode: every entry, latest date first, the mode's rows shown.
    void showMode(int mode);
    // Reads the list again; the mode filter and the current entry stay.
    void refresh();
    // Whether the list stands on an entry (it is not empty).
    bool hasCurrent() const;
    QString currentId() const;
    // The title of the list's current entry, as the list shows it; empty on an empty list.
    QString currentTitle() const;
    // Deletes the list's current entry; nothing happens on an empty list.
    void deleteCurrent();

    // The list as the window shows it: the rows of the mode, through the header filters, and the current row.
    QAbstractItemModel* listModel();
    EntryFilter& listFilter();
    QItemSelectionModel* listCursor();
    // Makes this row of the list (as listModel() has it) the current entry.
    void setCurrentRow(int row);

    // The readings the teacher had remembered (table "PinYin"), as every sheet prints with them.
    PinyinCorrections rememberedReadings() const;
    // The connection the review of readings stores its changes through.
    TConnection& connection() { return m_connection; }

    // The edit record: one entry's title and content, changed in memory until posted.
    TEditQuery& editRecord() { return m_edit; }
    // Loads the entry with this ID into the edit record.
    void openForEdit(const QString& id);
    // Writes what changed (nothing when nothing did); a failure leaves the change pending.
    void postEdit();
    // Drops the record and whatever change it held.
    void closeEdit();

private:
    TConnection& m_connection;
    TListQuery& m_list;
    TEditQuery& m_edit;
};
