#include "store/udmMain.h"

#include "base/CommandGuard.h"
#include "store/Sql.h"
#include "store/Statement.h"

namespace {
QString g_appFolder;
}

QString AppFolder()
{
    return g_appFolder;
}

TdmMain::TdmMain(QObject* parent)
    : QObject(parent), conMain(QStringLiteral("conMain")), qryModule(conMain, this), qryOther(conMain, this),
      entries(conMain, qryModule, qryOther)
{
}

TdmMain::~TdmMain()
{
    conMain.close();
    g_appFolder.clear();
}

void TdmMain::DataModuleCreate(const QString& appFolder, const Hooks& hooks)
{
    m_hooks = hooks;
    g_appFolder = appFolder.endsWith(QLatin1Char('/')) ? appFolder : appFolder + QLatin1Char('/');
    if (m_hooks.loadSettings)
        RunGuarded([&] { m_hooks.loadSettings(g_appFolder + SettingsFileName); });
    if (m_hooks.applySkin)
        RunGuarded([&] { m_hooks.applySkin(); });
    ConnectDatabase(conMain, g_appFolder + DatabaseFileName);
}

void TdmMain::DataModuleDestroy()
{
    if (m_hooks.saveSettings && !g_appFolder.isEmpty())
        RunGuarded([&] { m_hooks.saveSettings(g_appFolder + SettingsFileName); });
}

bool ConnectDatabase(TConnection& connection, const QString& filePath)
{
    try {
        connection.setDatabase(filePath);
        connection.open();
        return true;
    } catch (...) {
        return false;
    }
}

QSqlQuery OpenQuery(TConnection& connection, const QString& sql, const QVariantList& values)
{
    return runStatement(connection, sql, values);
}

void ExecuteSQL(TConnection& connection, const QString& sql, const QVariantList& values)
{
    runStatement(connection, sql, values);
}
