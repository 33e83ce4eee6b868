#pragma once

#include <QString>

#include <sys/types.h>

// Root may write any file, so a test that needs a file the program cannot write runs that part as an ordinary
// user: while this lives, root's effective ids are those of "nobody" (only the effective ids, so they come back).
// For other users it changes nothing: their own permission bits already hold.
class UnprivilegedUser
{
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    bool active() const { return m_switched; }

    // The user the program runs as inside the scope.
    static uid_t userId();
    static gid_t groupId();
    // Gives the path to that user (a no-op unless root), so that it is the user's own file or folder.
    static bool handOver(const QString& path);

private:
    bool m_switched = false;
};
