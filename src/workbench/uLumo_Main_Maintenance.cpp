#include "workbench/uLumo_Main.h"

#include "store/BackupCommands.h"
#include "store/udmMain.h"

// The commands keep the list's views from redrawing while the database is away, and bring the
// connection and the list back before a failure is shown: nothing here can throw.

void TfrmLumo_Main::btnBackupClick()
{
    BackupCommands(*dmMain).backup();
}

void TfrmLumo_Main::btnRestoreClick()
{
    BackupCommands(*dmMain).restore();
}

void TfrmLumo_Main::btn8Click()
{
    BackupCommands(*dmMain).compact();
}
