#pragma once

#include <cstddef>

// The compact pinyin table that the build generates and links into the program.
const unsigned char* embeddedPinyinTable();
std::size_t embeddedPinyinTableSize();
