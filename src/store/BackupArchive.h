#pragma once

#include <QString>

// The backup archive of the entry database: a zip file holding the database under its bare name.
// Neither operation leaves a half-written file where a whole one was: the file is written beside
// its target first and renamed into place only when complete.
class BackupArchive
{
public:
    // Writes a new archive at archivePath with one Deflate entry, the database file under its
    // bare name. An existing file at archivePath is replaced only when the new archive is whole.
    bool write(const QString& databasePath, const QString& archivePath);

    // Puts the entry databaseName (a bare name, as write() stores it) of the archive in place of the
    // database file of that name in folder, and writes nothing else, anywhere: every other entry (a
    // program, the settings, skin files) stays in the archive. Nothing at all changes when the archive
    // cannot be read, holds a name that is absolute, climbs out with ".." or is a link (whichever entry it
    // is), holds no entry of that name, or when that entry is not an SQLite database with the table lumo.
    // The database is read whole into a temporary file beside its target, checked there and renamed into
    // place.
    bool restore(const QString& archivePath, const QString& folder, const QString& databaseName);
    // How many files of the archive the last successful restore left in it (folder entries not counted).
    int leftOut() const { return m_leftOut; }

    // The reason of the last failure, in the user's language.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& text);

    QString m_error;
    int m_leftOut = 0;
};
