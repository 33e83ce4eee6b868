#pragma once

#include <QString>

#include <stdexcept>

// A failure of an export: the worksheet could not be made or written. The text (UTF-8) is the Chinese sentence
// the user is shown; it names the file or folder involved.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& text) : std::runtime_error(text.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
};
