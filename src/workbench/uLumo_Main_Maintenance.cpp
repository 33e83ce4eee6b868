#include "workbench/uLumo_Main.h"

void TfrmLumo_Main::btnBackupClick()
{
    // comes with backup/restore
}

void TfrmLumo_Main::btnRestoreClick()
{
    // comes with backup/restore
}

void TfrmLumo_Main::btn8Click()
{
    // comes with backup/restore
}
