#pragma once

#include <QFont>

// The faces the windows are designed in, each followed by the nearest faces a Linux desktop has,
// so that Qt takes a whole face instead of falling back glyph by glyph (slow on long texts).
namespace WorkbenchFonts {

// "宋体", 13 pixels: the windows.
QFont windowFont();
// "微软雅黑", 16 pixels: the entry box.
QFont entryFont();
// "Tahoma", 11 pixels: the status bar.
QFont statusFont();

} // namespace WorkbenchFonts
