#pragma once

#include "store/StoreError.h"

#include <QString>

// The store's failure text of a command, empty when it completes.
template <typename Command> QString StoreFailureOf(Command command)
{
    try {
        command();
    } catch (const StoreError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}
