#pragma once

#include <QString>

class PinyinCorrections;

// The `--database FILE` of the command-line tools: the remembered readings of an entry database, opened
// read-only. False, with the reason in `error`, when the file is missing or cannot be read.
bool LoadToolCorrections(const QString& databasePath, PinyinCorrections& corrections, QString& error);
