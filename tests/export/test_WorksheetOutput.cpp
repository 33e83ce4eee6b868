/*
 * Tests where finished worksheets are written and how they are handed to the desktop. The fixture
 * points TMPDIR at a fresh temporary directory and sets LUMO_NO_OPEN, so an export made without a
 * path is expected to land in a per-user folder "lumo-<user>" inside it. TearDown restores both
 * variables. The fixture tests check the folder's mode, the refusal of links and of other owners'
 * folders, failure messages, and the hand-over through xdg-open. The last three tests export to an
 * unwritable path or call WorksheetOutput::writeNew and writeTo directly, checking names and
 * contents, and that no temporary file is left.
 */
#include "export/WorksheetOutput.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "export/ExportError.h"
#include "export/uCLS_Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Output to the user's temporary documents folder, as the window exports.
class DocumentsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // qgetenv gives a null QByteArray when the variable is unset, which lets TearDown tell
        // "was absent" apart from "was set to empty".
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // Never start the desktop's real application, even when run outside ctest.
        m_oldNoOpen = qgetenv("LUMO_NO_OPEN");
        qputenv("LUMO_NO_OPEN", "1");
        // The folder the tests expect the exporter to use, e.g. user "ann" gives <tmp>/lumo-ann.
        m_folder = QDir(m_tmp.path()).filePath(u"lumo-"_s + userName());
    }
    void TearDown() override
    {
        // Each variable goes back to how it was, unset if it had been absent, so later tests never
        // see m_tmp, which is deleted with the fixture.
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        if (m_oldNoOpen.isNull())
            qunsetenv("LUMO_NO_OPEN");
        else
            qputenv("LUMO_NO_OPEN", m_oldNoOpen);
    }
    // USER first, LOGNAME if USER is unset, and the numeric effective user id (e.g. "1000") when
    // the result is empty.
    static QString userName()
    {
        const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
        return user.isEmpty() ? QString::number(geteuid()) : user;
    }
    // No path is given, so the exporter chooses the location; kind 2 of the words model is the
    // review sheet, whose file name the first test expects to begin with 词语复习资料-.
    QString exportWords()
    {
        TExport_Word exporter(u"计划,划船"_s, etCiYu, &m_pinyin);
        exporter.ExportCiYu(2);
        return exporter.documentPath();
    }

    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    QByteArray m_oldNoOpen;
    QString m_folder;
    FakePinyinSource m_pinyin;
};

// Two exports in a row must give two distinct documents in m_folder, each passing every DocxRules
// check, with the folder at mode 0700.
TEST_F(DocumentsFolderTest, EachExportWritesANewFileInAPrivateFolder)
{
    const QString first = exportWords();
    const QString second = exportWords();
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).absolutePath(), m_folder);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"词语复习资料-"_s));
        EXPECT_TRUE(path.endsWith(u".docx"_s));
        EXPECT_TRUE(DocxRules::checkAll(DocxReader::entries(path)).isEmpty());
    }
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(m_folder).constData(), &info), 0);
    // Only the permission bits are compared; the mask drops the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only the two documents: no temporary files left behind.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A world-writable folder already at the expected path must be narrowed to 0700, not refused.
TEST_F(DocumentsFolderTest, AnOpenFolderOfOursIsClosedAgain)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 0777), 0);
    exportWords();
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(m_folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A symbolic link at the folder's path must make the export throw, with the message naming the
// folder in native separators, and nothing may be written into the link's target.
TEST_F(DocumentsFolderTest, ALinkInPlaceOfTheFolderIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), m_folder));
    try {
        exportWords();
        FAIL() << "no error";
    } catch (const ExportError& error) {
        EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(m_folder))) << error.what();
    }
    // QDir::Hidden is included so that a dot-named temporary file would be counted too.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DocumentsFolderTest, SomeoneElsesFolderIsRefused)
{
    // Only root can hand a folder to another owner, so other users skip this test.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_EQ(::chown(QFile::encodeName(m_folder).constData(), 65534, 65534), 0);
    EXPECT_THROW(exportWords(), ExportError);
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DocumentsFolderTest, AFolderThatCannotBeMadeIsAClearFailure)
{
    // The temporary location is a file, so nothing can be made inside it.
    const QString file = QDir(m_tmp.path()).filePath(u"plain"_s);
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // TMPDIR is changed again mid-test; TearDown still restores the value saved in SetUp.
    qputenv("TMPDIR", QFile::encodeName(file));
    try {
        exportWords();
        FAIL() << "no error";
    } catch (const ExportError& error) {
        EXPECT_TRUE(error.text().startsWith(u"无法建立临时文档文件夹"_s)) << error.what();
        EXPECT_TRUE(error.text().contains(file)) << error.what();
    }
}

// A shell script named xdg-open, alone on PATH, writes its first argument into "opened"; the test
// expects that argument to be the exported document's path.
TEST_F(DocumentsFolderTest, HandOverStartsTheDefaultApplicationWithTheDocument)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir bin;
    const QString opened = bin.filePath(u"opened"_s);
    QFile script(bin.filePath(u"xdg-open"_s));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(opened) + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("PATH", QFile::encodeName(bin.path()));
    // LUMO_NO_OPEN is cleared for this one export only and set again before PATH is restored, so
    // no later export starts an opener.
    qunsetenv("LUMO_NO_OPEN");
    QString path;
    EXPECT_NO_THROW(path = exportWords());
    qputenv("LUMO_NO_OPEN", "1");
    qputenv("PATH", oldPath);

    // The opener may still be running after the export returns, so the loop polls every 50 ms for
    // up to 100 tries (5 seconds), then waits 50 ms more so that printf has finished writing.
    QFile result(opened);
    for (int i = 0; i < 100 && !result.exists(); ++i)
        QThread::msleep(50);
    QThread::msleep(50);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), path);
}

// With an empty directory as PATH no opener can be found; the document must still be written, and
// the error must give its full path. If nothing is thrown, message stays empty and the last check
// fails.
TEST_F(DocumentsFolderTest, NoDefaultApplicationSaysWhereTheDocumentIs)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir emptyBin;
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    qunsetenv("LUMO_NO_OPEN");
    QString message;
    try {
        exportWords();
    } catch (const ExportError& error) {
        message = error.text();
    }
    qputenv("LUMO_NO_OPEN", "1");
    qputenv("PATH", oldPath);

    const QStringList files = QDir(m_folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(message.contains(QDir(m_folder).filePath(files.first()))) << message.toStdString();
}

// The parent directory "missing" does not exist, and no pinyin source is given; the failure must
// name the path in quotes, leave no file, and leave documentPath empty.
TEST(WorksheetOutputTest, UnwritableOutputIsAClearFailureAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"missing/sheet.docx"_s);
    TExport_Word exporter(u"计划"_s, etCiYu, nullptr, path);
    try {
        exporter.ExportCiYu(0);
        FAIL() << "no error";
    } catch (const ExportError& error) {
        EXPECT_TRUE(error.text().startsWith(u"无法写入文档“"_s + path + u"”"_s)) << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(exporter.documentPath().isEmpty());
}

// Each row gives a base name and the stem expected before the time stamp: characters that file
// systems refuse and control characters are dropped, blanks are trimmed, and a name that would be
// hidden or empty becomes "Lumo".
TEST(WorksheetOutputTest, NewFilesTakeASafeDatedNameAndNeverReplaceOneAnother)
{
    const struct
    {
        const char* name;
        QString baseName;
        QString stem; // the name up to the date
    } cases[] = {
        {"title", u"词语复习资料"_s, u"词语复习资料"_s},
        {"characters file systems refuse", u"a/b\\c:d*e?f\"g<h>i|j"_s, u"abcdefghij"_s},
        {"control characters", u"a\tb\nc\u0001"_s, u"abc"_s},
        {"blanks around", u"  多音字资料  "_s, u"多音字资料"_s},
        {"hidden name", u".x"_s, u"Lumo"_s},
        {"nothing left", u"/:*"_s, u"Lumo"_s},
        {"empty", QString(), u"Lumo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray first = "first document";
        const QByteArray second = "second document";
        const QString a = WorksheetOutput::writeNew(dir.path(), c.baseName, first);
        const QString b = WorksheetOutput::writeNew(dir.path(), c.baseName, second);
        EXPECT_NE(a, b);
        // Eight digits, a dash, six digits, then an optional -N; the optional part lets the second
        // name differ when both writes fall within the same second.
        const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(c.stem) +
                                         u"-\\d{8}-\\d{6}(-\\d+)?\\.docx$"_s);
        for (const auto& [path, bytes] : {std::pair{a, first}, std::pair{b, second}}) {
            EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_TRUE(pattern.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), bytes);
        }
        // Nothing else: no temporary file left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// A 100,000-byte file is replaced by 12 bytes; reading back exactly "new document" shows no tail
// of the old bytes survives, and sheet.docx is the only entry, so no temporary file remains.
TEST(WorksheetOutputTest, WriteToReplacesAFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.docx"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    WorksheetOutput::writeTo(path, "new document");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new document"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"sheet.docx"_s});
}

} // namespace
