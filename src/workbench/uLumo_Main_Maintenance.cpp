#include "workbench/uLumo_Main.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "store/BackupCommands.h"
#include "store/udmMain.h"
#include "worksheets/WorksheetOutput.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

// The commands keep the list's views from redrawing while the database is away, and bring the
// connection and the list back before a failure is shown.

namespace {
const QString BackupDoneText = QStringLiteral("备份完成!");
const QString BackupWhereText = QStringLiteral("备份文件保存在：%1");
const QString RestoreQuestionText =
    QStringLiteral("确定要用备份文件“%1”还原数据吗?\n现在保存的全部存档都将被这个备份文件中的存档替换。");
const QString RestoreDoneText = QStringLiteral("还原完成!");
const QString RestoreLeftOutText = QStringLiteral("只还原了数据库，备份文件中的其他 %1 个文件没有还原。");
} // namespace

void TfrmLumo_Main::btnBackupClick()
{
    RunGuarded([this] {
        // Backups are proposed beside the worksheets, one name a day.
        const QString archive = UserDialogs().saveFileName(
            BackupSuffix, BackupFilter,
            BackupCommands::suggestedArchivePath(WorksheetOutput::folderFor(m_documentsFolder), QDate::currentDate()));
        if (archive.isEmpty())
            return;
        const QFileInfo written(archive);
        BackupCommands(m_dm).backup(archive, [&written] {
            InfoBox(BackupDoneText + QLatin1Char('\n') +
                    BackupWhereText.arg(QDir::toNativeSeparators(written.absoluteFilePath())));
        });
        m_backupFolder = written.absolutePath();
        emit backupFolderChanged(m_backupFolder);
    });
}

void TfrmLumo_Main::btnRestoreClick()
{
    RunGuarded([this] {
        // The archive to restore is most likely the last one made.
        const QString start = m_backupFolder.isEmpty() ? WorksheetOutput::folderFor(m_documentsFolder) : m_backupFolder;
        const QString archive = UserDialogs().openFileName(BackupSuffix, BackupFilter, start);
        if (archive.isEmpty())
            return;
        if (!QuestionBox(RestoreQuestionText.arg(QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath()))))
            return;
        BackupCommands(m_dm).restore(archive, [](int leftOut) {
            InfoBox(leftOut == 0 ? RestoreDoneText
                                 : RestoreDoneText + QLatin1Char('\n') + RestoreLeftOutText.arg(leftOut));
        });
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
