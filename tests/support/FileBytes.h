#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or the marker "<unreadable>" so a comparison failure says why.
QByteArray readBytes(const QString& path);
// Replaces the file's content; a failure fails the running test.
void writeBytes(const QString& path, const QByteArray& bytes);
