#pragma once

#include <cstddef>

// The compact stroke table that the build generates and links into the program.
const unsigned char* embeddedStrokeTable();
std::size_t embeddedStrokeTableSize();
