#pragma once

#include <QString>

// A folder on a file system of its own, only a few kilobytes large, so that writing to it fails as on a full disk
// (ENOSPC from the kernel, not a simulation). Needs the right to mount (root in a machine or container that allows
// it); isMounted() says whether it could be made. Unmounted again when the object goes.
class SmallVolume
{
public:
    SmallVolume(const QString& folder, int kilobytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool isMounted() const { return m_mounted; }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    bool m_mounted = false;
};
