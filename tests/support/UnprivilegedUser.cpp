#include "support/UnprivilegedUser.h"

#include <QFile>

#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
} // namespace

UnprivilegedUser::UnprivilegedUser()
{
    if (geteuid() != 0)
        return;
    // Group first: once the user id is no longer root, the group cannot be changed.
    m_switched = setegid(NoGroup) == 0 && seteuid(Nobody) == 0;
}

UnprivilegedUser::~UnprivilegedUser()
{
    if (!m_switched)
        return;
    if (seteuid(0) != 0 || setegid(0) != 0)
        std::abort();
}

uid_t UnprivilegedUser::userId()
{
    return getuid() == 0 ? Nobody : getuid();
}

gid_t UnprivilegedUser::groupId()
{
    return getuid() == 0 ? NoGroup : getgid();
}

bool UnprivilegedUser::handOver(const QString& path)
{
    if (geteuid() != 0)
        return true;
    return chown(QFile::encodeName(path).constData(), Nobody, NoGroup) == 0;
}
