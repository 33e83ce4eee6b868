// The .docx writer fed arbitrary title and cell texts (and a font name): the package must open, every XML part
// must be well-formed, and the texts must come back as written, less only what XML 1.0 cannot hold.
#include "FuzzSupport.h"

#include "document/WordDocument.h"
#include "document/docx/DocxWriter.h"

#include <QTimeZone>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// Deleters for unique_ptr: the archive is discarded, so nothing is written back.
struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What a text in a paragraph run must read back as: tab stays, line feed and vertical tab are breaks (read back
// as LF), CR separates paragraphs; other characters that XML 1.0 does not allow are gone, everything else stays.
QString expectedText(const QString& text)
{
    // Walks UTF-16 units: a high surrogate followed by a low one is kept as a pair, a lone
    // surrogate is dropped. For example a, VT, U+0001, b becomes a, LF, b.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(text.at(i)).append(text.at(i + 1));
            ++i;
        } else if (u == u'\t' || u == u'\r' || u == u'\n') {
            out.append(QChar(u));
        } else if (u == u'\v') {
            out.append(u'\n');
        } else if (u < 0x20 || QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else {
            out.append(QChar(u));
        }
    }
    return out;
}

// The text of the body as paragraphs outside tables and each table cell, in document order; CR between the
// paragraphs of one stretch.
struct BodyText
{
    QString outside;
    QStringList cells;
};

// Matches qualified names, so it relies on the w: prefix; text goes to the open cell or to
// outside, with CR before every paragraph but the first of its stretch.
BodyText readBody(const QByteArray& xml)
{
    BodyText body;
    QXmlStreamReader reader(xml);
    bool inCell = false;
    bool firstParagraph = true;
    bool firstOutside = true;
    QString cell;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.qualifiedName();
        if (reader.isStartElement()) {
            // Chosen before the element is known, so for w:tc it is still outside, but nothing is
            // appended then.
            QString& target = inCell ? cell : body.outside;
            if (name == u"w:tc") {
                inCell = true;
                // Each cell starts empty and counts its paragraphs afresh.
                firstParagraph = true;
                cell.clear();
            } else if (name == u"w:p") {
                bool& first = inCell ? firstParagraph : firstOutside;
                if (!first)
                    target.append(u'\r');
                first = false;
            } else if (name == u"w:t") {
                target.append(reader.readElementText());
            } else if (name == u"w:tab") {
                target.append(u'\t');
            } else if (name == u"w:br") {
                target.append(u'\n');
            }
        } else if (reader.isEndElement() && name == u"w:tc") {
            // The cell is stored at its end tag, so cells come in document order.
            inCell = false;
            body.cells.append(cell);
        }
    }
    FUZZ_CHECK(!reader.hasError(), "word/document.xml is not well-formed");
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader input(data, size);
    // Short input reads zeros, giving a one-by-one table with one text column and empty texts;
    // otherwise rows and columns range 1..4, text columns 1..3.
    const int rows = 1 + input.byte() % 4;
    const int columns = 1 + input.byte() % 4;
    const int textColumns = 1 + input.byte() % 3;
    // Length bytes cap the title at 31 units, the font name at 15 and each cell at 63.
    const QString title = input.utf16(input.byte() % 32);
    const QString fontName = input.utf16(input.byte() % 16);
    QStringList cellTexts;
    for (int i = 0; i < rows * columns; ++i)
        cellTexts.append(input.utf16(input.byte() % 64));

    WordDocument document;
    document.setTextColumnCount(textColumns);
    // This CR is why the outside text must equal expectedText(title) followed by CR.
    document.range().insertAfter(title + u'\r');
    WordTable table = document.addTable(document.paragraph(document.paragraphCount()), rows, columns);
    for (int i = 1; i <= 6; ++i)
        table.setBorderLineStyle(i, WordEnum::LineStyleSingle);
    table.setHeadingFormat(1, true);
    // A font name that is blank after trimming is not set at all.
    if (!fontName.trimmed().isEmpty()) {
        table.range().setFontName(fontName);
        document.paragraph(1).setFontName(fontName);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            table.cell(r + 1, c + 1).range().setText(cellTexts.at(r * columns + c));
    }

    DocxWriter writer(document);
    const QByteArray package = writer.toByteArray();
    FUZZ_CHECK(!package.isEmpty(), "DocxWriter gave no package");

    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip leaves package alone, so it must outlive the archive; it does, as
    // archive is declared later and destroyed first.
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    FUZZ_CHECK(source, "zip_source_buffer_create failed");
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // After a failed open the source still belongs to the caller and is freed here; on success the
    // archive owns it.
    if (!archive)
        zip_source_free(source);
    zip_error_fini(&error);
    FUZZ_CHECK(archive, "the package does not open as a zip");

    bool sawDocument = false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        zip_stat_t stat;
        FUZZ_CHECK(zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0, "zip_stat_index failed");
        std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        FUZZ_CHECK(file, "a part does not open");
        // Every part is read whole and must give exactly its stat size, including parts not parsed
        // below.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        FUZZ_CHECK(zip_fread(file.get(), bytes.data(), stat.size) == zip_int64_t(stat.size), "a part reads short");
        if (!name.endsWith(u".xml") && !name.endsWith(u".rels"))
            continue;
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reader.errorString()));
            FUZZ_CHECK(false, "an XML part is not well-formed");
        }
        if (name != u"word/document.xml")
            continue;
        sawDocument = true;
        const BodyText body = readBody(bytes);
        FUZZ_CHECK(body.outside == expectedText(title) + u'\r', "the title does not read back");
        // One entry per w:tc, so the count and each text must match what was written.
        FUZZ_CHECK(body.cells.size() == cellTexts.size(), "the table does not have its cells");
        for (qsizetype c = 0; c < cellTexts.size(); ++c)
            FUZZ_CHECK(body.cells.at(c) == expectedText(cellTexts.at(c)), "a cell text does not read back");
    }
    FUZZ_CHECK(sawDocument, "the package has no word/document.xml");
    return 0;
}
