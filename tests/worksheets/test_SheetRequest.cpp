/*
 * Tests that makeSheet, given a SheetRequest, writes the same file as the lumo-worksheet tool run
 * with matching flags. It also tests that remembered pinyin readings change the output and that a
 * documents folder gets a new file for each call. Finally, the in-memory format must write
 * nothing, and an unwritable path must throw ExportError. Files are compared through timeless(),
 * which drops what differs from one run to the next.
 */
#include "worksheets/SheetRequest.h"

#include "DocxReader.h"
#include "document/ExportError.h"
#include "pinyin/PinyinCorrections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing output shows up as an empty
// comparison rather than as an error.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's bytes less the time it was made: the core properties of a .docx. A PDF is told by its size and page
// count alone: Qt writes its embedded faces in the order the process first used them, which another process need
// not share.
QByteArray timeless(const QByteArray& bytes)
{
    // The count of /Type /Page objects stands for the page count; the \b keeps /Pages, the page
    // tree node, out of it, since "s" after "Page" leaves no word boundary.
    if (bytes.startsWith("%PDF"))
        return "PDF of " + QByteArray::number(bytes.size()) + " bytes, " +
               QByteArray::number(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page\\b"_s))) +
               " pages";
    // Entries come keyed by name in a QMap, so the text built below is in sorted name order
    // whatever order the archive stored them in.
    QMap<QString, QByteArray> entries = DocxReader::entries(bytes);
    entries.remove(u"docProps/core.xml"_s);
    QByteArray out;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        out += it.key().toUtf8() + '\n' + it.value() + '\n';
    return out;
}

// lumo-worksheet and the request function give the same file for the same sheet, byte for byte: the tool is
// the window's export without the window.
TEST(SheetRequestTest, TheToolWritesWhatTheRequestMakes)
{
    // Each case gives the tool's --model and --kind strings next to the SheetKind they must name.
    // The flags go to the tool verbatim and are translated into request fields below.
    const struct
    {
        const char* model;
        const char* number;
        SheetKind kind;
        const char* input; // lines of the input file
        QStringList flags;
    } cases[] = {
        {"words", "0", SheetKind::CharactersFromPinyin, "计划,划船\n长大", {}},
        {"words", "1", SheetKind::PinyinFromWords, "计划,划船 读书", {u"--name-line"_s}},
        {"words", "2", SheetKind::WordReview, "计划,划船,长大", {u"--shuffle"_s, u"4711"_s}},
        {"words", "3", SheetKind::WordsInGrid, "计划,划船", {u"--box"_s, u"18"_s, u"--band"_s, u"lines"_s}},
        {"words", "4", SheetKind::CharacterTracing, "长大", {u"--subtitle"_s, u"第二课"_s}},
        {"words", "0", SheetKind::CharactersFromPinyin, "计划,划船", {u"--answers"_s, u"--format"_s, u"pdf"_s}},
        {"polyphonic", "0", SheetKind::PolyphonicTest, "长大,长短\n单独,简单", {u"--answers"_s}},
        {"polyphonic", "1", SheetKind::PolyphonicReview, "长大,长短", {}},
    };
    QTemporaryDir dir;
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.number << " " << c.flags.join(u' ').toStdString());
        ++count;
        const QString input = dir.filePath(u"in%1.txt"_s.arg(count));
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.input);
        file.close();

        const QString byTool = dir.filePath(u"tool%1.out"_s.arg(count));
        QProcess tool;
        tool.start(QString::fromUtf8(LUMO_WORKSHEET),
                   QStringList{u"--model"_s, QString::fromLatin1(c.model), u"--kind"_s, QString::fromLatin1(c.number),
                               u"--input"_s, input, u"--output"_s, byTool} +
                       c.flags);
        ASSERT_TRUE(tool.waitForFinished(30000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

        SheetRequest request;
        // The tool reads the input file with \n line ends, while the request gets \r\n. Equal
        // output therefore also shows that both line endings give the same entries.
        request.entryText = QString::fromUtf8(c.input).replace(u"\n"_s, u"\r\n"_s);
        request.kind = c.kind;
        request.outputPath = dir.filePath(u"request%1.out"_s.arg(count));
        // Mirrors the tool's flags onto the request, and flags that take a value advance i past
        // it. --band and --format skip their value and set FourLines and Pdf, the values the cases
        // pass.
        for (qsizetype i = 0; i < c.flags.size(); ++i) {
            const QString& flag = c.flags.at(i);
            if (flag == u"--name-line")
                request.handOut.nameLine = true;
            else if (flag == u"--answers")
                request.handOut.answers = true;
            else if (flag == u"--shuffle")
                request.handOut.shuffleSeed = c.flags.at(++i).toUInt();
            else if (flag == u"--subtitle")
                request.handOut.subtitle = c.flags.at(++i);
            else if (flag == u"--box")
                request.gridStyle.box = c.flags.at(++i).toInt();
            else if (flag == u"--band")
                request.gridStyle.band = PinyinBand::FourLines, ++i;
            else if (flag == u"--format")
                request.format = DocumentFormat::Pdf, ++i;
        }
        // When outputPath is set, makeSheet writes there and the returned Sheet reports that same
        // path.
        const Sheet sheet = makeSheet(request);
        EXPECT_EQ(sheet.path(), request.outputPath);
        const QByteArray made = fileBytes(request.outputPath);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_TRUE(timeless(fileBytes(byTool)) == timeless(made));
        // What stays with the sheet is what was written.
        EXPECT_TRUE(timeless(sheet.fileBytes(request.format)) == timeless(made));
    }
}

TEST(SheetRequestTest, RememberedReadingsAndTheDocumentsFolder)
{
    QTemporaryDir dir;
    PinyinCorrections corrections;
    // The correction gives 长大 a reading, so the second sheet differs from the first only by what
    // the corrections pointer supplies.
    ASSERT_TRUE(corrections.add(u"长大"_s, u"cháng dà"_s));
    SheetRequest request;
    request.entryText = u"长大"_s;
    request.kind = SheetKind::WordReview;
    // With no outputPath, the file goes into documentsFolder: two calls give two files whose names
    // begin with the sheet's title, as checked below.
    request.documentsFolder = dir.path();
    const Sheet plain = makeSheet(request);
    request.corrections = &corrections;
    const Sheet corrected = makeSheet(request);

    // A new file in the folder each time, named after the sheet.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QFileInfo(corrected.path()).fileName().startsWith(u"词语复习资料 "_s));
    EXPECT_NE(plain.path(), corrected.path());
    EXPECT_TRUE(fileBytes(plain.path()).contains("cháng dà") == false);
    EXPECT_TRUE(fileBytes(corrected.path()).isEmpty() == false);
    EXPECT_TRUE(timeless(corrected.fileBytes(DocumentFormat::Docx)) != timeless(plain.fileBytes(DocumentFormat::Docx)));
}

TEST(SheetRequestTest, InMemoryWritesNothingAndFailuresThrow)
{
    QTemporaryDir dir;
    SheetRequest request;
    request.entryText = u"计划"_s;
    request.kind = SheetKind::PolyphonicReview;
    // InMemory leaves the path empty and writes nothing even with a documents folder set, yet the
    // Sheet can still give docx bytes on request.
    request.format = DocumentFormat::InMemory;
    request.documentsFolder = dir.path();
    const Sheet sheet = makeSheet(request);
    EXPECT_TRUE(sheet.path().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(sheet.fileBytes(DocumentFormat::Docx).isEmpty());

    request.format = DocumentFormat::Docx;
    // The parent folders do not exist, so writing fails and makeSheet must throw ExportError
    // rather than return a Sheet.
    request.outputPath = dir.filePath(u"no/such/folder/out.docx"_s);
    EXPECT_THROW(makeSheet(request), ExportError);
}

} // namespace
