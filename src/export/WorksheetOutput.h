#pragma once

#include <QByteArray>
#include <QString>

// Where a finished worksheet goes: it is written under a new name into the user's own temporary documents
// folder and handed to the desktop's default application for .docx, which shows it at once; the user then
// decides where to keep it.
// Every failure throws ExportError with a sentence that names the file or folder.
class WorksheetOutput
{
public:
    // The per-user folder (TempLocation/lumo-<user>), created 0700 when missing. An existing one must be our
    // own directory, not a link, or nothing is written into it.
    static QString documentsFolder();

    // Writes bytes as a new file "<baseName>-<date>-<time>.docx" in the folder, never replacing an existing
    // file, and returns its path. The file appears complete or not at all.
    static QString writeNew(const QString& folder, const QString& baseName, const QByteArray& bytes);

    // Writes bytes to path atomically: a temporary file beside it, renamed over it when complete.
    static void writeTo(const QString& path, const QByteArray& bytes);

    // The environment variable LUMO_NO_OPEN (set by tests and the command-line tool) suppresses the hand-over.
    static bool handOverSuppressed();
    // Starts the desktop's default application for the file; throws when none can be started, so the user
    // learns where the document is.
    static void handOver(const QString& path);
};
