#pragma once

#include <QString>

// Small helpers on top of the system's file calls, shared by everything that writes files with care.

// The system's reason for an errno value, worded as Qt words its own file errors (and translated by the same
// catalogue), so that a reason reads the same whichever step failed.
QString SystemErrorText(int code);

// Flushes a file or a folder (its list of names) to the disk. False when it cannot be opened or synced; errno
// then holds the reason.
bool SyncToDisk(const QString& path);
