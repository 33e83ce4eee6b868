#include "worksheets/SheetPages.h"

#include "document/pages/PdfWriter.h"
#include "worksheets/GridSheets.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

QByteArray SheetPdf(const WordDocument& document, const QString& title, QString& error)
{
    PdfWriter writer(document);
    writer.setTitle(title);
    QByteArray bytes = writer.toByteArray();
    error = writer.errorString();
    return bytes;
}

QString GridPinyinFace()
{
    // Asked once: the fonts do not change while the program runs. Without a GUI application there is no font
    // database to ask, and the sheet names the face every computer shows.
    static const QString face = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return GridFallbackPinyinFace();
        return QFontDatabase::families().contains(GridTextbookPinyinFace()) ? GridTextbookPinyinFace()
                                                                             : GridFallbackPinyinFace();
    }();
    return face;
}
