#pragma once

#include <QString>

// Loads the theme file AppFolder + "Custom/" + name (a Qt style sheet, UTF-8) and applies it to
// every window; throws std::runtime_error with a Chinese text when the file cannot be read, and
// then changes nothing. Returns the name applied, which the caller stores back into the settings.
QString ApplySkin(const QString& name);

// Same, with the folder that holds the theme files given.
QString ApplySkin(const QString& name, const QString& customFolder);
