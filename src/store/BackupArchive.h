#pragma once

#include <QString>

// The backup archive of the entry database: a zip file holding the database under its bare name.
// Neither operation leaves a half-written file where a whole one was: everything is written beside
// its target first and renamed into place only when complete.
class BackupArchive
{
public:
    // Writes a new archive at archivePath with one Deflate entry, the database file under its
    // bare name. An existing file at archivePath is replaced only when the new archive is whole.
    bool write(const QString& databasePath, const QString& archivePath);

    // Writes every entry of the archive into folder ("/" and "\" separate folders). The whole
    // archive is read and checked first: when it cannot be read, holds a name that is absolute,
    // climbs out with "..", or is a link, or holds a databaseName that is no SQLite database,
    // nothing at all is written. The database file is replaced last.
    bool restore(const QString& archivePath, const QString& folder, const QString& databaseName);

    // The reason of the last failure, in the user's language.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& text);

    QString m_error;
};
