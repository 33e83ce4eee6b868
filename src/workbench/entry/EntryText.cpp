#include "workbench/entry/EntryText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace EntryText {

QString fromBox(const QPlainTextEdit* box)
{
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps them and
    // separates blocks with U+2029. Shift+Enter gives U+2028 inside a block: a line break too.
    const QString raw = box->document()->toRawText();
    const auto isBreak = [](QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; };
    const qsizetype breaks = std::count_if(raw.cbegin(), raw.cend(), isBreak);
    if (breaks == 0)
        return raw;
    // One pass: the typing aids read the box on every key.
    QString text(raw.size() + breaks, Qt::Uninitialized);
    QChar* to = text.data();
    for (const QChar c : raw) {
        if (isBreak(c)) {
            *to++ = u'\r';
            *to++ = u'\n';
        } else {
            *to++ = c;
        }
    }
    return text;
}

namespace {
QString boxLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}
} // namespace

void toBox(QPlainTextEdit* box, const QString& text)
{
    box->setPlainText(boxLines(text));
}

void appendToBox(QPlainTextEdit* box, const QString& text)
{
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(boxLines(text));
}

void replaceInBox(QPlainTextEdit* box, const QString& text)
{
    const int position = box->textCursor().position();
    QTextCursor all(box->document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(boxLines(text));
    all.endEditBlock();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(qMin(position, box->document()->characterCount() - 1));
    box->setTextCursor(cursor);
}

} // namespace EntryText
