#pragma once

#include <QString>

// Every question, message, title prompt and file dialog goes through this seam, so that nothing
// below the windows needs a widget and tests can answer what the user would.
class IUserDialogs
{
public:
    enum class Kind { Error, Warning, Information };

    virtual ~IUserDialogs() = default;
    virtual void message(Kind kind, const QString& caption, const QString& text) = 0;
    // Yes gives true.
    virtual bool question(const QString& caption, const QString& text) = 0;
    // The one-line input box: OK gives the edited text; Cancel or closing gives the preset text.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& preset) = 0;
    // The empty text when the user cancels. The default suffix is added to a name typed without one.
    // The save dialog proposes `suggested` (a full path; empty proposes nothing); the open dialog starts in
    // `startFolder` (empty: wherever the dialog likes).
    virtual QString saveFileName(const QString& defaultSuffix, const QString& filter, const QString& suggested) = 0;
    virtual QString openFileName(const QString& defaultSuffix, const QString& filter, const QString& startFolder) = 0;
    // A folder, starting in `start`; the empty text when the user cancels.
    virtual QString folderName(const QString& caption, const QString& start) = 0;
};

// Installs the dialogs in use (not owned); null restores the console fallback.
void SetUserDialogs(IUserDialogs* dialogs);
IUserDialogs& UserDialogs();

// The four message boxes, each with its fixed caption.
void ErrorBox(const QString& text);
void WarningBox(const QString& text);
void InfoBox(const QString& text);
bool QuestionBox(const QString& text);
