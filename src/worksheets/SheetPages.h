#pragma once

#include <QByteArray>
#include <QString>

class WordDocument;

// What a sheet needs of Qt's fonts and painter: its PDF, and the pinyin face of the writing grids, which depends on
// the faces installed. Two libraries give these: lumo_sheet_pages (the real ones, with Qt Gui) for the window and
// every program that draws pages, and lumo_sheet_docx for a program that writes only the .docx of the table sheets
// and so loads no Qt Gui (lumo-worksheet; it hands PDFs and writing grids to lumo-worksheet-pages). A program links
// exactly one of them.

// The document drawn as Lumo's own PDF pages; empty, with the reason in error, when it cannot be made.
QByteArray SheetPdf(const WordDocument& document, const QString& title, QString& error);
// The face the writing grids print their pinyin in: the textbook face where it is installed.
QString GridPinyinFace();
