#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The WordprocessingML rules that decide whether Word, WPS and LibreOffice open a file without a repair
// prompt: well-formed parts, content types for every part, relationships that resolve, and the schema's
// element order in the property elements. Each function returns the problems found; empty means sound.
class DocxRules
{
public:
    static QStringList checkPackage(const QMap<QString, QByteArray>& entries);
    static QStringList checkElementOrder(const QString& partName, const QByteArray& xml);
    // A table's shape: a grid, one cell per grid column in every row, every cell ending in a paragraph, and
    // every vertical merge continuing one that was started above it.
    static QStringList checkTables(const QByteArray& documentXml);
    // Everything above for every part of a package.
    static QStringList checkAll(const QMap<QString, QByteArray>& entries);
};
