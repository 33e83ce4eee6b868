#include "support/SmallVolume.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

SmallVolume::SmallVolume(const QString& folder, int kilobytes) : m_folder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    m_mounted = mount("lumo-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                      options.constData()) == 0;
}

SmallVolume::~SmallVolume()
{
    // Detached, so a file still open somewhere cannot keep the mount alive past the test.
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}
