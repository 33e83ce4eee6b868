#include "worksheets/SheetPages.h"

#include "document/ExportError.h"

// A program built with this library writes .docx files of the table sheets alone; it hands every other sheet to
// a program that draws pages before it could get here.

QByteArray SheetPdf(const WordDocument&, const QString&, QString& error)
{
    error = QStringLiteral("这个程序只写 .docx 文件。");
    return {};
}

QString GridPinyinFace()
{
    throw ExportError(QStringLiteral("这个程序不写田字格练习卷。"));
}
