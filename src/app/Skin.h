#pragma once

#include <QString>

// Loads the theme file AppFolder + "Custom/" + name and applies it to every window; throws when the
// file cannot be read. Returns the name applied, which the caller stores back into the settings.
QString ApplySkin(const QString& name);
