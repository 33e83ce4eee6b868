#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Where a finished worksheet goes: a new file with a readable name in the teacher's documents folder, so that
// it is still there next week and can be printed again. The window hands it to the desktop afterwards
// (DocumentOpener); the command-line tool writes to the path it was given.
// Every failure throws ExportError with a sentence that names the file or folder and says what to do.
class WorksheetOutput
{
public:
    // "<documents>/Lumo练习卷": the user's documents folder, or the home folder where the desktop names none.
    static QString defaultDocumentsFolder();
    // The folder a setting names (the default one for the empty setting), whether or not it exists yet.
    static QString folderFor(const QString& setting);

    // The folder to write into: `chosen` (the teacher's setting), or the default when it is empty. It is made
    // when missing; one that cannot be made or written into is refused with a sentence that names it.
    static QString documentsFolder(const QString& chosen);

    // What the settings keep for a folder the teacher chose: the empty text for the default folder, so that
    // the default still follows the desktop's documents folder when that moves.
    static QString settingFor(const QString& folder);

    // The names a new document may take, in the order they are tried: "<baseName> <yyyy-MM-dd HH.mm.ss><suffix>",
    // then the same with " (2)", " (3)" … before the suffix.
    static QStringList newNames(const QString& baseName, const QDateTime& when, const QString& suffix);
    // The path of the first of those names that nothing in the folder has yet: what a save dialog proposes.
    static QString freePath(const QString& folder, const QString& baseName,
                            const QDateTime& when = QDateTime::currentDateTime(),
                            const QString& suffix = QStringLiteral(".docx"));

    // Writes bytes as a new file under the first free one of newNames() in the folder; never replaces a file,
    // and returns the path. The file appears complete or not at all.
    static QString writeNew(const QString& folder, const QString& baseName, const QByteArray& bytes,
                            const QDateTime& when = QDateTime::currentDateTime(),
                            const QString& suffix = QStringLiteral(".docx"));

    // Writes bytes to path atomically: a temporary file beside it, renamed over it when complete.
    static void writeTo(const QString& path, const QByteArray& bytes);

    // The advice that ends every sentence about a folder that cannot be used.
    static QString chooseAnotherFolderText();
};
