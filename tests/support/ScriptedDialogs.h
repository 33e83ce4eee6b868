/*
 * Implements IUserDialogs from queues a test fills beforehand. Each call first records its
 * arguments in a list, as one "|"-joined string or a Shown, then takes the next reply from the
 * matching queue. An empty queue gives No, the preset or an empty file name. The object installs
 * itself with SetUserDialogs on construction and passes nullptr on destruction.
 */
#pragma once

#include "base/UserDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// Answers the program's questions, prompts and file dialogs from a script and records what was
// shown. Installed for the lifetime of the object.
class ScriptedDialogs : public IUserDialogs
{
public:
    struct Shown
    {
        Kind kind;
        QString caption;
        QString text;
    };

    ScriptedDialogs() { SetUserDialogs(this); }
    ~ScriptedDialogs() override { SetUserDialogs(nullptr); }
    // Copies are deleted because a copy's destructor would also reset the installed dialogs.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Next answers, consumed in order. An unanswered question is No; an unanswered input box
    // behaves as Cancel; an unanswered file dialog as Cancel.
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs; // nullopt = Cancel
    std::deque<QString> fileNames;             // empty = Cancel

    std::vector<Shown> messages;
    QStringList questions;
    QStringList prompts;     // "caption|prompt|preset"
    // "save|suffix|filter|suggested", "open|suffix|filter|start" or "folder|caption|start"
    QStringList fileDialogs;

    void message(Kind kind, const QString& caption, const QString& text) override
    {
        messages.push_back({kind, caption, text});
    }
    bool question(const QString& caption, const QString& text) override
    {
        // Recorded before the queue is checked, so unanswered questions still appear here.
        questions << caption + QLatin1Char('|') + text;
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    // A nullopt entry and an empty queue both return the preset unchanged, so the caller gets the
    // same string as if the box were accepted untouched.
    QString inputBox(const QString& caption, const QString& prompt, const QString& preset) override
    {
        prompts << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + preset;
        if (inputs.empty())
            return preset;
        const std::optional<QString> typed = inputs.front();
        inputs.pop_front();
        return typed ? *typed : preset;
    }
    QString saveFileName(const QString& suffix, const QString& filter, const QString& suggested) override
    {
        // The dialog kind leads each record, so one list holds all three kinds in call order.
        fileDialogs << QStringLiteral("save|") + suffix + QLatin1Char('|') + filter + QLatin1Char('|') + suggested;
        return nextFile();
    }
    QString openFileName(const QString& suffix, const QString& filter, const QString& startFolder) override
    {
        fileDialogs << QStringLiteral("open|") + suffix + QLatin1Char('|') + filter + QLatin1Char('|') + startFolder;
        return nextFile();
    }

    QString folderName(const QString& caption, const QString& start) override
    {
        fileDialogs << QStringLiteral("folder|") + caption + QLatin1Char('|') + start;
        return nextFile();
    }

    // Texts only, in the order shown; captions stay in messages.
    QStringList errors() const { return textsOf(Kind::Error); }
    QStringList warnings() const { return textsOf(Kind::Warning); }
    QStringList infos() const { return textsOf(Kind::Information); }

private:
    // Shared by all three file dialogs, so save, open and folder answers come from one queue in
    // call order.
    QString nextFile()
    {
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    QStringList textsOf(Kind kind) const
    {
        QStringList texts;
        for (const Shown& shown : messages)
            if (shown.kind == kind)
                texts << shown.text;
        return texts;
    }
};
