#include "store/BackupCommands.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "store/BackupArchive.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"

#include <QFileInfo>

namespace {
const QString DatabaseName = QStringLiteral("Pavex_Lumo.db");
const QString ArchiveSuffix = QStringLiteral("zip");
const QString ArchiveFilter = QStringLiteral("备份文件|*.zip");
} // namespace

BackupCommands::BackupCommands(TdmMain& dataModule) : m_dm(dataModule) {}

QString BackupCommands::withDefaultSuffix(const QString& chosen, bool forOpening)
{
    const QFileInfo info(chosen);
    if (!info.suffix().isEmpty() || (forOpening && info.isFile()))
        return chosen;
    return chosen + QLatin1Char('.') + ArchiveSuffix;
}

QString BackupCommands::appFolder()
{
    if (AppFolder().isEmpty())
        throw StoreError(QStringLiteral("应用程序文件夹尚未确定。"));
    return AppFolder();
}

bool BackupCommands::backup()
{
    const QString chosen = UserDialogs().saveFileName(ArchiveSuffix, ArchiveFilter);
    if (chosen.isEmpty())
        return true;
    const QString archivePath = withDefaultSuffix(chosen, false);
    const QString remembered = m_dm.qryModule.currentId();
    const bool done = withDatabaseClosed([&] {
        BackupArchive archive;
        if (!archive.write(appFolder() + DatabaseName, archivePath))
            throw StoreError(archive.errorString());
        InfoBox(QStringLiteral("备份完成!"));
        m_dm.conMain.open();
        m_dm.qryModule.open();
    });
    // Releasing the views puts the list on its first row, so the remembered row comes after.
    if (done)
        m_dm.qryModule.locate(remembered);
    return done;
}

bool BackupCommands::restore()
{
    const QString chosen = UserDialogs().openFileName(ArchiveSuffix, ArchiveFilter);
    if (chosen.isEmpty())
        return true;
    const QString archivePath = withDefaultSuffix(chosen, true);
    return withDatabaseClosed([&] {
        BackupArchive archive;
        if (!archive.restore(archivePath, appFolder(), DatabaseName))
            throw StoreError(archive.errorString());
        m_dm.conMain.open();
        InfoBox(QStringLiteral("还原完成!"));
        m_dm.qryModule.open();
    });
}

bool BackupCommands::withDatabaseClosed(const std::function<void()>& work)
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
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        recover(viewsHeld);
        HandleException(failure);
        return false;
    }
}

bool BackupCommands::compact()
{
    try {
        ExecuteSQL(Sql::Vacuum);
        InfoBox(QStringLiteral("优化完毕！"));
        return true;
    } catch (...) {
        // The failure's own text is not shown here: the box says only that compaction failed.
        ErrorBox(QStringLiteral("优化错误！"));
        return false;
    }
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
