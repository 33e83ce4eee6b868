#include "base/UserDialogs.h"

#include <cstdio>

namespace {

const QString ErrorCaption = QStringLiteral("错误");
const QString NoticeCaption = QStringLiteral("提示");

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
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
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
    UserDialogs().message(IUserDialogs::Kind::Error, ErrorCaption, text);
}

void WarningBox(const QString& text)
{
    UserDialogs().message(IUserDialogs::Kind::Warning, NoticeCaption, text);
}

void InfoBox(const QString& text)
{
    UserDialogs().message(IUserDialogs::Kind::Information, NoticeCaption, text);
}

bool QuestionBox(const QString& text)
{
    return UserDialogs().question(NoticeCaption, text);
}
