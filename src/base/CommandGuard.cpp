/*
 * RunGuarded catches every exception a command throws and hands it to HandleException, which shows
 * its text in an error box.
 */
#include "base/CommandGuard.h"

#include "base/UserDialogs.h"

#include <cstdio>

void HandleException(std::exception_ptr failure)
{
    QString text;
    try {
        // Rethrowing recovers the type: anything not derived from std::exception gets the fixed
        // text.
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
