#pragma once

#include <QString>

#include <exception>
#include <functional>

class TListQuery;
class TEditQuery;

// Every question, message, title prompt and file dialog goes through this seam, so the store
// stays free of widgets and tests can answer what the user would.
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
    virtual QString saveFileName(const QString& defaultSuffix, const QString& filter) = 0;
    virtual QString openFileName(const QString& defaultSuffix, const QString& filter) = 0;
};

// Installs the dialogs in use (not owned); null restores the console fallback.
void SetUserDialogs(IUserDialogs* dialogs);
IUserDialogs& UserDialogs();

void ErrorBox(const QString& text);
void WarningBox(const QString& text);
void InfoBox(const QString& text);
bool QuestionBox(const QString& text);

// The application-wide handler: shows the failure's text in the error box. Never throws.
void HandleException(std::exception_ptr failure);
// Runs one command; a failure ends it at the failing step and reaches HandleException.
// Returns whether the command ran to its end.
bool RunGuarded(const std::function<void()>& command);

QString NewRecordID();

// Entry list and edit queries: the helpers through which the windows reopen, filter, delete and post.
void ReloadQuery(TListQuery& query, const QString& sql);
void ReloadQuery(TEditQuery& query, const QString& sql, const QString& id);
void FilterQuery(TListQuery& query, int fenLei);
void DeleteCurrentRecord(TListQuery& query);
void PostIfEditing(TEditQuery& query);
