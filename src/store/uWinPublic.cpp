#include "store/uWinPublic.h"

#include "store/TEditQuery.h"
#include "store/TListQuery.h"

#include <QDateTime>
#include <QUuid>

#include <cstdio>

namespace {

// Used where no window exists (command-line tools, start-up before the first window):
// messages go to stderr and every question is answered No.
class ConsoleDialogs final : public IUserDialogs
{
public:
    void message(Kind, const QString& caption, const QString& text) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool question(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString& preset) override { return preset; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
};

ConsoleDialogs g_consoleDialogs;
IUserDialogs* g_dialogs = nullptr;

} // namespace

void SetUserDialogs(IUserDialogs* dialogs)
{
    g_dialogs = dialogs;
}

IUserDialogs& UserDialogs()
{
    return g_dialogs ? *g_dialogs : g_consoleDialogs;
}

void ErrorBox(const QString& text)
{
    UserDialogs().message(IUserDialogs::Kind::Error, QStringLiteral("错误"), text);
}

void WarningBox(const QString& text)
{
    UserDialogs().message(IUserDialogs::Kind::Warning, QStringLiteral("提示"), text);
}

void InfoBox(const QString& text)
{
    UserDialogs().message(IUserDialogs::Kind::Information, QStringLiteral("提示"), text);
}

bool QuestionBox(const QString& text)
{
    return UserDialogs().question(QStringLiteral("提示"), text);
}

void HandleException(std::exception_ptr failure)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("发生了未知错误。");
    }
    try {
        ErrorBox(text);
    } catch (...) {
        // Showing the failure must never become a second failure.
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    }
}

bool RunGuarded(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

QString NewRecordID()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    guid.remove(QLatin1Char('-'));
    guid.remove(QLatin1Char('{'));
    return stamp + guid.left(13);
}

void ReloadQuery(TListQuery& query, const QString& sql)
{
    query.disableControls();
    query.close();
    query.setSQL(sql);
    try {
        query.open();
    } catch (...) {
        query.enableControls();
        throw;
    }
    query.enableControls();
}

void ReloadQuery(TEditQuery& query, const QString& sql, const QString& id)
{
    query.close();
    query.setSQL(sql, {id});
    query.open();
}

void FilterQuery(TListQuery& query, int fenLei)
{
    query.setFiltered(false);
    query.setFilterFenLei(fenLei);
    query.setFiltered(true);
}

void DeleteCurrentRecord(TListQuery& query)
{
    if (query.recordCount() == 0)
        return;
    if (QuestionBox(QStringLiteral("是否确认要删除当前记录?")))
        query.deleteCurrent();
}

void PostIfEditing(TEditQuery& query)
{
    if (query.state() == TEditQuery::State::Edit)
        query.post();
}
