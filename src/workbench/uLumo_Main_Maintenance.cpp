#include "workbench/uLumo_Main.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "store/BackupCommands.h"
#include "store/udmMain.h"

// The commands keep the list's views from redrawing while the database is away, and bring the
// connection and the list back before a failure is shown.

void TfrmLumo_Main::btnBackupClick()
{
    RunGuarded([this] {
        const QString archive = UserDialogs().saveFileName(BackupSuffix, BackupFilter);
        if (!archive.isEmpty())
            BackupCommands(m_dm).backup(archive, [] { InfoBox(QStringLiteral("备份完成!")); });
    });
}

void TfrmLumo_Main::btnRestoreClick()
{
    RunGuarded([this] {
        const QString archive = UserDialogs().openFileName(BackupSuffix, BackupFilter);
        if (!archive.isEmpty())
            BackupCommands(m_dm).restore(archive, [] { InfoBox(QStringLiteral("还原完成!")); });
    });
}

void TfrmLumo_Main::btn8Click()
{
    try {
        BackupCommands(m_dm).compact();
        InfoBox(QStringLiteral("优化完毕！"));
    } catch (...) {
        // The failure's own text is not shown here: the box says only that compaction failed.
        ErrorBox(QStringLiteral("优化错误！"));
    }
}
