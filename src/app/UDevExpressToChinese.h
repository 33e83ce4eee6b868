#pragma once

#include <QString>

// Puts Chinese texts into the toolkit's own dialogs, buttons and menus (Qt's zh_CN translations)
// and into the built-in texts of our own widgets (the table below), for the whole run. Needs the
// application object; later calls change nothing.
void InstallChineseTexts();

// Replaces one built-in text of our own widgets, named by its English text, for the rest of the
// run. A second call for the same text replaces the first.
void cxSetResourceString(const QString& english, const QString& text);
// The text shown for a built-in English text: its replacement, or the English text itself.
// QCoreApplication::translate(anyContext, english) gives the same once the texts are installed.
QString cxGetResourceString(const QString& english);
