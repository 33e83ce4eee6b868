#include "store/BackupCommands.h"

#include "store/BackupArchive.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/udmMain.h"

#include <QDir>

BackupCommands::BackupCommands(TdmMain& dataModule) : m_dm(dataModule) {}

QString BackupCommands::appFolder()
{
    if (AppFolder().isEmpty())
        throw StoreError(QStringLiteral("应用程序文件夹尚未确定。"));
    return AppFolder();
}

void BackupCommands::backup(const QString& archivePath, const std::function<void()>& completed)
{
    const QString remembered = m_dm.qryModule.currentId();
    withDatabaseClosed([&] {
        BackupArchive archive;
        if (!archive.write(appFolder() + DatabaseFileName, archivePath))
            throw StoreError(archive.errorString());
        if (completed)
            completed();
        m_dm.conMain.open();
        m_dm.qryModule.open();
    });
    // Releasing the views puts the list on its first row, so the remembered row comes after.
    m_dm.qryModule.locate(remembered);
}

void BackupCommands::restore(const QString& archivePath, const std::function<void(int leftOut)>& completed)
{
    withDatabaseClosed([&] {
        BackupArchive archive;
        if (!archive.restore(archivePath, appFolder(), DatabaseFileName))
            throw StoreError(archive.errorString());
        m_dm.conMain.open();
        if (completed)
            completed(archive.leftOut());
        m_dm.qryModule.open();
    });
}

void BackupCommands::withDatabaseClosed(const std::function<void()>& work)
{
    bool viewsHeld = false;
    try {
        m_dm.qryModule.disableControls();
        viewsHeld = true;
        // Closed, so that the file is not held open while it is read or replaced.
        m_dm.conMain.close();
        work();
        viewsHeld = false;
        m_dm.qryModule.enableControls();
    } catch (...) {
        recover(viewsHeld);
        throw;
    }
}

void BackupCommands::compact()
{
    ExecuteSQL(m_dm.conMain, Sql::Vacuum);
}

void BackupCommands::recover(bool viewsHeld)
{
    try {
        m_dm.conMain.open();
    } catch (...) {
        // The database cannot be opened now; every later use reports that itself.
    }
    try {
        if (m_dm.conMain.connected() && !m_dm.qryModule.active() && !m_dm.qryModule.sql().isEmpty())
            m_dm.qryModule.open();
    } catch (...) {
        // As above: the list stays empty and the failure already being shown says why.
    }
    if (viewsHeld)
        m_dm.qryModule.enableControls();
}

QString BackupCommands::suggestedArchivePath(const QString& folder, const QDate& day)
{
    return QDir(folder).filePath(QStringLiteral("Lumo备份 %1.zip").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
}
