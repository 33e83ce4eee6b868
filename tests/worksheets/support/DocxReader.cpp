#include "DocxReader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <zip.h>

#include <memory>

namespace {
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

QDomElement child(const QDomElement& parent, const char* name)
{
    return parent.firstChildElement(QStringLiteral("w:") + QLatin1String(name));
}

QString wAttr(const QDomElement& element, const char* name)
{
    return element.attribute(QStringLiteral("w:") + QLatin1String(name));
}

QMap<QString, QString> attributes(const QDomElement& element)
{
    QMap<QString, QString> out;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        out.insert(attr.name(), attr.value());
    }
    return out;
}

DocxRun runFormat(const QDomElement& rPr)
{
    DocxRun run;
    const QDomElement fonts = child(rPr, "rFonts");
    run.eastAsiaFont = wAttr(fonts, "eastAsia");
    run.asciiFont = wAttr(fonts, "ascii");
    run.halfPoints = wAttr(child(rPr, "sz"), "val").toInt();
    run.color = wAttr(child(rPr, "color"), "val");
    return run;
}

DocxDrawing drawing(const QDomElement& anchor)
{
    DocxDrawing out;
    out.anchor = attributes(anchor);
    const QDomElement h = anchor.firstChildElement(QStringLiteral("wp:positionH"));
    const QDomElement v = anchor.firstChildElement(QStringLiteral("wp:positionV"));
    out.relativeFromH = h.attribute(QStringLiteral("relativeFrom"));
    out.relativeFromV = v.attribute(QStringLiteral("relativeFrom"));
    out.offsetH = h.firstChildElement(QStringLiteral("wp:posOffset")).text().toLongLong();
    out.offsetV = v.firstChildElement(QStringLiteral("wp:posOffset")).text().toLongLong();
    const QDomElement extent = anchor.firstChildElement(QStringLiteral("wp:extent"));
    out.cx = extent.attribute(QStringLiteral("cx")).toLongLong();
    out.cy = extent.attribute(QStringLiteral("cy")).toLongLong();
    const QDomElement spPr = anchor.firstChildElement(QStringLiteral("a:graphic"))
                                 .firstChildElement(QStringLiteral("a:graphicData"))
                                 .firstChildElement(QStringLiteral("wps:wsp"))
                                 .firstChildElement(QStringLiteral("wps:spPr"));
    const QDomElement path = spPr.firstChildElement(QStringLiteral("a:custGeom"))
                                 .firstChildElement(QStringLiteral("a:pathLst"))
                                 .firstChildElement(QStringLiteral("a:path"));
    out.pathWidth = path.attribute(QStringLiteral("w")).toLongLong();
    out.pathHeight = path.attribute(QStringLiteral("h")).toLongLong();
    static const QMap<QString, QString> letters = {{QStringLiteral("a:moveTo"), QStringLiteral("M")},
                                                   {QStringLiteral("a:lnTo"), QStringLiteral("L")},
                                                   {QStringLiteral("a:quadBezTo"), QStringLiteral("Q")},
                                                   {QStringLiteral("a:cubicBezTo"), QStringLiteral("C")},
                                                   {QStringLiteral("a:close"), QStringLiteral("Z")}};
    QStringList steps;
    for (QDomElement step = path.firstChildElement(); !step.isNull(); step = step.nextSiblingElement()) {
        steps << letters.value(step.tagName(), QStringLiteral("?"));
        for (QDomElement pt = step.firstChildElement(QStringLiteral("a:pt")); !pt.isNull();
             pt = pt.nextSiblingElement(QStringLiteral("a:pt")))
            steps << pt.attribute(QStringLiteral("x")) << pt.attribute(QStringLiteral("y"));
    }
    out.path = steps.join(u' ');
    for (QDomElement each = path; !each.isNull(); each = each.nextSiblingElement(QStringLiteral("a:path")))
        ++out.paths;
    const QDomElement fill = spPr.firstChildElement(QStringLiteral("a:solidFill"));
    out.fill = fill.firstChildElement(QStringLiteral("a:srgbClr")).attribute(QStringLiteral("val"));
    const QDomElement ln = spPr.firstChildElement(QStringLiteral("a:ln"));
    out.stroke = ln.firstChildElement(QStringLiteral("a:solidFill"))
                     .firstChildElement(QStringLiteral("a:srgbClr"))
                     .attribute(QStringLiteral("val"));
    out.dash = ln.firstChildElement(QStringLiteral("a:prstDash")).attribute(QStringLiteral("val"));
    return out;
}

DocxParagraph paragraph(const QDomElement& p)
{
    DocxParagraph out;
    const QDomElement pPr = child(p, "pPr");
    out.alignment = wAttr(child(pPr, "jc"), "val");
    out.mark = runFormat(child(pPr, "rPr"));
    out.pageBreakBefore = !child(pPr, "pageBreakBefore").isNull();
    const QDomElement sectPr = child(pPr, "sectPr");
    out.endsSection = !sectPr.isNull();
    out.sectionColumns = attributes(child(sectPr, "cols"));
    for (QDomElement r = child(p, "r"); !r.isNull(); r = r.nextSiblingElement(QStringLiteral("w:r"))) {
        out.runs.push_back(runFormat(child(r, "rPr")));
        for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName() == u"w:t")
                out.text += e.text();
            else if (e.tagName() == u"w:tab")
                out.text += u'\t';
            else if (e.tagName() == u"w:br")
                out.text += u'\n';
            else if (e.tagName() == u"w:drawing")
                out.drawings.push_back(drawing(e.firstChildElement(QStringLiteral("wp:anchor"))));
        }
    }
    return out;
}

DocxTable table(const QDomElement& tbl)
{
    DocxTable out;
    const QDomElement tblPr = child(tbl, "tblPr");
    for (QDomElement b = child(tblPr, "tblBorders").firstChildElement(); !b.isNull(); b = b.nextSiblingElement())
        out.borders.insert(b.tagName().mid(2), wAttr(b, "val"));
    out.layout = wAttr(child(tblPr, "tblLayout"), "type");
    for (QDomElement g = child(child(tbl, "tblGrid"), "gridCol"); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("w:gridCol")))
        out.gridCols.push_back(wAttr(g, "w").toInt());
    for (QDomElement tr = child(tbl, "tr"); !tr.isNull(); tr = tr.nextSiblingElement(QStringLiteral("w:tr"))) {
        DocxRow row;
        row.header = !child(child(tr, "trPr"), "tblHeader").isNull();
        row.cantSplit = !child(child(tr, "trPr"), "cantSplit").isNull();
        row.height = wAttr(child(child(tr, "trPr"), "trHeight"), "val").toInt();
        row.heightRule = wAttr(child(child(tr, "trPr"), "trHeight"), "hRule");
        for (QDomElement tc = child(tr, "tc"); !tc.isNull(); tc = tc.nextSiblingElement(QStringLiteral("w:tc"))) {
            DocxCell cell;
            const QDomElement tcPr = child(tc, "tcPr");
            cell.width = wAttr(child(tcPr, "tcW"), "w").toInt();
            const QDomElement vMerge = child(tcPr, "vMerge");
            if (!vMerge.isNull())
                cell.vMerge =
                    wAttr(vMerge, "val") == u"restart" ? QStringLiteral("restart") : QStringLiteral("continue");
            cell.vAlign = wAttr(child(tcPr, "vAlign"), "val");
            const QDomElement gridSpan = child(tcPr, "gridSpan");
            if (!gridSpan.isNull())
                cell.gridSpan = wAttr(gridSpan, "val").toInt();
            for (QDomElement b = child(tcPr, "tcBorders").firstChildElement(); !b.isNull(); b = b.nextSiblingElement())
                cell.borders.insert(b.tagName().mid(2), wAttr(b, "val"));
            QStringList texts;
            for (QDomElement p = child(tc, "p"); !p.isNull(); p = p.nextSiblingElement(QStringLiteral("w:p"))) {
                cell.paragraphs.push_back(paragraph(p));
                texts.append(cell.paragraphs.back().text);
            }
            cell.text = texts.join(u'\r');
            row.cells.push_back(cell);
        }
        out.rows.push_back(row);
    }
    return out;
}

struct ZipClose
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

QMap<QString, QByteArray> readArchive(zip_t* archive, QString* error)
{
    QMap<QString, QByteArray> out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(zip_strerror(archive));
            return {};
        }
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            if (error)
                *error = QString::fromLocal8Bit(zip_strerror(archive));
            return {};
        }
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(stat.size)) {
            if (error)
                *error = QStringLiteral("short read");
            return {};
        }
        out.insert(QString::fromUtf8(stat.name), bytes);
    }
    return out;
}
} // namespace

QStringList DocxTable::column(int col) const
{
    QStringList out;
    for (size_t r = 1; r < rows.size(); ++r) {
        const DocxCell& cell = rows[r].cells.at(static_cast<size_t>(col - 1));
        out.append(cell.vMerge == u"continue" ? QStringLiteral("^") : cell.text);
    }
    return out;
}

std::vector<DocxParagraph> DocxBody::paragraphs() const
{
    std::vector<DocxParagraph> out;
    for (const Block& block : blocks) {
        if (!block.isTable)
            out.push_back(block.paragraph);
    }
    return out;
}

std::vector<DocxTable> DocxBody::tables() const
{
    std::vector<DocxTable> out;
    for (const Block& block : blocks) {
        if (block.isTable)
            out.push_back(block.table);
    }
    return out;
}

QMap<QString, QByteArray> DocxReader::entries(const QString& path, QString* error)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        if (error)
            *error = QStringLiteral("cannot open zip (%1)").arg(code);
        return {};
    }
    return readArchive(archive.get(), error);
}

QMap<QString, QByteArray> DocxReader::entries(const QByteArray& zipBytes, QString* error)
{
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source =
        zip_source_buffer_create(zipBytes.constData(), static_cast<zip_uint64_t>(zipBytes.size()), 0, &zerror);
    if (!source) {
        if (error)
            *error = QString::fromLocal8Bit(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        return {};
    }
    std::unique_ptr<zip_t, ZipClose> archive(zip_open_from_source(source, ZIP_RDONLY, &zerror));
    if (!archive) {
        zip_source_free(source);
        if (error)
            *error = QString::fromLocal8Bit(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        return {};
    }
    zip_error_fini(&zerror);
    return readArchive(archive.get(), error);
}

QStringList DocxReader::entryOrder(const QString& path)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    QStringList names;
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(QString::fromUtf8(zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0)));
    return names;
}

DocxBody DocxReader::body(const QByteArray& documentXml)
{
    DocxBody out;
    QDomDocument dom;
    if (!dom.setContent(documentXml))
        return out;
    const QDomElement body = child(dom.documentElement(), "body");
    for (QDomElement e = body.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == u"w:p") {
            DocxBody::Block block;
            block.paragraph = paragraph(e);
            out.blocks.push_back(block);
        } else if (e.tagName() == u"w:tbl") {
            DocxBody::Block block;
            block.isTable = true;
            block.table = table(e);
            out.blocks.push_back(block);
        } else if (e.tagName() == u"w:sectPr") {
            out.pageMargins = attributes(child(e, "pgMar"));
            out.pageSize = attributes(child(e, "pgSz"));
            out.columns = attributes(child(e, "cols"));
        }
    }
    return out;
}

DocxBody DocxReader::bodyOf(const QString& path)
{
    return body(entries(path).value(QStringLiteral("word/document.xml")));
}
