#pragma once

#include <QString>

#include <stdexcept>

// A failure of a store operation, carrying the text the user is shown.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
