#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Hand-made archives for the backup tests, written with libzip directly so that names and
// attributes the program would never write (climbing names, links) can be tried.
struct TestZipEntry
{
    enum Kind
    {
        File,
        Folder,
        Link,
        Program, // a file with the run bit, as zip tools store an executable
    };
    QByteArray name;
    QByteArray data;
    Kind kind = File;
};

bool WriteTestZip(const QString& path, const std::vector<TestZipEntry>& entries, int level = 0);

// name -> contents of every entry, read back with libzip; empty on failure.
struct ReadBackEntry
{
    QString name;
    QByteArray data;
};
std::vector<ReadBackEntry> ReadTestZip(const QString& path);

QByteArray FileBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);

// Every file and folder below root (hidden ones too), as sorted relative paths; folders end in "/".
QStringList TreeOf(const QString& root);

// The first bytes of an SQLite database file, followed by filler: a file that only looks like a database.
QByteArray FakeDatabaseBytes(const QByteArray& filler);

// The bytes of a new SQLite database file after running sql on it; empty on failure.
QByteArray DatabaseBytes(const QByteArray& sql);
// An entry database holding one entry of mode 0 with this title.
QByteArray EntryDatabaseBytes(const QString& title);
