#include "ProgramProcess.h"
#include "app/ProgramBody.h"
#include "app/uSingleInstance.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
#include "workbench/uLumo_Main.h"
#include "worksheets/GridStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const char* const SixKeys[] = {"System/Skin",  "System/ApplicationName", "System/selJieGous",
                               "Const/NianJi", "Const/XueQi",            "Const/lastMuLuID"};

class ProgramBodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.isValid());
        ASSERT_TRUE(m_meet.isValid());
        m_options.appFolder = m_app.path() + QLatin1Char('/');
        m_options.showSplash = false;
        m_options.instanceFolder = m_meet.path();
        m_options.dialogs = &m_dialogs;
    }

    QString settingsPath() const { return m_app.filePath(QStringLiteral("Lumo_Config.ini")); }

    // Closes the main window as soon as the message loop runs, noting what it showed.
    void closeWhenShown()
    {
        m_options.mainWindowCreated = [this](TfrmLumo_Main& window) {
            QTimer::singleShot(0, &window, [this, &window] {
                m_caption = window.windowTitle();
                m_wasVisible = window.isVisible();
                window.close();
            });
        };
    }

    void expectAllSixKeys()
    {
        ASSERT_TRUE(QFile::exists(settingsPath()));
        QSettings ini(settingsPath(), QSettings::IniFormat);
        for (const char* key : SixKeys)
            EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
    }

    QTemporaryDir m_app;
    QTemporaryDir m_meet;
    ScriptedDialogs m_dialogs;
    StartupOptions m_options;
    QString m_caption;
    bool m_wasVisible = false;
};

TEST_F(ProgramBodyTest, FirstStartShowsTheDefaultCaptionAndWritesEverySetting)
{
    ASSERT_TRUE(CreateEntryDatabase(m_app.filePath(QStringLiteral("Pavex_Lumo.db"))));
    closeWhenShown();
    EXPECT_EQ(RunLumo(m_options), 0);
    EXPECT_TRUE(m_wasVisible);
    EXPECT_EQ(m_caption, QStringLiteral("Pavex－Lumotek"));
    expectAllSixKeys();
    QFile raw(settingsPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(QStringLiteral("ApplicationName=Pavex－Lumotek").toUtf8()));
}

TEST_F(ProgramBodyTest, MissingDatabaseIsShownAndTheRunStillEndsWithTheSettingsWritten)
{
    closeWhenShown();
    RunLumo(m_options);
    EXPECT_TRUE(m_wasVisible);
    EXPECT_TRUE(m_dialogs.errors().join(QLatin1Char('\n')).contains(QStringLiteral("Database does not exist")))
        << m_dialogs.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(m_app.filePath(QStringLiteral("Pavex_Lumo.db")))) << "the program never creates it";
    expectAllSixKeys();
}

TEST_F(ProgramBodyTest, SecondCopyNeverShowsItsWindowButStillWritesTheSettings)
{
    SingleInstance first(m_meet.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy notified(&first, &SingleInstance::notified);
    bool created = false;
    m_options.mainWindowCreated = [&](TfrmLumo_Main&) { created = true; };

    RunLumo(m_options);
    EXPECT_TRUE(created);
    expectAllSixKeys();
    EXPECT_TRUE(notified.wait(2000) || notified.count() == 1);
}

TEST_F(ProgramBodyTest, CaptionComesFromTheSettingsFileEvenWhenEmpty)
{
    {
        QFile ini(settingsPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nApplicationName=\r\n");
    }
    closeWhenShown();
    RunLumo(m_options);
    EXPECT_EQ(m_caption, QString());
    QFile raw(settingsPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    EXPECT_TRUE(text.contains("ApplicationName=\r\n")) << text.toStdString();
}

TEST_F(ProgramBodyTest, TheDocumentsFolderComesFromTheSettingsAndAChoiceIsWrittenBack)
{
    const QString before = m_app.filePath(QStringLiteral("旧卷"));
    const QString chosen = m_app.filePath(QStringLiteral("新卷"));
    {
        QFile ini(settingsPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nDocumentsFolder=" + before.toUtf8() + "\r\n");
    }
    QString read;
    m_dialogs.fileNames.push_back(chosen);
    m_options.mainWindowCreated = [&](TfrmLumo_Main& window) {
        read = window.documentsFolder();
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QPushButton*>(QStringLiteral("btnDocumentsFolder"))->click();
            window.close();
        });
    };
    RunLumo(m_options);
    EXPECT_EQ(read, before);
    // The choice made the folder (this run has no database and no skin: those are shown, and do not matter here).
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    QFile raw(settingsPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    EXPECT_TRUE(text.startsWith("[System]\r\nDocumentsFolder=" + chosen.toUtf8() + "\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains(before.toUtf8())) << text.toStdString();
}

TEST_F(ProgramBodyTest, TheGridStyleComesFromTheSettingsAndAChoiceIsWrittenBackInPlace)
{
    {
        QFile ini(settingsPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nGridBoxSize=18\r\n; the band below is not one Lumo knows\r\nGridPinyinBand=dots\r\n"
                  "GridGuides=mi\r\nGridTracingCopies=5\r\n");
    }
    GridStyle read;
    m_options.mainWindowCreated = [&](TfrmLumo_Main& window) {
        read = window.gridStyle();
        QTimer::singleShot(0, &window, [&window] {
            emit window.gridStyleChanged({12, PinyinBand::FourLines, BoxGuides::Tian, 2});
            window.close();
        });
    };
    RunLumo(m_options);
    EXPECT_EQ(read, (GridStyle{18, PinyinBand::Plain, BoxGuides::Mi, 5})) << "an unknown band reads as plain";
    QFile raw(settingsPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    EXPECT_TRUE(text.startsWith("[System]\r\nGridBoxSize=12\r\n; the band below is not one Lumo knows\r\n"
                                "GridPinyinBand=lines\r\nGridGuides=tian\r\nGridTracingCopies=2\r\n"))
        << text.toStdString();
}

TEST_F(ProgramBodyTest, TheFolderOfTheLastBackupIsWhereTheNextRunsRestoreStarts)
{
    ASSERT_TRUE(CreateEntryDatabase(m_app.filePath(QStringLiteral("Pavex_Lumo.db"))));
    const QString folder = m_app.filePath(QStringLiteral("U盘"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto clickThenClose = [this](const char* button) {
        m_options.mainWindowCreated = [button](TfrmLumo_Main& window) {
            QTimer::singleShot(0, &window, [&window, button] {
                window.findChild<QPushButton*>(QLatin1String(button))->click();
                window.close();
            });
        };
    };
    m_dialogs.fileNames.push_back(folder + QStringLiteral("/周五.zip"));
    clickThenClose("btnBackup");
    RunLumo(m_options);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/周五.zip")));
    EXPECT_EQ(QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("System/BackupFolder")), folder);

    m_dialogs.fileDialogs.clear();
    clickThenClose("btnRestore");
    RunLumo(m_options);
    EXPECT_EQ(m_dialogs.fileDialogs, QStringList{QStringLiteral("open|zip|备份文件|*.zip|") + folder});
}

} // namespace

namespace {

// An end request (a session logging out, Ctrl+C) while start-up holds a modal window: the run ends once
// start-up is through, without ever showing the main window, and writes the settings.
struct EndDuringStartup
{
    const char* stage;
    int signal;
    // Prepares the copied application folder so that start-up stops at the stage.
    void (*prepare)(const QDir& app);
    // The window that is up during the stage.
    const char* window;
};

const EndDuringStartup EndsDuringStartup[] = {
    {"splash", SIGTERM, [](const QDir&) {}, "frmSplash"},
    {"missing-picture box", SIGINT, [](const QDir& app) { QFile::remove(app.filePath("Custom/face.png")); },
     "msgBox"},
    // The skin's error box comes up during the data module's creation, after the splash has closed.
    {"data module's creation", SIGHUP,
     [](const QDir& app) {
         QFile ini(app.filePath("Lumo_Config.ini"));
         if (ini.open(QIODevice::WriteOnly))
             ini.write("[System]\r\nSkin=none.skinres\r\n");
     },
     "msgBox"},
};

void PrintTo(const EndDuringStartup& stage, std::ostream* out)
{
    *out << stage.stage;
}

class EndDuringStartupTest : public ::testing::TestWithParam<EndDuringStartup>
{};

TEST_P(EndDuringStartupTest, EndsTheRunWithTheSettingsWrittenAndTheWindowNeverShown)
{
    const EndDuringStartup& stage = GetParam();
    QTemporaryDir app;
    QTemporaryDir runtime;
    ASSERT_TRUE(app.isValid() && runtime.isValid());
    ASSERT_TRUE(CopyApplicationFolder(app.path()));
    stage.prepare(QDir(app.path()));

    ProgramProcess lumo(app.path(), runtime.path());
    ASSERT_TRUE(lumo.waitUntilShown(QLatin1String(stage.window))) << lumo.errorOutput().toStdString();
    lumo.sendSignal(stage.signal);

    ASSERT_TRUE(lumo.waitForEnd()) << "the end request was lost; windows shown: "
                                   << lumo.shown().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(lumo.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lumo.process().exitCode(), 0) << lumo.errorOutput().toStdString();
    EXPECT_FALSE(lumo.shown().contains(QStringLiteral("frmLumo_Main"))) << lumo.errorOutput().toStdString();
    QSettings ini(app.filePath(QStringLiteral("Lumo_Config.ini")), QSettings::IniFormat);
    for (const char* key : SixKeys)
        EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
}

INSTANTIATE_TEST_SUITE_P(Stages, EndDuringStartupTest, ::testing::ValuesIn(EndsDuringStartup),
                         [](const auto& param) {
                             QString name = QString::fromLatin1(param.param.stage);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
                             return name.toStdString();
                         });

} // namespace

namespace {

// An end request at any moment of start-up, from the first moment the program has run at all: it still ends
// by itself, with the settings written. The moments are only spread over start-up; nothing is timed.
struct EarlyEnd
{
    const char* name;
    int afterMs;
};

// Each counts from the moment the program has had StartedMs of processor time: by then the starter holds the
// end signals, however busy the machine (a signal before the program's first instruction kills any program),
// and the window program is still loading its libraries.
constexpr int StartedMs = 12;
const EarlyEnd EarlyEnds[] = {
    {"WhileLoading", 0},
    {"After50ms", 50},
    {"After150ms", 150},
    {"After300ms", 300},
};

void PrintTo(const EarlyEnd& moment, std::ostream* out)
{
    *out << moment.name;
}

class EarlyEndTest : public ::testing::TestWithParam<EarlyEnd>
{};

TEST_P(EarlyEndTest, EndsByItselfWithTheSettingsWritten)
{
    QTemporaryDir app;
    QTemporaryDir runtime;
    ASSERT_TRUE(app.isValid() && runtime.isValid());
    ASSERT_TRUE(CopyApplicationFolder(app.path()));

    ProgramProcess lumo(app.path(), runtime.path());
    ASSERT_TRUE(lumo.waitUntilRunFor(StartedMs)) << lumo.process().errorString().toStdString();
    QThread::msleep(GetParam().afterMs);
    lumo.sendSignal(SIGTERM);

    ASSERT_TRUE(lumo.waitForEnd()) << "the end request was lost; windows shown: "
                                   << lumo.shown().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(lumo.process().exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(lumo.process().exitCode(), 0) << lumo.errorOutput().toStdString();
    QSettings ini(app.filePath(QStringLiteral("Lumo_Config.ini")), QSettings::IniFormat);
    for (const char* key : SixKeys)
        EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
}

INSTANTIATE_TEST_SUITE_P(Moments, EarlyEndTest, ::testing::ValuesIn(EarlyEnds),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
