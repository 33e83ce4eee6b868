/*
 * A gtest fixture that gives each test an empty entry database in its own temporary folder, with a
 * TdmMain opened on that folder and scripted dialogs installed; insert adds rows straight to the
 * file.
 */
#pragma once

#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh entry database in a temporary folder with the data module open on it.
class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_dbPath = m_dir.filePath(QStringLiteral("Pavex_Lumo.db"));
        ASSERT_TRUE(CreateEntryDatabase(m_dbPath));
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_dir.path(), {});
        ASSERT_TRUE(m_dm->conMain.connected());
    }

    void insert(const char* id, const char* riQi, const char* biaoTi, int fenLei, const QString& content)
    {
        ASSERT_TRUE(InsertEntry(m_dbPath, QString::fromUtf8(id), QString::fromUtf8(riQi), QString::fromUtf8(biaoTi),
                                fenLei, content));
    }

    QTemporaryDir m_dir;
    QString m_dbPath;
    // Declared before m_dm, so the dialogs are installed before the TdmMain is created and removed
    // only after it is destroyed.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TdmMain> m_dm;
};
