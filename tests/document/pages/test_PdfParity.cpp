#include "SheetInputs.h"

#include "document/WordDocument.h"
#include "document/docx/DocxWriter.h"
#include "document/docx/FontSubset.h"
#include "document/pages/PdfWriter.h"
#include "worksheets/GridSheetLayout.h"
#include "worksheets/GridSheets.h"
#include "worksheets/HandOut.h"
#include "worksheets/SheetPages.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

// Lumo's own PDF of a sheet against LibreOffice's PDF of Lumo's .docx of the same sheet: the same number of
// pages and the same words and syllables on them. Runs only where LibreOffice and pdftotext are installed.
namespace {
struct Sheet
{
    QString name;
    TExportType model;
    int kind;
    QString text;
    int box = 15; // the writing grids' box size in millimetres
    PinyinBand band = PinyinBand::Plain;
    HandOutOptions handOut = {};
    BoxGuides guides = BoxGuides::Tian;
    int copies = GridStyle::DefaultCopies;
};

std::vector<Sheet> sheets()
{
    std::vector<Sheet> out;
    const QString longWords = u"中华人民共和国万岁,一心一意,五颜六色五颜六色五颜六色,自言自语,春暖花开春暖花开"_s;
    for (const WorksheetModel& model : WorksheetModels()) {
        for (int kind = 0; kind <= model.highestKind; ++kind) {
            const QString prefix = QStringLiteral("%1-%2-").arg(QString::fromUtf16(model.name)).arg(kind);
            if (model.type == etCiYu) {
                out.push_back({prefix + u"small"_s, model.type, kind, u"春天,花朵,长大"_s});
                out.push_back({prefix + u"full-page"_s, model.type, kind, SheetInputs::words(81)});
                out.push_back({prefix + u"1000"_s, model.type, kind, SheetInputs::words(1000)});
                out.push_back({prefix + u"long-words"_s, model.type, kind, QStringList(90, longWords).join(u',')});
                if (kind >= 3) {
                    for (const int box : {12, 18})
                        out.push_back(
                            {prefix + u"full-page-%1mm"_s.arg(box), model.type, kind, SheetInputs::words(81), box});
                    out.push_back({prefix + u"full-page-lines"_s, model.type, kind, SheetInputs::words(81), 15,
                                   PinyinBand::FourLines});
                    // Pinyin wider than its boxes: the widened groups break lines and pages alike.
                    const QString wide = QStringList(24, SheetInputs::wideSyllableWords()).join(u',');
                    for (const int box : {12, 18})
                        out.push_back({prefix + u"wide-syllables-%1mm-lines"_s.arg(box), model.type, kind, wide, box,
                                       PinyinBand::FourLines});
                    out.push_back({prefix + u"wide-syllables-12mm"_s, model.type, kind, wide, 12});
                    // 米字格: every box a drawing behind its text; the same pages and words.
                    out.push_back({prefix + u"full-page-mi"_s, model.type, kind, SheetInputs::words(81), 15,
                                   PinyinBand::Plain, HandOutOptions{}, BoxGuides::Mi});
                }
                if (kind == 4) {
                    // The stroke order's row over every line: characters with stroke data and without (齉), up
                    // to 33 strokes (鱻) on one line, one copy and six, at every box size; pages full enough to
                    // break. (LibreOffice takes about a minute over each: the strokes are many shapes.)
                    const QString strokes = u"永远,齉,矗爨鱻,我们,"_s + SheetInputs::words(40);
                    const struct
                    {
                        int box;
                        int copies;
                        BoxGuides guides;
                    } strokeCases[] = {{12, 1, BoxGuides::Tian}, {15, 6, BoxGuides::Mi}, {18, 3, BoxGuides::Tian}};
                    for (const auto& c : strokeCases) {
                        out.push_back({prefix + u"strokes-%1mm-%2"_s.arg(c.box).arg(c.copies), model.type, kind,
                                       strokes, c.box, PinyinBand::Plain, {}, c.guides, c.copies});
                    }
                }
            } else {
                out.push_back({prefix + u"small"_s, model.type, kind, u"计划,划船\r\n长大,长短,成长"_s});
                out.push_back({prefix + u"300"_s, model.type, kind, SheetInputs::polyphonicLines(300)});
                out.push_back({prefix + u"long-words"_s, model.type, kind,
                               QStringList(60, u"一心一意一心一意,意思意思意思,好好学习天天向上"_s).join(u"\r\n"_s)});
            }
        }
    }
    // Ready to hand out: the head lines, a long subtitle that wraps, the rows in another order, and the answers
    // after the test, on new pages: in a section of two columns after the one-column writing grid.
    HandOutOptions all;
    all.nameLine = true;
    all.subtitle = u"第三单元 词语复习 Unit 3 review（春天里的故事与古诗词，课后练习与拓展阅读共二十四课时）"_s;
    all.shuffleSeed = 4711;
    all.answers = true;
    out.push_back({u"words-0-hand-out"_s, etCiYu, 0, SheetInputs::words(120), 15, PinyinBand::Plain, all});
    out.push_back({u"words-3-hand-out"_s, etCiYu, 3, SheetInputs::words(81), 15, PinyinBand::Plain, all});
    out.push_back(
        {u"words-3-hand-out-18mm-lines"_s, etCiYu, 3, SheetInputs::words(81), 18, PinyinBand::FourLines, all});
    out.push_back(
        {u"polyphonic-0-hand-out"_s, etDuoYinZ, 0, SheetInputs::polyphonicLines(60), 15, PinyinBand::Plain, all});
    return out;
}

QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {},
            int timeoutMs = 120000)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes a sheet as Lumo's PDF, and as the .docx for LibreOffice unless docx is empty.
void writeSheet(const Sheet& sheet, const QString& pdf, const QString& docx)
{
    for (const QString& path : {pdf, docx}) {
        if (path.isEmpty())
            continue;
        TExport_Word exporter(sheet.text, sheet.model, &defaultPinyinSource(), path);
        exporter.setDocumentFormat(path == pdf ? DocumentFormat::Pdf : DocumentFormat::Docx);
        exporter.setGridStyle({sheet.box, sheet.band, sheet.guides, sheet.copies});
        exporter.setHandOut(sheet.handOut);
        RunWorksheet(exporter, sheet.kind);
    }
}

// LibreOffice's PDFs of the documents, written into folder: with a profile of its own in home, and the faces
// fontsConf gives (by default Word's Chinese faces shown in the Noto faces Lumo draws in).
void convertWithLibreOffice(const QString& soffice, const QStringList& documents, const QString& folder,
                            const QString& home, const QString& fontsConf = QStringLiteral(LUMO_FONTS_CONF))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"FONTCONFIG_FILE"_s, fontsConf);
    const QString profile = u"-env:UserInstallation="_s + QUrl::fromLocalFile(home + u"/office-profile"_s).toString();
    run(soffice, QStringList{profile, u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, folder} + documents,
        environment, 1800000);
}

int pageCount(const QString& pdfinfo, const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption).match(run(pdfinfo, {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text's whitespace-separated tokens, each Chinese character a token of its own: a justified line spreads
// its characters, and whether pdftotext then reads them as one word or several depends on the gaps alone.
std::map<QString, int> tokens(const QString& text)
{
    std::map<QString, int> out;
    for (const QString& token : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
        QString run;
        for (const QChar c : token) {
            if (c.script() == QChar::Script_Han) {
                if (!run.isEmpty())
                    ++out[std::exchange(run, QString())];
                ++out[QString(c)];
            } else {
                run += c;
            }
        }
        if (!run.isEmpty())
            ++out[run];
    }
    return out;
}

// What is wrong with the row numbers of a text: each of 1 to rows should be one token, once, and no other number
// should stand there (a number broken over two lines reads as two shorter ones). Empty when nothing is.
std::string rowNumberFaults(const QString& text, int rows)
{
    std::map<QString, int> numbers;
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    for (const auto& [token, count] : tokens(text)) {
        if (digits.match(token).hasMatch())
            numbers[token] = count;
    }
    QStringList out;
    for (int k = 1; k <= rows && out.size() < 12; ++k) {
        const auto found = numbers.find(QString::number(k));
        const int count = found == numbers.end() ? 0 : found->second;
        if (count != 1)
            out << QStringLiteral("%1 ×%2").arg(k).arg(count);
        if (found != numbers.end())
            numbers.erase(found);
    }
    for (const auto& [token, count] : numbers) {
        if (out.size() >= 12)
            break;
        out << QStringLiteral("stray %1 ×%2").arg(token).arg(count);
    }
    return out.join(u", "_s).toStdString();
}

std::string difference(const std::map<QString, int>& a, const std::map<QString, int>& b)
{
    QStringList out;
    for (const auto& [token, count] : a) {
        const auto found = b.find(token);
        const int other = found == b.end() ? 0 : found->second;
        if (other != count)
            out << QStringLiteral("%1 %2/%3").arg(token).arg(count).arg(other);
        if (out.size() > 12)
            break;
    }
    return out.join(u", "_s).toStdString();
}
} // namespace

TEST(PdfParityTest, SamePagesAndWordsAsLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    const QString pdfinfo = QStandardPaths::findExecutable(u"pdfinfo"_s);
    if (soffice.isEmpty() || pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "needs LibreOffice (soffice) and poppler-utils (pdftotext, pdfinfo)";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir lumo(dir.filePath(u"lumo"_s)), office(dir.filePath(u"office"_s));
    ASSERT_TRUE(QDir().mkpath(lumo.path()) && QDir().mkpath(office.path()));
    QStringList documents;
    const std::vector<Sheet> all = sheets();
    for (const Sheet& sheet : all) {
        documents << office.filePath(sheet.name + u".docx"_s);
        writeSheet(sheet, lumo.filePath(sheet.name + u".pdf"_s), documents.constLast());
    }
    convertWithLibreOffice(soffice, documents, office.path(), dir.path());

    for (const Sheet& sheet : all) {
        SCOPED_TRACE(sheet.name.toStdString());
        const QString theirs = office.filePath(sheet.name + u".pdf"_s);
        const QString ours = lumo.filePath(sheet.name + u".pdf"_s);
        ASSERT_TRUE(QFileInfo::exists(theirs));
        EXPECT_EQ(pageCount(pdfinfo, ours), pageCount(pdfinfo, theirs));
        const auto theirTokens = tokens(run(pdftotext, {theirs, u"-"_s}));
        const auto ourTokens = tokens(run(pdftotext, {ours, u"-"_s}));
        EXPECT_TRUE(ourTokens == theirTokens) << "LibreOffice/Lumo: " << difference(theirTokens, ourTokens)
                                              << "; Lumo/LibreOffice: " << difference(ourTokens, theirTokens);
    }
}

// Pinyin wider than its boxes (chuáng over one box of 12 mm, zhuāng zhòng over two on four lines) prints every
// syllable whole, at every box size on both bands of both writing grids and in the answers after them, in Lumo's
// PDF and as LibreOffice shows the .docx: each syllable as often as the sheet has it, and no piece of one.
TEST(PdfParityTest, WideSyllablesStandWhole)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (soffice.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "needs LibreOffice (soffice) and poppler-utils (pdftotext)";

    std::map<QString, int> inWords;   // 看拼音写词语: each word's syllables
    std::map<QString, int> inTracing; // 生字描红: each distinct character's
    for (const auto& [word, reading] : SheetInputs::wideSyllables()) {
        const QStringList syllables = reading.split(u' ');
        for (const QString& syllable : syllables)
            ++inWords[syllable];
        if (syllables.size() == 1)
            ++inTracing[syllables.front()];
    }
    for (const QString& second : {u"zhòng"_s, u"dàng"_s, u"lǎng"_s})
        ++inTracing[second];
    ASSERT_EQ(inWords[u"chuáng"_s], 1);

    std::vector<Sheet> cases;
    for (const int box : GridGeometry::BoxSizes) {
        for (const PinyinBand band : {PinyinBand::Plain, PinyinBand::FourLines}) {
            for (const int kind : {3, 4}) {
                cases.push_back({u"wide-%1-%2-%3"_s.arg(kind).arg(box).arg(PinyinBandText(band)), etCiYu, kind,
                                 SheetInputs::wideSyllableWords(), box, band});
            }
        }
    }
    HandOutOptions answers;
    answers.answers = true;
    cases.push_back(
        {u"wide-answers-12-lines"_s, etCiYu, 3, SheetInputs::wideSyllableWords(), 12, PinyinBand::FourLines, answers});
    cases.push_back(
        {u"wide-answers-18-plain"_s, etCiYu, 3, SheetInputs::wideSyllableWords(), 18, PinyinBand::Plain, answers});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList documents;
    for (const Sheet& sheet : cases) {
        documents << dir.filePath(sheet.name + u".docx"_s);
        writeSheet(sheet, dir.filePath(sheet.name + u"-lumo.pdf"_s), documents.constLast());
    }
    convertWithLibreOffice(soffice, documents, dir.path(), dir.path());

    static const QRegularExpression latin(u"^[a-z\\x{00C0}-\\x{024F}]+$"_s);
    for (const Sheet& sheet : cases) {
        std::map<QString, int> expected = sheet.kind == 3 ? inWords : inTracing;
        if (sheet.handOut.answers) {
            for (auto& [syllable, count] : expected)
                count *= 2; // once more in the answers' table
        }
        for (const QString& pdf : {dir.filePath(sheet.name + u"-lumo.pdf"_s), dir.filePath(sheet.name + u".pdf"_s)}) {
            SCOPED_TRACE(QFileInfo(pdf).fileName().toStdString());
            ASSERT_TRUE(QFileInfo::exists(pdf));
            std::map<QString, int> syllables;
            for (const auto& [token, count] : tokens(run(pdftotext, {pdf, u"-"_s}))) {
                if (latin.match(token).hasMatch())
                    syllables[token] = count;
            }
            EXPECT_TRUE(syllables == expected) << "printed/expected: " << difference(syllables, expected)
                                               << "; expected/printed: " << difference(expected, syllables);
        }
    }
}

namespace {
struct Gray
{
    int width = 0;
    int height = 0;
    QByteArray pixels; // one byte a pixel, 0 black, 255 white
};

// The first page of a PDF as grey pixels, at 100 dots an inch.
Gray grayPage(const QString& pdftoppm, const QString& pdf, const QString& base)
{
    run(pdftoppm, {u"-gray"_s, u"-r"_s, u"100"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, pdf, base});
    QFile file(base + u".pgm"_s);
    Gray out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = file.readAll();
    // P5, width, height, 255, then the pixels after one blank.
    const QList<QByteArray> fields = bytes.left(64).simplified().split(' ');
    if (fields.size() < 4 || fields[0] != "P5")
        return out;
    out.width = fields[1].toInt();
    out.height = fields[2].toInt();
    out.pixels = bytes.right(static_cast<qsizetype>(out.width) * out.height);
    return out;
}

// A copy of a document without its cells' lines: the filled shapes (the characters drawn from their strokes) stay.
void copyWithoutLines(const WordDocument& from, WordDocument& to)
{
    for (const WordDocument::Block& block : from.blocks()) {
        if (block.kind == WordDocument::Block::Paragraph) {
            to.appendParagraph(from.paragraphData(block.id));
        } else {
            TableData table = from.tableData(block.id);
            for (CellData& cell : table.cells) {
                for (CellShape& shape : cell.shapes) {
                    std::erase_if(shape.paths,
                                  [](const ShapePath& path) { return path.fillColor == ShapePath::NoColor; });
                }
                std::erase_if(cell.shapes, [](const CellShape& shape) { return shape.paths.empty(); });
            }
            to.appendTable(table);
        }
    }
}
} // namespace

// The guide lines of a box stand behind its character: where the grey tracing copies cover a dashed line, the
// grey shows, not the line, in Lumo's PDF and as LibreOffice shows the .docx; and the lines are there. Seen by
// comparing the page with the page of the same sheet without its lines, pixel by pixel.
TEST(PdfParityTest, GuideLinesStandBehindTheCharacters)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "needs LibreOffice (soffice) and poppler-utils (pdftoppm)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PinyinOf pinyin = [](const QString& word) { return GetPinYin(word, u" "_s); };
    QStringList documents;
    for (const BoxGuides guides : {BoxGuides::Tian, BoxGuides::Mi}) {
        GridGeometry geometry = GridGeometry::withStyle({18, PinyinBand::Plain, guides});
        WordDocument lined;
        AppendTracingRows(lined, {u"永"_s, u"國"_s, u"圖"_s}, pinyin, 3, geometry);
        WordDocument bare;
        copyWithoutLines(lined, bare);
        for (const auto& [name, document] : {std::pair{u"lined"_s, &lined}, std::pair{u"bare"_s, &bare}}) {
            const QString base = dir.filePath(u"%1-%2"_s.arg(BoxGuidesText(guides), name));
            QFile docx(base + u".docx"_s);
            ASSERT_TRUE(docx.open(QIODevice::WriteOnly));
            docx.write(DocxWriter(*document).toByteArray());
            docx.close();
            documents << docx.fileName();
            QFile pdf(base + u"-lumo.pdf"_s);
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(PdfWriter(*document).toByteArray());
        }
    }
    convertWithLibreOffice(soffice, documents, dir.path(), dir.path());

    for (const BoxGuides guides : {BoxGuides::Tian, BoxGuides::Mi}) {
        for (const QString& maker : {u"-lumo"_s, QString()}) {
            const QString prefix = dir.filePath(BoxGuidesText(guides));
            SCOPED_TRACE((BoxGuidesText(guides) + (maker.isEmpty() ? u" LibreOffice"_s : u" Lumo"_s)).toStdString());
            const Gray lined =
                grayPage(pdftoppm, prefix + u"-lined"_s + maker + u".pdf"_s, prefix + u"-lined-page"_s + maker);
            const Gray bare =
                grayPage(pdftoppm, prefix + u"-bare"_s + maker + u".pdf"_s, prefix + u"-bare-page"_s + maker);
            ASSERT_GT(lined.width, 0);
            ASSERT_EQ(lined.width, bare.width);
            ASSERT_EQ(lined.height, bare.height);
            int lines = 0;      // white without the guides, dark with them
            int overCopies = 0; // grey copy without the guides, dark with them: a line over the character
            int greyCopies = 0;
            for (qsizetype i = 0; i < lined.pixels.size(); ++i) {
                const int without = static_cast<unsigned char>(bare.pixels[i]);
                const int with = static_cast<unsigned char>(lined.pixels[i]);
                if (without > 240 && with < 160)
                    ++lines;
                const bool grey = without >= 150 && without <= 200;
                greyCopies += grey;
                if (grey && with < 90)
                    ++overCopies;
            }
            EXPECT_GT(lines, 300) << "the guide lines are drawn";
            EXPECT_GT(greyCopies, 2000);
            EXPECT_LT(overCopies, greyCopies / 200) << overCopies << " of " << greyCopies << " grey pixels darkened";
        }
    }
}

// Every row number stands whole as LibreOffice shows the .docx, and in Lumo's PDF of the same sheet: 1,000 rows
// of each numbered sheet in both, 32,760 rows (five digits) in Lumo's PDF only, since LibreOffice takes minutes
// over 10,000 rows already and grows faster than the rows do.
TEST(PdfParityTest, RowNumbersStandWhole)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (soffice.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "needs LibreOffice (soffice) and poppler-utils (pdftotext)";

    struct Case
    {
        int kind;
        int rows;
        bool office;
    };
    const Case cases[] = {{0, 1000, true},   {1, 1000, true},   {2, 1000, true},
                          {0, 32760, false}, {1, 32760, false}, {2, 32760, false}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList documents;
    const auto name = [](const Case& c) { return QStringLiteral("numbers-%1-%2").arg(c.kind).arg(c.rows); };
    for (const Case& c : cases) {
        if (c.office)
            documents << dir.filePath(name(c) + u".docx"_s);
        writeSheet({name(c), etCiYu, c.kind, SheetInputs::words(c.rows)}, dir.filePath(name(c) + u"-lumo.pdf"_s),
                   c.office ? documents.constLast() : QString());
    }
    convertWithLibreOffice(soffice, documents, dir.path(), dir.path());

    for (const Case& c : cases) {
        SCOPED_TRACE(name(c).toStdString());
        EXPECT_EQ(rowNumberFaults(run(pdftotext, {dir.filePath(name(c) + u"-lumo.pdf"_s), u"-"_s}), c.rows), "")
            << "in Lumo's PDF";
        if (c.office) {
            const QString theirs = dir.filePath(name(c) + u".pdf"_s);
            ASSERT_TRUE(QFileInfo::exists(theirs));
            EXPECT_EQ(rowNumberFaults(run(pdftotext, {theirs, u"-"_s}), c.rows), "")
                << "as LibreOffice shows the .docx";
        }
    }
}

// The writing grids look the same on a computer without their faces: LibreOffice, given only a Latin face and the
// Noto CJK faces, shows the Kai characters and the pinyin in the faces the .docx carries, which its PDF embeds
// under their own names.
TEST(PdfParityTest, GridFacesTravelWithTheDocx)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdffonts = QStandardPaths::findExecutable(u"pdffonts"_s);
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    const QString fcMatch = QStandardPaths::findExecutable(u"fc-match"_s);
    const QString fcList = QStandardPaths::findExecutable(u"fc-list"_s);
    if (soffice.isEmpty() || pdffonts.isEmpty() || pdftotext.isEmpty() || fcMatch.isEmpty() || fcList.isEmpty())
        GTEST_SKIP() << "needs LibreOffice (soffice), poppler-utils (pdffonts, pdftotext) and fontconfig's tools";
    // The faces as LibreOffice's PDF names them (their PostScript names), where Lumo can embed them.
    struct Face
    {
        QString family;
        QString inPdf;
    };
    std::vector<Face> faces;
    if (FontSubset::EmbeddableFace(GridCharacterFace()))
        faces.push_back({GridCharacterFace(), u"UKai"_s});
    if (GridPinyinFace() == GridTextbookPinyinFace() && FontSubset::EmbeddableFace(GridPinyinFace()))
        faces.push_back({GridPinyinFace(), u"Andika"_s});
    if (faces.empty())
        GTEST_SKIP() << "neither the Kai face nor the pinyin face is installed";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A school computer's faces, more or less: a Latin face and the Chinese faces, and none of the grids' own.
    QStringList folders;
    for (const QString& family : {u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s}) {
        const QString file = run(fcMatch, {u"-f"_s, u"%{file}"_s, family});
        ASSERT_FALSE(file.isEmpty()) << family.toStdString();
        folders << QFileInfo(file).absolutePath();
    }
    QString conf = u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"_s;
    for (const QString& folder : std::as_const(folders))
        conf += u"  <dir>%1</dir>\n"_s.arg(folder.toHtmlEscaped());
    conf += u"  <cachedir>%1</cachedir>\n</fontconfig>\n"_s.arg(dir.filePath(u"font-cache"_s).toHtmlEscaped());
    const QString confPath = dir.filePath(u"fonts.conf"_s);
    QFile confFile(confPath);
    ASSERT_TRUE(confFile.open(QIODevice::WriteOnly) && confFile.write(conf.toUtf8()) > 0);
    confFile.close();
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    bare.insert(u"FONTCONFIG_FILE"_s, confPath);
    const QString families = run(fcList, {u":"_s, u"family"_s}, bare);
    ASSERT_FALSE(families.isEmpty());
    for (const Face& face : faces)
        ASSERT_FALSE(families.contains(face.family)) << "the bare set-up has " << face.family.toStdString();

    const Sheet sheets[] = {
        {u"tracing"_s, etCiYu, 4, u"春天,花朵,长大,读书"_s},
        {u"tracing-lines"_s, etCiYu, 4, SheetInputs::words(81), 18, PinyinBand::FourLines},
    };
    QStringList documents;
    for (const Sheet& sheet : sheets) {
        documents << dir.filePath(sheet.name + u".docx"_s);
        writeSheet(sheet, QString(), documents.constLast());
    }
    convertWithLibreOffice(soffice, documents, dir.path(), dir.path(), confPath);

    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name.toStdString());
        const QString pdf = dir.filePath(sheet.name + u".pdf"_s);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // name, type (one word or two), encoding, emb, sub, uni, object, generation
        std::map<QString, QString> embedded;
        for (const QString& line : run(pdffonts, {pdf}).split(u'\n').mid(2)) {
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            if (fields.size() >= 7)
                embedded[fields.first()] = fields.at(fields.size() - 5);
        }
        for (const Face& face : faces) {
            const auto found = std::find_if(embedded.cbegin(), embedded.cend(),
                                            [&](const auto& font) { return font.first.contains(face.inPdf); });
            ASSERT_NE(found, embedded.cend()) << face.family.toStdString() << " not in the PDF";
            EXPECT_EQ(found->second, u"yes"_s) << found->first.toStdString();
        }
        const QString text = run(pdftotext, {pdf, u"-"_s});
        for (const QString& shown : {u"春"_s, u"chūn"_s, u"shū"_s})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
}
