/*
 * Tests where and how exported worksheets land on disk. A fixture points HOME and XDG_CONFIG_HOME
 * into a temporary folder, exports a two-word list with a fake pinyin source, and lists everything
 * under home so that stray or temporary files would show. Those tests cover the default documents
 * folder, a chosen folder, and refusal of folders that cannot be used, run as an unprivileged
 * user. The remaining tests call WorksheetOutput's writeNew, freePath and writeTo directly on
 * temporary folders with a fixed time, so file names made from title and time, their numbered
 * suffixes, and whole-file replacement can be checked exactly.
 */
#include "worksheets/WorksheetOutput.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "document/ExportError.h"
#include "worksheets/uCLS_Export.h"

#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exports as the window makes them, with the home folder in a temporary folder: the desktop names no documents
// folder there (no user-dirs.dirs), so the documents folder is <home>/Documents.
class DocumentsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Open to the ordinary user that the refusal test runs as.
        ASSERT_TRUE(QFile::setPermissions(m_home.path(), QFile::permissions(m_home.path()) | QFile::ReadOther |
                                                             QFile::ExeOther));
        // The config folder is never created, so no user-dirs.dirs exists there and the default
        // falls back to <home>/Documents.
        m_env.set("HOME", QFile::encodeName(m_home.path()))
            .set("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        m_default = m_home.filePath(u"Documents/Lumo练习卷"_s);
    }
    // Leaving folder empty is how the first test gets the default folder, so an empty value must
    // mean "use the default".
    QString exportWords(const QString& folder = QString())
    {
        TExport_Word exporter(u"计划,划船"_s, etCiYu, &m_pinyin);
        exporter.setDocumentsFolder(folder);
        exporter.ExportCiYu(2);
        return exporter.documentPath();
    }
    // Everything under the home folder, hidden files too, so that a left-over temporary file shows.
    QStringList everything() const
    {
        QStringList found;
        // Paths are made relative to home and sorted, so comparisons do not depend on iteration
        // order or on where the temporary home sits.
        QDirIterator it(m_home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_home.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    // Temporary home; it is removed together with everything in it when the fixture ends.
    QTemporaryDir m_home;
    ScopedEnvironment m_env;
    QString m_default;
    FakePinyinSource m_pinyin;
};

TEST_F(DocumentsFolderTest, TheDefaultFolderIsMadeOnDemandAndEachExportIsANewReadableFile)
{
    // Asking for the default folder must not create it: Documents is still absent until the first
    // export.
    EXPECT_EQ(WorksheetOutput::defaultDocumentsFolder(), m_default);
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath(u"Documents"_s)));

    const QString first = exportWords();
    const QString second = exportWords();
    // Two exports in the same second must not share a name; the later one then takes " (2)", which
    // the pattern allows as an optional part.
    EXPECT_NE(first, second);
    const QRegularExpression name(uR"(^词语复习资料 \d{4}-\d{2}-\d{2} \d{2}\.\d{2}\.\d{2}( \(2\))?\.docx$)"_s);
    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).absolutePath(), m_default);
        EXPECT_TRUE(name.match(QFileInfo(path).fileName()).hasMatch());
        // An empty result from the rule check is what counts here as a readable document.
        EXPECT_TRUE(DocxRules::checkAll(DocxReader::entries(path)).isEmpty());
    }
    // The two documents and the folders above them: nothing else.
    QStringList expected{u"Documents"_s, u"Documents/Lumo练习卷"_s,
                         u"Documents/Lumo练习卷/"_s + QFileInfo(first).fileName(),
                         u"Documents/Lumo练习卷/"_s + QFileInfo(second).fileName()};
    expected.sort();
    EXPECT_EQ(everything(), expected);
}

TEST_F(DocumentsFolderTest, AChosenFolderIsMadeWhenMissingAndTheDefaultIsLeftAlone)
{
    // A nested folder that does not exist yet: the export must create it together with its parent.
    const QString chosen = m_home.filePath(u"学校/二年级"_s);
    const QString path = exportWords(chosen);
    EXPECT_EQ(QFileInfo(path).absolutePath(), chosen);
    // Documents is absent from the listing, so using a chosen folder does not create the default
    // one as a side effect.
    EXPECT_EQ(everything(), (QStringList{u"学校"_s, u"学校/二年级"_s, u"学校/二年级/"_s + QFileInfo(path).fileName()}));
}

TEST_F(DocumentsFolderTest, AFolderThatCannotBeUsedIsRefusedWithAdviceAndNothingIsLeft)
{
    const QString plain = m_home.filePath(u"plain"_s);
    // A plain file standing where a folder is wanted.
    writeBytes(plain, "not a folder");
    const QString readOnly = m_home.filePath(u"只读"_s);
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Readable and searchable but writable by no one, so the unprivileged export can reach the
    // folder but not create a file in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
    // Every refusal must end with the same advice, pointing the teacher to the folder chooser.
    const QString advice = u"请打开“数据备份、还原与帮助”页，用“文档文件夹…”另选一个可以写入的文件夹。"_s;
    const struct
    {
        const char* name;
        QString chosen;
        QString expectedStart;
    } cases[] = {
        {"a file in the way", plain, u"无法建立文档文件夹“"_s + plain + u"”。"_s},
        {"under a file", plain + u"/卷"_s, u"无法建立文档文件夹“"_s + plain + u"/卷”。"_s},
        {"a folder we may not write", readOnly, u"无法在文档文件夹“"_s + readOnly + u"”中写入："_s},
    };
    // Snapshot taken before the attempts: a refused export must leave no folder, document or
    // temporary file behind.
    const QStringList before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root may write anything: the export runs as an ordinary user.
        UnprivilegedUser asUser;
        try {
            exportWords(c.chosen);
            ADD_FAILURE() << "no error";
        } catch (const ExportError& error) {
            EXPECT_TRUE(error.text().startsWith(c.expectedStart)) << error.what();
            EXPECT_TRUE(error.text().endsWith(advice)) << error.what();
        }
    }
    EXPECT_EQ(everything(), before);
}

TEST(WorksheetOutputTest, NewFilesTakeTheTitleAndTimeAndNeverReplaceOneAnother)
{
    // A fixed time makes each stem exact, with the colons of the time written as dots.
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 41, 7));
    const struct
    {
        const char* name;
        QString baseName;
        QString stem; // the name before " (2)" and ".docx"
    } cases[] = {
        {"title", u"词语复习资料"_s, u"词语复习资料 2026-12-13 09.41.07"_s},
        {"characters file systems refuse", u"a/b\\c:d*e?f\"g<h>i|j"_s, u"abcdefghij 2026-12-13 09.41.07"_s},
        {"control characters", u"a\tb\nc\u0001"_s, u"abc 2026-12-13 09.41.07"_s},
        {"blanks around", u"  多音字资料  "_s, u"多音字资料 2026-12-13 09.41.07"_s},
        {"hidden name", u".x"_s, u"Lumo 2026-12-13 09.41.07"_s},
        {"nothing left", u"/:*"_s, u"Lumo 2026-12-13 09.41.07"_s},
        {"empty", QString(), u"Lumo 2026-12-13 09.41.07"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Three writes with the same title and time must take the plain name, then " (2)", then "
        // (3)".
        const QStringList expected{c.stem + u".docx"_s, c.stem + u" (2).docx"_s, c.stem + u" (3).docx"_s};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Distinct contents let the test tell whether a later write overwrote an earlier
            // document.
            const QByteArray bytes = "document " + QByteArray::number(i);
            const QString path = WorksheetOutput::writeNew(dir.path(), c.baseName, bytes, when);
            EXPECT_EQ(path, QDir(dir.path()).filePath(expected.at(i)));
            EXPECT_EQ(readBytes(path), bytes);
        }
        // The first documents are untouched and nothing else is there: no temporary file left behind.
        EXPECT_EQ(readBytes(dir.filePath(expected.at(0))), QByteArray("document 0"));
        // QDir::Hidden, so that a dot-named temporary file would be listed too.
        QStringList present = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        present.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        EXPECT_EQ(present, sortedExpected);
    }
}

// What a save dialog proposes is the name the next new document of that title and time would take: never a
// name that something in the folder has, a link to nowhere included.
TEST(WorksheetOutputTest, FreePathIsTheNameANewDocumentWouldTake)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 41, 7));
    const QString stem = u"词语复习资料 2026-12-13 09.41.07"_s;
    const struct
    {
        const char* name;
        QStringList taken; // files, or with "->" links to nowhere
        QString expected;
    } cases[] = {
        {"empty folder", {}, stem + u".pdf"_s},
        {"name taken", {stem + u".pdf"_s}, stem + u" (2).pdf"_s},
        {"next taken by a dangling link", {stem + u".pdf"_s, u"->"_s + stem + u" (2).pdf"_s}, stem + u" (3).pdf"_s},
        {"another suffix takes nothing", {stem + u".docx"_s}, stem + u".pdf"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& taken : c.taken) {
            if (taken.startsWith(u"->"_s))
                ASSERT_TRUE(QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(taken.mid(2))));
            else
                writeBytes(dir.filePath(taken), "taken");
        }
        const QString proposed = WorksheetOutput::freePath(dir.path(), u"词语复习资料"_s, when, u".pdf"_s);
        EXPECT_EQ(proposed, dir.filePath(c.expected));
        // The new document takes the very name proposed.
        EXPECT_EQ(WorksheetOutput::writeNew(dir.path(), u"词语复习资料"_s, "pdf", when, u".pdf"_s), proposed);
    }
    // A folder that does not exist yet has every name free.
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"还没有"_s);
    EXPECT_EQ(WorksheetOutput::freePath(missing, u"词语复习资料"_s, when, u".pdf"_s),
              QDir(missing).filePath(stem + u".pdf"_s));
}

TEST(WorksheetOutputTest, UnwritableOutputIsAClearFailureAndLeavesNoFile)
{
    struct Case
    {
        const char* name;
        const char* path;
        bool folderInTheWay;
    };
    const Case cases[] = {
        {"missing folder", "missing/sheet.docx", false},
        {"a folder where the file should go", "taken.docx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(c.path));
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(c.path)));
        }
        // An explicit document path and no pinyin source. Unlike a chosen documents folder, a
        // missing parent folder here must lead to an error, not be created.
        TExport_Word exporter(u"计划"_s, etCiYu, nullptr, path);
        try {
            exporter.ExportCiYu(0);
            FAIL() << "no error";
        } catch (const ExportError& error) {
            EXPECT_TRUE(error.text().startsWith(u"无法写入文档“"_s + path + u"”"_s)) << error.what();
        }
        // A directory standing in the way is left as it was.
        EXPECT_EQ(QFileInfo(path).isDir(), c.folderInTheWay);
        // No file at all: neither the document nor a temporary one beside it.
        QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // The streamed files.next() names the first stray file and is evaluated only when the
        // expectation fails.
        EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
        // A failed export reports no document path.
        EXPECT_TRUE(exporter.documentPath().isEmpty());
    }
}

TEST(WorksheetOutputTest, WriteToReplacesAFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.docx"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A large old file, so a write that only overwrote its start would leave a tail behind that
    // the content check would catch.
    old.write(QByteArray(100000, 'x'));
    old.close();

    WorksheetOutput::writeTo(path, "new document");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new document"));
    // Only sheet.docx remains: no temporary or backup file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"sheet.docx"_s});
}

} // namespace
