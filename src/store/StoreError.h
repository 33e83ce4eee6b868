#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

// A failure of a store operation, carrying the text the user is shown.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& text) : std::runtime_error(text.toStdString()) {}

    // The database layer's failure said in the user's words (what happened to the file and what to do), with
    // the layer's own text kept below it for whoever has to look into it.
    static StoreError fromDatabase(const QSqlError& error, const QString& databasePath);
};
