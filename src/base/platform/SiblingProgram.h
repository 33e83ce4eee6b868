#pragma once

#include <climits>
#include <cstring>
#include <unistd.h>

// The path of the program `name` in the folder of the running executable (links resolved, so a command linked
// from /usr/bin finds its siblings in the application folder). False when the folder cannot be found or the path
// does not fit. Plain C calls only: the starter that uses it loads nothing but the C library.
inline bool SiblingProgramPath(const char* name, char (&path)[PATH_MAX])
{
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    char* const slash =
        length > 0 && length < ssize_t(sizeof path) ? static_cast<char*>(memrchr(path, '/', size_t(length))) : nullptr;
    const size_t nameSize = std::strlen(name) + 1;
    if (!slash || size_t(slash + 1 - path) + nameSize > sizeof path)
        return false;
    std::memcpy(slash + 1, name, nameSize);
    return true;
}
