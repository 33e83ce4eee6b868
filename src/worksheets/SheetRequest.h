#pragma once

#include "worksheets/DocumentFormat.h"
#include "worksheets/GridStyle.h"
#include "worksheets/HandOut.h"
#include "worksheets/SheetKind.h"

#include <QByteArray>
#include <QString>

#include <memory>

class PinyinCorrections;
class TExport_Word;
class WordDocument;

// What sheet is wanted, as the window's export commands, its print preview and lumo-worksheet all ask for one.
struct SheetRequest
{
    QString entryText;                                // lines joined by CR LF, as in the entry box
    SheetKind kind = SheetKind::CharactersFromPinyin; // and with it the model the entry text is read by
    // The teacher's remembered readings; none: the dictionary's alone. Read only while the sheet is made.
    const PinyinCorrections* corrections = nullptr;
    GridStyle gridStyle; // the writing grids' only
    HandOutOptions handOut;
    DocumentFormat format = DocumentFormat::Docx;
    // Where the file goes: replaced at this path; when empty, a new file named after the sheet in the documents
    // folder (empty: WorksheetOutput's default). Unused for DocumentFormat::InMemory.
    QString outputPath;
    QString documentsFolder;
};

// A finished sheet: its document, and where it was written (empty when it stayed in memory).
class Sheet
{
public:
    explicit Sheet(std::unique_ptr<TExport_Word> exporter);
    Sheet(Sheet&&) noexcept;
    Sheet& operator=(Sheet&&) noexcept;
    ~Sheet();

    const WordDocument& document() const;
    QString path() const;
    // The document as the bytes of a .docx or of Lumo's own PDF titled with the sheet's title; throws ExportError
    // when they cannot be made.
    QByteArray fileBytes(DocumentFormat format) const;

private:
    std::unique_ptr<TExport_Word> m_exporter;
};

// Makes the sheet the request asks for and writes it where the request says. Throws ExportError, having written
// nothing, when the entry text or the files do not allow it.
Sheet makeSheet(const SheetRequest& request);
