#include "worksheets/uCLS_Export.h"

#include "document/ExportError.h"
#include "document/docx/DocxWriter.h"
#include "worksheets/GridSheets.h"
#include "worksheets/SheetKind.h"
#include "worksheets/SheetPages.h"
#include "worksheets/WordListParser.h"
#include "worksheets/WorksheetOutput.h"

#include <algorithm>
#include <array>

namespace {
const QString kTitleFont = QStringLiteral("黑体");
const QString kHeaderFont = QStringLiteral("黑体");
const QString kBodyFont = QStringLiteral("宋体");
const QString kPinyinFont = QStringLiteral("微软雅黑");
constexpr int kTitleSize = 18;
constexpr int kTableFontSize = 12;
constexpr int kMarginPoints = 40;
constexpr int kColumnSpacingPoints = 20;
const QString kSeparator = QStringLiteral(" ");

// The table of a table sheet of the word model: its header, its pinyin column and its column widths in points.
struct CiYuTable
{
    const char16_t* headerTxt;
    int pinYinCol;
    int widths[3];
};

constexpr CiYuTable kPinyinFirst = {u"*,拼音,词语", 2, {30, 140, 80}};
constexpr CiYuTable kWordFirst = {u"*,词语,拼音", 3, {30, 80, 140}};

const CiYuTable& ciYuTable(SheetKind kind)
{
    return kind == SheetKind::CharactersFromPinyin ? kPinyinFirst : kWordFirst;
}

// The number column holds its widest number on one line in any face a word processor may show 宋体 in: each digit
// is given 0.65 em (SimSun's digits are 0.5 em wide, the Noto CJK faces' up to 0.56, DejaVu Sans's 0.64) inside
// Word's cell margins of 108 twips a side. Up to 99 rows the sheet's own width holds them; the room a wider column
// needs is taken from the sheet's widest column, so that the table keeps its width. Counted in twips, whole points
// rounded up.
constexpr int kDigitTwips = kTableFontSize * 13;
constexpr int kCellMarginTwips = 108;

std::array<int, 3> numberedColumnWidths(const int (&widths)[3], int rows)
{
    std::array<int, 3> out{widths[0], widths[1], widths[2]};
    const auto digits = static_cast<int>(QString::number(rows).size());
    const int needed = (digits * kDigitTwips + 2 * kCellMarginTwips + 19) / 20;
    if (needed <= out[0])
        return out;
    *std::max_element(out.begin() + 1, out.end()) -= needed - out[0];
    out[0] = needed;
    return out;
}

// The writing-grid sheets' own line for names.
const QString kNameLine = QStringLiteral("姓名＿＿＿ 日期＿＿＿");
const QString kNameLineFont = QStringLiteral("宋体");

const QString kCellEndMark = QStringLiteral("\r\a");

} // namespace

TExport_Word::TExport_Word(const QString& iTxt, TExportType et, IPinyinSource* pinyinSource, const QString& outputPath)
    : FMyExportType(et), m_pinyinSource(pinyinSource ? pinyinSource : &defaultPinyinSource()), m_outputPath(outputPath)
{
    // Only the model's own list is kept: the polyphonic model holds rows and no word list.
    if (FMyExportType == etCiYu)
        CiYuList = WordListParser::parseCiYu(iTxt);
    else
        myDuoYinZList = WordListParser::parseDuoYinZ(iTxt);

    wordDoc = std::make_unique<WordDocument>();
    wordDoc->setTopMargin(kMarginPoints);
    wordDoc->setBottomMargin(kMarginPoints);
    wordDoc->setLeftMargin(kMarginPoints);
    wordDoc->setRightMargin(kMarginPoints);
}

TExport_Word::~TExport_Word() = default;

void TExport_Word::AddTitle(const QString& title, const QString& fontName, int size)
{
    wordDoc->range().insertAfter(title + u'\r');
    wordDoc->paragraph(wordDoc->paragraphCount() - 1).setFontName(fontName);
    wordDoc->paragraph(wordDoc->paragraphCount() - 1).setFontSize(size);
    wordDoc->paragraph(wordDoc->paragraphCount() - 1).setAlignment(WordEnum::AlignCenter);
    if (m_title.isEmpty())
        m_title = title;
}

void TExport_Word::FenLan(int lCount)
{
    wordDoc->setTextColumnCount(lCount);
    wordDoc->setTextColumnsEvenlySpaced(true);
    wordDoc->setTextColumnsLineBetween(false);
    wordDoc->setTextColumnsSpacing(kColumnSpacingPoints);
}

WordTable TExport_Word::AddTable(const WordRange& range, int RowCount, int ColCount, int Linevisible,
                                 const QString& HeaderTxt, int PinYinCol)
{
    WordTable table = wordDoc->addTable(range, RowCount, ColCount);
    for (int item = 1; item <= kBorderItems; ++item)
        table.setBorderLineStyle(item, Linevisible);
    table.setHeadingFormat(1, true);
    table.range().setFontName(kBodyFont);
    table.range().setFontSize(kTableFontSize);

    if (!HeaderTxt.isEmpty()) {
        const QStringList items = HeaderTxt.split(u',');
        for (qsizetype i = 0; i < items.size(); ++i) {
            WordCell cell = table.cell(1, static_cast<int>(i) + 1);
            cell.range().setText(items.at(i));
            cell.range().setFontName(kHeaderFont);
            cell.range().setFontSize(kTableFontSize);
            cell.setVerticalAlignment(WordEnum::CellAlignCenter);
            cell.range().setAlignment(WordEnum::AlignCenter);
        }
        if (PinYinCol != 0) {
            for (int row = 2; row <= table.rowCount(); ++row)
                table.cell(row, PinYinCol).range().setFontName(kPinyinFont);
        }
    }
    return table;
}

void TExport_Word::MergeCell(const WordTable& tb, int col)
{
    const int n = tb.rowCount();
    for (int b = n; b >= 2; --b) {
        QString lower = tb.cell(b, col).range().text();
        QString upper = tb.cell(b - 1, col).range().text();
        lower.remove(kCellEndMark);
        upper.remove(kCellEndMark);
        if (lower != upper)
            continue;
        WordColumn column = tb.column(col);
        const qsizetype start = column.cellsItem(b - 1).range().start();
        const qsizetype end = column.cellsItem(b).range().end();
        WordSelection selection = wordDoc->selection();
        selection.setStart(start);
        selection.setEnd(end);
        selection.cellsMerge();
        tb.cell(b - 1, col).range().setText(lower);
        tb.cell(b - 1, col).setVerticalAlignment(WordEnum::CellAlignCenter);
    }
}

QString TExport_Word::WorksheetTitle(TExportType model, int kind)
{
    const std::optional<SheetKind> sheet = FindSheetKind(model, kind);
    return sheet ? SheetTitle(*sheet) : QString();
}

void TExport_Word::checkTableFits(qsizetype words)
{
    constexpr int most = MostWords;
    if (words > most) {
        throw ExportError(QStringLiteral("内容太多，无法输出：一张练习卷的表格最多放 %1 个词语，这份内容有 %2 个。"
                                         "请把内容分成几份，分别输出。")
                              .arg(most)
                              .arg(words));
    }
}

void TExport_Word::ExportCiYu(int eType)
{
    // A number the word model does not have makes an empty page.
    const std::optional<SheetKind> kind = FindSheetKind(etCiYu, eType);
    const bool grid = kind && IsGridSheet(*kind);
    const std::optional<SheetKind> answers = kind && m_handOut.answers ? SheetInfo(*kind).answerSheet : std::nullopt;
    if ((kind && !grid) || answers)
        checkTableFits(CiYuList.size());
    orderRows();
    if (kind && !grid)
        writeCiYuTable(*kind);
    else if (grid)
        writeGridSheet(*kind);
    if (answers) {
        // The writing grids have no text columns of their own; the review sheet has two.
        startAnswerSheet(grid);
        writeCiYuTable(*answers);
    }
    showDocument();
}

void TExport_Word::writeCiYuTable(SheetKind kind)
{
    const int n = static_cast<int>(CiYuList.size());
    const CiYuTable& sheet = ciYuTable(kind);
    addSheetTitle(SheetTitle(kind), QString());
    FenLan(2);
    const WordRange last = wordDoc->paragraph(wordDoc->paragraphCount());
    const WordTable table = AddTable(last, n + 1, 3, 1, QString::fromUtf16(sheet.headerTxt), sheet.pinYinCol);
    const std::array<int, 3> widths = numberedColumnWidths(sheet.widths, n);
    for (int i = 1; i <= 3; ++i)
        table.column(i).setWidth(widths[static_cast<size_t>(i - 1)]);
    for (int i = 1; i <= 3; ++i)
        table.column(i).setCellsVerticalAlignment(WordEnum::CellAlignCenter);

    for (int k = 1; k <= n; ++k) {
        const QString& word = CiYuList.at(k - 1);
        table.cell(k + 1, 1).range().setText(QString::number(k));
        switch (kind) {
        case SheetKind::CharactersFromPinyin:
            table.cell(k + 1, 2).range().setText(pinYin(word));
            break;
        case SheetKind::PinyinFromWords:
            table.cell(k + 1, 2).range().setText(word);
            break;
        default:
            table.cell(k + 1, 2).range().setText(word);
            table.cell(k + 1, 3).range().setText(pinYin(word));
            break;
        }
    }
}

void TExport_Word::writeGridSheet(SheetKind kind)
{
    addSheetTitle(SheetTitle(kind), kNameLine);
    const PinyinOf pinyin = [this](const QString& word) { return pinYin(word); };
    GridGeometry geometry = GridGeometry::withStyle(m_gridStyle);
    geometry.firstPageHead += HandOut::ExtraHeadTwips(m_handOut, geometry.lineWidth);
    if (kind == SheetKind::WordsInGrid)
        AppendPinyinGrid(*wordDoc, CiYuList, pinyin, geometry);
    else
        AppendTracingRows(*wordDoc, CiYuList, pinyin, m_gridStyle.copies, geometry);
}

void TExport_Word::ExportDuoYinZ(int eType)
{
    qsizetype total = 0;
    for (const QStringList& row : myDuoYinZList)
        total += row.size();
    checkTableFits(total);

    orderRows();
    // A number the polyphonic model does not have makes the bare table, without title.
    const std::optional<SheetKind> kind = FindSheetKind(etDuoYinZ, eType);
    writeDuoYinZTable(kind);
    const std::optional<SheetKind> answers = kind && m_handOut.answers ? SheetInfo(*kind).answerSheet : std::nullopt;
    if (answers) {
        startAnswerSheet(false);
        writeDuoYinZTable(answers);
    }
    showDocument();
}

void TExport_Word::writeDuoYinZTable(std::optional<SheetKind> kind)
{
    qsizetype total = 0;
    for (const QStringList& row : myDuoYinZList)
        total += row.size();
    if (kind)
        addSheetTitle(SheetTitle(*kind), QString());
    FenLan(2);

    const WordRange last = wordDoc->paragraph(wordDoc->paragraphCount());
    const WordTable table = AddTable(last, static_cast<int>(total) + 1, 3, 1, QStringLiteral("字,拼音,词语"), 2);
    constexpr int kWidths[3] = {30, 140, 80};
    for (int i = 1; i <= 3; ++i)
        table.column(i).setWidth(kWidths[i - 1]);
    for (int i = 1; i <= 3; ++i)
        table.column(i).setCellsVerticalAlignment(WordEnum::CellAlignCenter);

    int r = 2;
    for (const QStringList& row : myDuoYinZList) {
        // A row whose first two words share no character keeps empty character cells; the typing aids warn of it.
        const QString character = WordListParser::rowCharacter(row.at(0), row.at(1)).toString();
        for (const QString& word : row) {
            table.cell(r, 1).range().setText(character);
            if (kind == SheetKind::PolyphonicReview) {
                table.cell(r, 2).range().setText(pinYin(word));
                table.cell(r, 3).range().setText(word);
            }
            ++r;
        }
    }
    MergeCell(table, 1);
}

void TExport_Word::addSheetTitle(const QString& title, const QString& ownNameLine)
{
    AddTitle(title, kTitleFont, kTitleSize);
    if (m_breakBeforeTitle) {
        wordDoc->paragraph(wordDoc->paragraphCount() - 1).setPageBreakBefore(true);
        m_breakBeforeTitle = false;
    }
    const QString subtitle = HandOut::OneLine(m_handOut.subtitle);
    if (!subtitle.isEmpty())
        AddTitle(subtitle, HandOut::HeadFace(), HandOut::SubtitlePoints);
    // The answers are the teacher's: no line for a pupil's name.
    const QString nameLine = m_answerSheet ? QString() : m_handOut.nameLine ? HandOut::NameLine() : ownNameLine;
    if (!nameLine.isEmpty())
        AddTitle(nameLine, kNameLineFont, HandOut::NameLinePoints);
    if (m_handOut.shuffleSeed)
        AddTitle(HandOut::SeedLine(*m_handOut.shuffleSeed), HandOut::HeadFace(), HandOut::SeedPoints);
}

void TExport_Word::startAnswerSheet(bool newSection)
{
    m_answerSheet = true;
    if (newSection)
        wordDoc->insertSectionBreak();
    else
        m_breakBeforeTitle = true;
}

void TExport_Word::orderRows()
{
    if (m_rowsOrdered || !m_handOut.shuffleSeed)
        return;
    m_rowsOrdered = true;
    if (FMyExportType == etCiYu)
        CiYuList = HandOut::Shuffled(CiYuList, *m_handOut.shuffleSeed);
    else
        myDuoYinZList = HandOut::Shuffled(myDuoYinZList, *m_handOut.shuffleSeed);
}

QString TExport_Word::PrintedPinYin(IPinyinSource& source, const QString& word)
{
    return GetPinYin(source, word, kSeparator);
}

QString TExport_Word::pinYin(const QString& word) const
{
    return PrintedPinYin(*m_pinyinSource, word);
}

QByteArray TExport_Word::fileBytes(DocumentFormat format) const
{
    QByteArray bytes;
    QString error;
    if (format == DocumentFormat::Pdf) {
        bytes = SheetPdf(*wordDoc, m_title, error);
    } else {
        DocxWriter writer(*wordDoc);
        bytes = writer.toByteArray();
        error = writer.errorString();
    }
    if (bytes.isEmpty())
        throw ExportError(QStringLiteral("无法生成文档：%1").arg(error));
    return bytes;
}

void TExport_Word::showDocument()
{
    if (m_format == DocumentFormat::InMemory)
        return;
    const QByteArray bytes = fileBytes(m_format);
    if (!m_outputPath.isEmpty()) {
        WorksheetOutput::writeTo(m_outputPath, bytes);
        m_documentPath = m_outputPath;
        return;
    }
    m_documentPath = WorksheetOutput::writeNew(WorksheetOutput::documentsFolder(m_documentsFolder), m_title, bytes,
                                               QDateTime::currentDateTime(),
                                               m_format == DocumentFormat::Pdf ? QStringLiteral(".pdf")
                                                                               : QStringLiteral(".docx"));
}
