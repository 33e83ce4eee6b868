#include "DocxRules.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
const QString kMainType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString kOfficeDocument =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");

// The content type a part must have for the relationship that names it.
const QHash<QString, QString>& partTypes()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml")},
        {QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml")},
        {QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml")},
        {QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
         QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")},
        {QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml")},
        {QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/font"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.obfuscatedFont")},
    };
    return table;
}

// Child sequences from the WordprocessingML schema (ECMA-376 transitional), for the elements we write.
const QHash<QString, QStringList>& sequences()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        const auto words = [](const char* list) {
            QStringList out;
            for (const QString& word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts)) {
                QStringList names = word.split(u'|');
                for (QString& name : names)
                    name.prepend(QStringLiteral("w:"));
                out.append(names.join(u'|'));
            }
            return out;
        };
        t.insert(QStringLiteral("w:pPr"),
                 words("pStyle keepNext keepLines pageBreakBefore framePr widowControl numPr suppressLineNumbers pBdr "
                       "shd tabs suppressAutoHyphens kinsoku wordWrap overflowPunct topLinePunct autoSpaceDE "
                       "autoSpaceDN bidi adjustRightInd snapToGrid spacing ind contextualSpacing mirrorIndents "
                       "suppressOverlap jc textDirection textAlignment textboxTightWrap outlineLvl divId cnfStyle rPr "
                       "sectPr pPrChange"));
        t.insert(QStringLiteral("w:rPr"),
                 words("ins del moveFrom moveTo rStyle rFonts b bCs i iCs caps smallCaps strike dstrike outline "
                       "shadow emboss imprint noProof snapToGrid vanish webHidden color spacing w kern position sz "
                       "szCs highlight u effect bdr shd fitText vertAlign rtl cs em lang eastAsianLayout specVanish "
                       "oMath rPrChange"));
        t.insert(QStringLiteral("w:tcPr"),
                 words("cnfStyle tcW gridSpan hMerge vMerge tcBorders shd noWrap tcMar textDirection tcFitText vAlign "
                       "hideMark headers cellIns cellDel cellMerge tcPrChange"));
        t.insert(QStringLiteral("w:tblPr"),
                 words("tblStyle tblpPr tblOverlap bidiVisual tblStyleRowBandSize tblStyleColBandSize tblW jc "
                       "tblCellSpacing tblInd tblBorders shd tblLayout tblCellMar tblLook tblCaption tblDescription "
                       "tblPrChange"));
        t.insert(QStringLiteral("w:tblBorders"), words("top left start bottom right end insideH insideV"));
        t.insert(QStringLiteral("w:tblCellMar"), words("top left start bottom right end"));
        t.insert(QStringLiteral("w:sectPr"),
                 words("headerReference footerReference footnotePr endnotePr type pgSz pgMar paperSrc pgBorders "
                       "lnNumType pgNumType cols formProt vAlign noEndnote titlePg textDirection bidi rtlGutter "
                       "docGrid printerSettings sectPrChange"));
        t.insert(QStringLiteral("w:tbl"), words("tblPr tblGrid tr"));
        t.insert(QStringLiteral("w:tr"), words("tblPrEx trPr tc"));
        // "a|b" marks a choice: either may follow the other.
        t.insert(QStringLiteral("w:tc"), words("tcPr p|tbl"));
        t.insert(QStringLiteral("w:p"), words("pPr r"));
        t.insert(QStringLiteral("w:r"), words("rPr t|tab|br|drawing"));
        // The drawings of table cells (DrawingML, ECMA-376 part 1, 20.4 and 20.1).
        const auto in = [](const char* prefix, const char* list) {
            QStringList out;
            for (const QString& word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts)) {
                QStringList names = word.split(u'|');
                for (QString& name : names)
                    name.prepend(QString::fromLatin1(prefix) + u':');
                out.append(names.join(u'|'));
            }
            return out;
        };
        t.insert(QStringLiteral("w:drawing"), in("wp", "inline|anchor"));
        t.insert(QStringLiteral("wp:anchor"),
                 in("wp", "simplePos positionH positionV extent effectExtent "
                          "wrapNone|wrapSquare|wrapTight|wrapThrough|wrapTopAndBottom docPr cNvGraphicFramePr") +
                     in("a", "graphic"));
        t.insert(QStringLiteral("wp:positionH"), in("wp", "align|posOffset"));
        t.insert(QStringLiteral("wp:positionV"), in("wp", "align|posOffset"));
        t.insert(QStringLiteral("a:graphic"), in("a", "graphicData"));
        t.insert(QStringLiteral("wps:wsp"), in("wps", "cNvPr cNvSpPr|cNvCnPr spPr style txbx|linkedTxbx bodyPr"));
        t.insert(QStringLiteral("wps:spPr"),
                 in("a", "xfrm custGeom|prstGeom noFill|solidFill|gradFill|blipFill|pattFill|grpFill ln "
                         "effectLst|effectDag scene3d sp3d extLst"));
        t.insert(QStringLiteral("a:custGeom"), in("a", "avLst gdLst ahLst cxnLst rect pathLst"));
        t.insert(QStringLiteral("a:pathLst"), in("a", "path"));
        t.insert(QStringLiteral("a:path"), in("a", "close|moveTo|lnTo|arcTo|quadBezTo|cubicBezTo"));
        t.insert(QStringLiteral("a:ln"),
                 in("a", "noFill|solidFill|gradFill|pattFill prstDash|custDash round|bevel|miter headEnd tailEnd "
                         "extLst"));
        t.insert(QStringLiteral("w:body"), words("p|tbl sectPr"));
        t.insert(QStringLiteral("w:style"),
                 words("name aliases basedOn next link autoRedefine hidden uiPriority semiHidden unhideWhenUsed "
                       "qFormat locked personal personalCompose personalReply rsid pPr rPr tblPr trPr tcPr "
                       "tblStylePr"));
        t.insert(QStringLiteral("w:styles"), words("docDefaults latentStyles style"));
        t.insert(QStringLiteral("w:docDefaults"), words("rPrDefault pPrDefault"));
        t.insert(QStringLiteral("w:font"),
                 words("altName panose1 charset family notTrueType pitch sig embedRegular embedBold embedItalic "
                       "embedBoldItalic"));
        t.insert(QStringLiteral("w:settings"),
                 words("writeProtection view zoom removePersonalInformation removeDateAndTime "
                       "doNotDisplayPageBoundaries displayBackgroundShape printPostScriptOverText "
                       "printFractionalCharacterWidth printFormsData embedTrueTypeFonts embedSystemFonts "
                       "saveSubsetFonts saveFormsData mirrorMargins alignBordersAndEdges bordersDoNotSurroundHeader "
                       "bordersDoNotSurroundFooter gutterAtTop hideSpellingErrors hideGrammaticalErrors "
                       "activeWritingStyle proofState formsDesign attachedTemplate linkStyles stylePaneFormatFilter "
                       "stylePaneSortMethod documentType mailMerge revisionView trackRevisions doNotTrackMoves "
                       "doNotTrackFormatting documentProtection autoFormatOverride styleLockTheme styleLockQFSet "
                       "defaultTabStop autoHyphenation consecutiveHyphenLimit hyphenationZone doNotHyphenateCaps "
                       "showEnvelope summaryLength clickAndTypeStyle defaultTableStyle evenAndOddHeaders "
                       "bookFoldRevPrinting bookFoldPrinting bookFoldPrintingSheets drawingGridHorizontalSpacing "
                       "drawingGridVerticalSpacing displayHorizontalDrawingGridEvery "
                       "displayVerticalDrawingGridEvery doNotUseMarginsForDrawingGridOrigin "
                       "drawingGridHorizontalOrigin drawingGridVerticalOrigin doNotShadeFormData "
                       "noPunctuationKerning characterSpacingControl printTwoOnOne strictFirstAndLastChars "
                       "noLineBreaksAfter noLineBreaksBefore savePreviewPicture doNotValidateAgainstSchema "
                       "saveInvalidXml ignoreMixedContent alwaysShowPlaceholderText doNotDemarcateInvalidXml "
                       "saveXmlDataOnly useXSLTWhenSaving saveThroughXslt showXMLTags alwaysMergeEmptyNamespace "
                       "updateFields hdrShapeDefaults footnotePr endnotePr compat docVars rsids mathPr "
                       "attachedSchema themeFontLang clrSchemeMapping doNotIncludeSubdocsInStats "
                       "doNotAutoCompressPictures forceUpgrade captions readModeInkLockDown smartTagType "
                       "schemaLibrary shapeDefaults doNotEmbedSmartTags decimalSymbol listSeparator"));
        return t;
    }();
    return table;
}

void checkOrder(const QDomElement& element, const QString& partName, QStringList& problems)
{
    const auto it = sequences().constFind(element.tagName());
    if (it != sequences().constEnd()) {
        qsizetype last = -1;
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            qsizetype index = -1;
            for (qsizetype i = 0; i < it->size() && index < 0; ++i) {
                if (it->at(i).split(u'|').contains(c.tagName()))
                    index = i;
            }
            if (index < 0) {
                problems.append(
                    QStringLiteral("%1: <%2> not allowed in <%3>").arg(partName, c.tagName(), element.tagName()));
            } else if (index < last) {
                problems.append(
                    QStringLiteral("%1: <%2> out of order in <%3>").arg(partName, c.tagName(), element.tagName()));
            } else {
                last = index;
            }
        }
    }
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        checkOrder(c, partName, problems);
}

QString wellFormedError(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// The part a relationship target names, relative to the folder of the part that owns the .rels file.
QString resolveTarget(const QString& relsName, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    // "_rels/.rels" belongs to the package root; "word/_rels/document.xml.rels" to "word/".
    QString folder = relsName.left(relsName.lastIndexOf(QStringLiteral("_rels/")));
    QStringList parts = (folder + target).split(u'/', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& p : parts) {
        if (p == u"..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (p != u".") {
            out.append(p);
        }
    }
    return out.join(u'/');
}
} // namespace

QStringList DocxRules::checkPackage(const QMap<QString, QByteArray>& entries)
{
    QStringList problems;
    QDomDocument types;
    if (!types.setContent(entries.value(QStringLiteral("[Content_Types].xml")), true)) {
        problems.append(QStringLiteral("[Content_Types].xml missing or unreadable"));
        return problems;
    }
    QHash<QString, QString> defaults;
    QHash<QString, QString> overrides;
    for (QDomElement e = types.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.localName() == u"Default")
            defaults.insert(e.attribute(QStringLiteral("Extension")).toLower(),
                            e.attribute(QStringLiteral("ContentType")));
        else if (e.localName() == u"Override")
            overrides.insert(e.attribute(QStringLiteral("PartName")).mid(1),
                             e.attribute(QStringLiteral("ContentType")));
    }
    const auto contentType = [&](const QString& part) {
        if (overrides.contains(part))
            return overrides.value(part);
        return defaults.value(QFileInfo(part).suffix().toLower());
    };
    // Every XML part well-formed; the others (embedded fonts) are bytes.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString type = contentType(it.key());
        if (it.key() != u"[Content_Types].xml" && !type.isEmpty() && !type.endsWith(u"xml"))
            continue;
        const QString error = wellFormedError(it.value());
        if (!error.isEmpty())
            problems.append(QStringLiteral("%1 is not well-formed: %2").arg(it.key(), error));
    }
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (!entries.contains(it.key()))
            problems.append(QStringLiteral("content type given for missing part %1").arg(it.key()));
    }
    for (const QString& part : entries.keys()) {
        if (part != u"[Content_Types].xml" && contentType(part).isEmpty())
            problems.append(QStringLiteral("no content type for %1").arg(part));
    }

    bool mainFound = false;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral(".rels")))
            continue;
        QDomDocument rels;
        if (!rels.setContent(it.value(), true))
            continue;
        QSet<QString> ids;
        for (QDomElement r = rels.documentElement().firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
            const QString id = r.attribute(QStringLiteral("Id"));
            if (id.isEmpty() || ids.contains(id))
                problems.append(QStringLiteral("%1: missing or repeated Id '%2'").arg(it.key(), id));
            ids.insert(id);
            if (r.attribute(QStringLiteral("TargetMode")) == u"External")
                continue;
            const QString target = resolveTarget(it.key(), r.attribute(QStringLiteral("Target")));
            if (!entries.contains(target))
                problems.append(QStringLiteral("%1: relationship %2 points at missing %3").arg(it.key(), id, target));
            const QString expectedType = partTypes().value(r.attribute(QStringLiteral("Type")));
            if (!expectedType.isEmpty() && contentType(target) != expectedType)
                problems.append(QStringLiteral("%1 has content type '%2', not '%3'")
                                    .arg(target, contentType(target), expectedType));
            if (it.key() == u"_rels/.rels" && r.attribute(QStringLiteral("Type")) == kOfficeDocument) {
                mainFound = true;
                if (contentType(target) != kMainType)
                    problems.append(
                        QStringLiteral("main document %1 has content type '%2'").arg(target, contentType(target)));
            }
        }
    }
    if (!mainFound)
        problems.append(QStringLiteral("_rels/.rels names no main document"));
    return problems;
}

QStringList DocxRules::checkElementOrder(const QString& partName, const QByteArray& xml)
{
    QStringList problems;
    QDomDocument dom;
    if (!dom.setContent(xml)) {
        problems.append(QStringLiteral("%1 cannot be parsed").arg(partName));
        return problems;
    }
    checkOrder(dom.documentElement(), partName, problems);
    return problems;
}

QStringList DocxRules::checkTables(const QByteArray& documentXml)
{
    QStringList problems;
    QDomDocument dom;
    if (!dom.setContent(documentXml))
        return {QStringLiteral("document.xml cannot be parsed")};
    const QDomNodeList tables = dom.elementsByTagName(QStringLiteral("w:tbl"));
    for (int t = 0; t < tables.count(); ++t) {
        const QDomElement tbl = tables.at(t).toElement();
        const QDomElement grid = tbl.firstChildElement(QStringLiteral("w:tblGrid"));
        const int columns = grid.elementsByTagName(QStringLiteral("w:gridCol")).count();
        if (tbl.firstChildElement(QStringLiteral("w:tblPr")).isNull() || columns == 0)
            problems.append(QStringLiteral("table %1 lacks tblPr or tblGrid").arg(t + 1));
        std::vector<bool> open(static_cast<size_t>(columns), false);
        int rowNumber = 0;
        for (QDomElement tr = tbl.firstChildElement(QStringLiteral("w:tr")); !tr.isNull();
             tr = tr.nextSiblingElement(QStringLiteral("w:tr"))) {
            ++rowNumber;
            int c = 0;
            int span = 1;
            for (QDomElement tc = tr.firstChildElement(QStringLiteral("w:tc")); !tc.isNull();
                 tc = tc.nextSiblingElement(QStringLiteral("w:tc")), c += span) {
                // A cell spanning grid columns takes them all; a merge is tracked at its first one.
                const QDomElement gridSpan =
                    tc.firstChildElement(QStringLiteral("w:tcPr")).firstChildElement(QStringLiteral("w:gridSpan"));
                span = gridSpan.isNull() ? 1 : std::max(gridSpan.attribute(QStringLiteral("w:val")).toInt(), 1);
                if (tc.lastChildElement().tagName() != u"w:p")
                    problems.append(QStringLiteral("table %1 row %2 cell %3 does not end in a paragraph")
                                        .arg(t + 1)
                                        .arg(rowNumber)
                                        .arg(c + 1));
                if (c >= columns)
                    continue;
                const QDomElement vMerge =
                    tc.firstChildElement(QStringLiteral("w:tcPr")).firstChildElement(QStringLiteral("w:vMerge"));
                if (vMerge.isNull()) {
                    open[static_cast<size_t>(c)] = false;
                } else if (vMerge.attribute(QStringLiteral("w:val")) == u"restart") {
                    open[static_cast<size_t>(c)] = true;
                } else if (!open[static_cast<size_t>(c)]) {
                    problems.append(QStringLiteral("table %1 row %2 cell %3 continues a merge never started")
                                        .arg(t + 1)
                                        .arg(rowNumber)
                                        .arg(c + 1));
                }
            }
            if (c != columns)
                problems.append(QStringLiteral("table %1 row %2 spans %3 grid columns of %4")
                                    .arg(t + 1)
                                    .arg(rowNumber)
                                    .arg(c)
                                    .arg(columns));
        }
    }
    return problems;
}

QStringList DocxRules::checkAll(const QMap<QString, QByteArray>& entries)
{
    QStringList problems = checkPackage(entries);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("word/")) && it.key().endsWith(QStringLiteral(".xml")))
            problems += checkElementOrder(it.key(), it.value());
    }
    problems += checkTables(entries.value(QStringLiteral("word/document.xml")));
    return problems;
}
