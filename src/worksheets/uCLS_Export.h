#pragma once

#include "document/WordDocument.h"
#include "pinyin/PinyinSource.h"
#include "worksheets/DocumentFormat.h"
#include "worksheets/GridStyle.h"
#include "worksheets/HandOut.h"
#include "worksheets/WorksheetModel.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

enum class SheetKind : quint8;

// Turns one entry text into one new worksheet document. Created with the text and the model (which parses the
// text and opens a new document with the worksheet margins), used for exactly one worksheet operation
// (ExportCiYu for etCiYu, ExportDuoYinZ for etDuoYinZ), then destroyed.
//
// Each worksheet operation ends by showing the document: it is written as a .docx or drawn as Lumo's own PDF
// (setDocumentFormat), either to the output path given at creation or under a new name into the documents folder
// (WorksheetOutput), and documentPath() says where; the window then hands it to the desktop. The print preview
// keeps it in memory instead (DocumentFormat::InMemory). Any failure throws ExportError; a document that cannot
// be written completely is not written at all.
class TExport_Word
{
public:
    TExport_Word(const QString& iTxt, TExportType et, IPinyinSource* pinyinSource = &defaultPinyinSource(),
                 const QString& outputPath = QString());
    ~TExport_Word();
    TExport_Word(const TExport_Word&) = delete;
    TExport_Word& operator=(const TExport_Word&) = delete;

    TExportType MyExportType() const { return FMyExportType; }
    // The most words (example words) one worksheet takes: a table row each, below the header row.
    static constexpr int MostWords = WordDocument::MaxTableRows - 1;
    // The teacher's documents folder; empty (the default) means WorksheetOutput's own. Unused with an output path.
    void setDocumentsFolder(const QString& folder) { m_documentsFolder = folder; }
    // Box size and pinyin band of the writing-grid sheets together; 15 mm, plain, unless set.
    void setGridStyle(const GridStyle& style) { m_gridStyle = style; }
    // Docx unless set.
    void setDocumentFormat(DocumentFormat format) { m_format = format; }
    // What makes the sheet ready to hand out (HandOut.h); nothing unless set.
    void setHandOut(const HandOutOptions& options) { m_handOut = options; }

    // The document primitives the worksheets are built from.
    void AddTitle(const QString& title, const QString& fontName, int size);
    void FenLan(int lCount);
    WordTable AddTable(const WordRange& range, int RowCount, int ColCount, int Linevisible, const QString& HeaderTxt,
                       int PinYinCol);
    void MergeCell(const WordTable& tb, int col);

    // The worksheets, by their numbers within the model (SheetKind.h): 0 to 4 of the word model, 0 and 1 of the
    // polyphonic model. A number the model does not have makes a sheet without title: an empty page of the word
    // model, the bare table of the polyphonic one.
    void ExportCiYu(int eType);
    void ExportDuoYinZ(int eType);

    // The title of a worksheet kind of a model; the empty text for a kind the model does not have.
    static QString WorksheetTitle(TExportType model, int kind);

    // What the constructor parsed.
    const QStringList& ciYuList() const { return CiYuList; }
    const std::vector<QStringList>& duoYinZList() const { return myDuoYinZList; }

    // The pinyin a worksheet prints for a word, as every sheet and the pinyin review show it.
    static QString PrintedPinYin(IPinyinSource& source, const QString& word);

    WordDocument& document() { return *wordDoc; }
    // The document as it stands, as the bytes of a .docx or of Lumo's own PDF titled with the sheet's title.
    // Throws ExportError when it cannot be made.
    QByteArray fileBytes(DocumentFormat format) const;
    // Where the last worksheet operation wrote the document; empty before.
    QString documentPath() const { return m_documentPath; }

private:
    // Writes the finished document: to the output path, or under a new name into the documents folder.
    void showDocument();
    // The sheets' bodies, below their titles: the table sheets of either model and the writing grids.
    void writeCiYuTable(SheetKind kind);
    void writeGridSheet(SheetKind kind);
    // Without a kind: the bare table.
    void writeDuoYinZTable(std::optional<SheetKind> kind);
    // A sheet's title with the head lines the hand-out options ask for under it; `ownNameLine` is the sheet's
    // own line for names, if it has one, which the options' line replaces.
    void addSheetTitle(const QString& title, const QString& ownNameLine);
    // What follows is the answer sheet, starting on a new page: in a section of its own when the sheet before
    // has other text columns, otherwise from a page break before its title.
    void startAnswerSheet(bool newSection);
    // The rows in the order the options ask for, decided once for the test and its answers.
    void orderRows();
    // Each word (each example word) takes one table row below the header row.
    static void checkTableFits(qsizetype words);
    QString pinYin(const QString& word) const;

    const TExportType FMyExportType;
    QStringList CiYuList;
    std::vector<QStringList> myDuoYinZList;
    std::unique_ptr<WordDocument> wordDoc;

    IPinyinSource* m_pinyinSource;
    QString m_outputPath;
    QString m_documentsFolder;
    QString m_title;
    QString m_documentPath;
    GridStyle m_gridStyle;
    DocumentFormat m_format = DocumentFormat::Docx;
    HandOutOptions m_handOut;
    bool m_rowsOrdered = false;
    bool m_answerSheet = false; // writing the answers: no name line
    bool m_breakBeforeTitle = false;
};
