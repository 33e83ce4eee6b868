#pragma once

#include <QString>

class QPlainTextEdit;

// The entry text of a box: its lines joined by CR LF, nothing added after the last line.
namespace EntryText {

// Every other character is kept as typed (non-breaking spaces included).
QString fromBox(const QPlainTextEdit* box);
// CR LF, and a lone CR or LF, become the box's line breaks.
void toBox(QPlainTextEdit* box, const QString& text);
// Adds the text after the box's last character, line breaks as in toBox; the box's undo
// history and the rest of its text stay.
void appendToBox(QPlainTextEdit* box, const QString& text);
// Puts the text in place of the box's whole text as one step that Undo takes back; the cursor stays near
// where it was.
void replaceInBox(QPlainTextEdit* box, const QString& text);

} // namespace EntryText
