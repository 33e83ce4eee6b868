/*
 * Tests of theme loading. ApplySkin reads a style sheet by name from a folder and sets it on the
 * whole application, refusing names and files that cannot serve. The start-up data module applies
 * the theme named in the settings and writes that name back. LookSkin gives each test a temporary
 * folder with an empty Custom subfolder and restores the application's style sheet afterwards,
 * because qApp is shared by every test in the run. LookStartup also creates an entry database for
 * the data module to open. Errors the program shows are read from ScriptedDialogs.
 */
#include "app/Skin.h"
#include "base/uIniOptions.h"

#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
#include "workbench/uLumo_Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when every byte was written; if open fails, the write is never tried.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Leaves the application's look as it found it.
class LookSkin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("Custom")));
        m_custom = m_folder.filePath(QStringLiteral("Custom"));
        // Saved after the folders exist, for TearDown to restore; the missing-theme test also
        // compares against it as the default look.
        m_sheetBefore = qApp->styleSheet();
    }
    void TearDown() override { qApp->setStyleSheet(m_sheetBefore); }

    QTemporaryDir m_folder;
    QString m_custom;
    QString m_sheetBefore;
};

// Empty when ApplySkin succeeds, otherwise its message. Only std::runtime_error is caught, so any
// other exception fails the test.
QString failureOf(const QString& name, const QString& folder)
{
    try {
        ApplySkin(name, folder);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString readIni(const QString& path)
{
    QFile file(path);
    // A missing file gives empty text, so the contains check that follows fails and prints
    // nothing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(LookSkin, AppliesTheThemeToEveryWindowAndReturnsItsName)
{
    ASSERT_TRUE(writeFile(m_custom + QStringLiteral("/Calm.skinres"), "QLabel { color: #123456; }"));
    QLabel before(QStringLiteral("早"));
    before.ensurePolished();

    EXPECT_EQ(ApplySkin(QStringLiteral("Calm.skinres"), m_custom), QStringLiteral("Calm.skinres"));
    QLabel after(QStringLiteral("晚"));
    after.ensurePolished();
    // The sheet's colour rule shows up in the label's palette once the label is polished.
    EXPECT_EQ(after.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    // A window that already existed takes the theme too.
    QApplication::processEvents();
    // Checked only after the event loop has run once, which lets the label created before the
    // theme pick it up.
    EXPECT_EQ(before.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
}

TEST_F(LookSkin, FilesThatCannotServeAsAThemeAreRefusedAndChangeNothing)
{
    // The lone byte \xe9 is not valid UTF-8, so this file can be read but must be refused.
    ASSERT_TRUE(writeFile(m_custom + QStringLiteral("/Latin1.skinres"), "QLabel { font-family: \"\xe9\"; }"));
    // This file lies outside Custom and can be reached only through "..". Its refusal therefore
    // shows that the name itself is checked, not just whether the file exists.
    ASSERT_TRUE(writeFile(m_folder.filePath(QStringLiteral("Outside.skinres")), "QLabel { color: red; }"));
    struct Case
    {
        const char* name;
        const char* expectedInText;
    };
    // An empty name, "..", a "../" path and a backslash separator must all give the same
    // invalid-name fragment.
    const Case cases[] = {
        {"Missing.skinres", "找不到主题文件"},
        {"Latin1.skinres", "不是 UTF-8"},
        {"../Outside.skinres", "无效"},
        {"", "无效"},
        {"..", "无效"},
        {"sub\\Outside.skinres", "无效"},
    };
    // A known sheet is set first, so each refused case can be seen to leave it untouched.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #010203; }"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = failureOf(QString::fromUtf8(c.name), m_custom);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expectedInText))) << text.toStdString();
        // Checked after every case, so a case that changes the sheet is caught under its own
        // trace.
        EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: #010203; }"));
    }
    // The message names the file the user has to look for.
    EXPECT_TRUE(failureOf(QStringLiteral("Missing.skinres"), m_custom).contains(QStringLiteral("Missing.skinres")));
}

TEST_F(LookSkin, TheShippedThemeParsesCleanly)
{
    const QString shipped = QStringLiteral(LUMO_APP_DIR "/Custom");
    // Static because a lambda without captures is needed to convert to the QtMessageHandler
    // function pointer. It is cleared so that a repeated run starts empty.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            // Debug output is ignored; any warning or worse counts as a fault in the shipped
            // sheet.
            if (type != QtDebugMsg)
                warnings << m;
        });
    const QString applied = ApplySkin(QStringLiteral("Office2010Silver.skinres"), shipped);
    // A label is polished while the handler is still installed, so warnings raised when the sheet
    // is first used are caught too.
    QLabel label(QStringLiteral("词语"));
    label.ensurePolished();
    // The previous handler is restored before the expectations, so a failure cannot leave this one
    // installed.
    qInstallMessageHandler(previous);

    EXPECT_EQ(applied, QStringLiteral("Office2010Silver.skinres"));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LookSkin, TheFourColourButtonsChangeNothing)
{
    ASSERT_TRUE(writeFile(m_custom + QStringLiteral("/Calm.skinres"), "QLabel { color: #123456; }"));
    ApplySkin(QStringLiteral("Calm.skinres"), m_custom);
    const QString sheet = qApp->styleSheet();
    const QString style = qApp->style()->name();
    TdmMain dm;
    TfrmLumo_Main window(dm, QStringLiteral("Lumo"));
    const QPalette palette = window.palette();

    // Each button is clicked in turn and compared against the state taken before any click, so a
    // change made by an earlier button is also caught.
    for (const char* name : {"btnBlack", "btnSilver", "btnBlue", "btnCamera"}) {
        SCOPED_TRACE(name);
        auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
        // A missing button ends the test here rather than crashing on the click.
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(qApp->styleSheet(), sheet);
        EXPECT_EQ(qApp->style()->name(), style);
        EXPECT_EQ(window.palette(), palette);
    }
}

// Start-up with the steps of the data module: settings, theme, database.
class LookStartup : public LookSkin
{
protected:
    void SetUp() override
    {
        LookSkin::SetUp();
        // Placed in the folder that DataModuleCreate is given, where the module looks for its
        // database.
        ASSERT_TRUE(CreateEntryDatabase(m_folder.filePath(QStringLiteral("Pavex_Lumo.db"))));
    }

    // Runs the creation and destruction handlers as the program body does.
    void runDataModule(const std::function<void(TdmMain&)>& whileRunning = {})
    {
        TIniOptions settings;
        TdmMain dm;
        TdmMain::Hooks hooks;
        hooks.loadSettings = [&](const QString& path) { settings.LoadFromFile(path); };
        // The name ApplySkin returns is stored back in the settings, and saveSettings later writes
        // it to the ini.
        hooks.applySkin = [&] { settings.setSystemSkin(ApplySkin(settings.SystemSkin())); };
        hooks.saveSettings = [&](const QString& path) { settings.SaveToFile(path); };
        // The trailing slash makes the folder argument end with a separator.
        dm.DataModuleCreate(m_folder.path() + QLatin1Char('/'), hooks);
        if (whileRunning)
            whileRunning(dm);
        dm.DataModuleDestroy();
    }

    QString iniPath() const { return m_folder.filePath(QStringLiteral("Lumo_Config.ini")); }
};

TEST_F(LookStartup, AMissingThemeIsShownAndStartUpGoesOnWithTheDatabaseOpen)
{
    ScriptedDialogs dialogs;
    bool connected = false;
    // The connection is read inside the callback, because DataModuleDestroy runs afterwards.
    runDataModule([&](TdmMain& dm) { connected = dm.conMain.connected(); });

    // With no ini and an empty Custom folder, the default theme is missing, which must give
    // exactly one error that names it.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(QStringLiteral("Office2010Silver.skinres")))
        << dialogs.errors().front().toStdString();
    EXPECT_TRUE(connected);
    EXPECT_EQ(qApp->styleSheet(), m_sheetBefore) << "the default look stays";
}

TEST_F(LookStartup, TheSkinSettingIsWrittenBack)
{
    struct Case
    {
        const char* name;
        QByteArray iniBefore;
        const char* themeFile; // written into Custom/
        const char* skinAfter;
    };
    const Case cases[] = {
        {"no Skin key: the default is loaded and written", "[System]\r\nApplicationName=Lumo\r\n",
         "Office2010Silver.skinres", "Skin=Office2010Silver.skinres"},
        {"a theme of the user's choice", "[System]\r\nSkin=Quiet.skinres\r\n", "Quiet.skinres", "Skin=Quiet.skinres"},
        {"a missing theme keeps its name for the next start", "[System]\r\nSkin=Gone.skinres\r\n", "Other.skinres",
         "Skin=Gone.skinres"},
    };
    // Each case rewrites the ini and adds its own theme file. The Custom folder keeps the files of
    // earlier cases, but Gone.skinres is never written, so the third case still fails to load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ScriptedDialogs for each case, since the third case shows an error.
        ScriptedDialogs dialogs;
        ASSERT_TRUE(writeFile(iniPath(), c.iniBefore));
        ASSERT_TRUE(
            writeFile(m_custom + QLatin1Char('/') + QString::fromUtf8(c.themeFile), "QLabel { color: #445566; }"));
        runDataModule();
        EXPECT_TRUE(readIni(iniPath()).contains(QString::fromUtf8(c.skinAfter))) << readIni(iniPath()).toStdString();
        // Reset so the next case starts from the default look.
        qApp->setStyleSheet(m_sheetBefore);
    }
}
