/*
 * Mirrors the entry box into a draft file. The constructor derives the path, then wires every text
 * change to restart a single-shot timer whose timeout calls save(). It also filters the box's
 * window so that a Close event saves too. m_kept records what the file holds, so restore() and
 * save() skip rewriting unchanged text. Failures go through tell(), which shows one warning per
 * EntryDraft and lets the box keep its text.
 */
#include "workbench/entry/EntryDraft.h"

#include "base/UserDialogs.h"
#include "base/platform/AtomicFile.h"
#include "workbench/entry/EntryText.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPlainTextEdit>

const QString EntryDraft::FileName = QStringLiteral("Lumo草稿.txt");

EntryDraft::EntryDraft(QPlainTextEdit* box, const QString& folder, QObject* parent) : QObject(parent), m_box(box)
{
    if (!folder.isEmpty())
        m_path = QDir(folder).filePath(FileName);
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &EntryDraft::save);
    // start() restarts a running timer, so continuous typing keeps postponing the save until
    // DelayMs after the last change.
    connect(m_box, &QPlainTextEdit::textChanged, &m_delay, qOverload<>(&QTimer::start));
    m_box->window()->installEventFilter(this);
}

bool EntryDraft::restore()
{
    if (m_path.isEmpty())
        return false;
    QFile file(m_path);
    // A missing or unreadable file is treated like having no draft.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return false;
    EntryText::toBox(m_box, text);
    // As the box holds it (its line breaks are CR LF), so that an unchanged box is not written again.
    m_kept = EntryText::fromBox(m_box);
    // Filling the box fired textChanged and started the timer; stopping it avoids a pointless
    // timed save.
    m_delay.stop();
    return true;
}

bool EntryDraft::save()
{
    // A direct save (on close) cancels any pending timed save of the same text.
    m_delay.stop();
    if (m_path.isEmpty())
        return true;
    const QString text = EntryText::fromBox(m_box);
    if (text == m_kept)
        return true;
    if (text.isEmpty()) {
        QFile file(m_path);
        if (file.exists() && !file.remove()) {
            tell(file.errorString());
            return false;
        }
    } else {
        AtomicFile file(m_path);
        // The teacher's own text: for the teacher's eyes.
        file.setNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Steps short-circuit, so errorString reports the step that failed.
        if (!file.open() || !file.write(text.toUtf8()) || !file.commit()) {
            tell(file.errorString());
            return false;
        }
    }
    // m_kept changes only after success, so a failed write is retried on the next change or close.
    m_kept = text;
    return true;
}

bool EntryDraft::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_box->window())
        save();
    // The close is never blocked: the event goes on even when saving failed.
    return QObject::eventFilter(watched, event);
}

void EntryDraft::tell(const QString& reason)
{
    if (m_told)
        return;
    m_told = true;
    WarningBox(QStringLiteral("录入框的内容无法保存为草稿“%1”：%2。\n"
                              "录入框里的内容都还在，但下次启动时不会自动恢复，需要留下的内容请先保存。")
                   .arg(QDir::toNativeSeparators(m_path), reason));
}
