#pragma once

#include <QString>

// Creates an entry database file holding the empty table lumo, as the build lays one down.
// Returns false (and leaves nothing behind) when it cannot.
bool CreateEntryDatabase(const QString& path);
// Inserts one entry directly, bypassing the program's helpers.
bool InsertEntry(const QString& path, const QString& id, const QString& riQi, const QString& biaoTi, int fenLei,
                 const QString& lumoNR);
// Stores one remembered reading directly, making the table PinYin first when the file has none.
bool InsertPinYin(const QString& path, const QString& ciYu, const QString& pinYin, const QString& riQi);
