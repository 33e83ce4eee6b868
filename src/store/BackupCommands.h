#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TdmMain;

// Backup, restore and compaction of the entry database. The window picks the archive and tells the
// user; these do the work. A failed backup or restore throws only after the connection and the list
// are working again.
class BackupCommands
{
public:
    explicit BackupCommands(TdmMain& dataModule);

    // Writes the database into a zip archive at archivePath, replacing a file there. `completed` runs
    // once the archive is whole, while the database is still closed; then the list is reopened on the
    // entry it stood on.
    void backup(const QString& archivePath, const std::function<void()>& completed);
    // Puts the archive's database in place of the application folder's and writes nothing else (see
    // BackupArchive::restore). `completed` runs once the database is connected again, before the list is
    // reopened on its first row, with the number of files the archive held besides the database.
    void restore(const QString& archivePath, const std::function<void(int leftOut)>& completed);
    // Reclaims unused space in the database file; throws on failure.
    void compact();

    // What the save dialog proposes for a backup made on `day`: "Lumo备份 yyyy-MM-dd.zip" in folder.
    static QString suggestedArchivePath(const QString& folder, const QDate& day);

private:
    // AppFolder; throws while it is not set, so that nothing is written into the working folder.
    static QString appFolder();
    // Holds the list's views and closes the connection around work, which reopens both; after a
    // failure the window is made to work again and the failure is passed on.
    void withDatabaseClosed(const std::function<void()>& work);
    // Reconnects and reopens the list as far as possible, and lets the list's views follow again.
    void recover(bool viewsHeld);

    TdmMain& m_dm;
};
