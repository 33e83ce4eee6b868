#pragma once

#include "store/EntryStore.h"
#include "store/TConnection.h"
#include "store/TEditQuery.h"
#include "store/TListQuery.h"

#include <QObject>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

// The files the data module finds in the application folder.
inline const QString DatabaseFileName = QStringLiteral("Pavex_Lumo.db");
inline const QString SettingsFileName = QStringLiteral("Lumo_Config.ini");

// The folder of the running program, with a trailing "/": settings, database and Custom/ live there.
QString AppFolder();

// The data module: the one connection and the two long-lived queries, for the whole run.
class TdmMain : public QObject
{
    Q_OBJECT
public:
    // What the creation and destruction handlers do besides the database; supplied by the shell.
    struct Hooks
    {
        std::function<void(const QString& settingsPath)> loadSettings;
        std::function<void()> applySkin;
        std::function<void(const QString& settingsPath)> saveSettings;
    };

    explicit TdmMain(QObject* parent = nullptr);
    ~TdmMain() override;

    // Sets AppFolder, loads the settings, applies the skin and opens the database. Each failure is
    // shown and the next step still runs: a broken skin must not keep the database closed.
    void DataModuleCreate(const QString& appFolder, const Hooks& hooks);
    // Writes the settings back; a failure is shown.
    void DataModuleDestroy();

    TConnection conMain;
    TListQuery qryModule;
    TEditQuery qryOther;
    QAbstractItemModel* dsModule() { return qryModule.dataSource(); }
    // The entry API over the connection and the two queries.
    EntryStore entries;

private:
    Hooks m_hooks;
};

// True when the database opened; the failure is neither shown nor passed on.
bool ConnectDatabase(TConnection& connection, const QString& filePath);
// A new query on the connection holding the rows of the statement; values are bound to its placeholders.
QSqlQuery OpenQuery(TConnection& connection, const QString& sql, const QVariantList& values = {});
// Runs one statement that returns no rows.
void ExecuteSQL(TConnection& connection, const QString& sql, const QVariantList& values = {});
