#pragma once

// What a failure of SQLite (its extended result code) means for the user's database file, in the user's
// words: a UTF-8 text in which %1 stands for the file.
const char* DatabaseSituation(int extendedCode);
