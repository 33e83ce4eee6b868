#include "document/pages/PdfTextMap.h"

#include "document/pages/PageLayout.h"

#include <QFont>
#include <QRawFont>
#include <QSet>

namespace {
// The CJK radicals supplement and the Kangxi radicals: below every ideograph, so Qt names a shared glyph after them.
constexpr char16_t kRadicalsFirst = 0x2E80;
constexpr char16_t kRadicalsLast = 0x2FDF;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

// For each radical whose glyph one of the characters drawn shares, that character; only the characters of the
// page texts are looked at, so the work follows the document's size.
QHash<char16_t, char16_t> PdfTextMap::ideographsOfRadicals(const PageLayout& layout)
{
    std::vector<QSet<char16_t>> drawn(layout.fonts().size());
    for (const PageLayout::Page& page : layout.pages()) {
        for (const PageLayout::Text& text : page.texts) {
            for (const QChar c : text.text) {
                if (c.script() == QChar::Script_Han)
                    drawn[static_cast<size_t>(text.font)].insert(c.unicode());
            }
        }
    }
    QHash<QString, QSet<char16_t>> byFamily;
    for (size_t i = 0; i < drawn.size(); ++i)
        byFamily[layout.fonts()[i].family].unite(drawn[i]);

    QHash<char16_t, char16_t> result;
    for (auto family = byFamily.cbegin(); family != byFamily.cend(); ++family) {
        if (family.value().isEmpty())
            continue;
        QFont font(family.key());
        font.setPixelSize(100);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            continue;
        QString radicals;
        for (char16_t u = kRadicalsFirst; u <= kRadicalsLast; ++u)
            radicals.append(QChar(u));
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        QHash<quint32, char16_t> radicalOfGlyph;
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
            if (radicalGlyphs.at(i) != 0 && !radicalOfGlyph.contains(radicalGlyphs.at(i)))
                radicalOfGlyph.insert(radicalGlyphs.at(i), static_cast<char16_t>(kRadicalsFirst + i));
        }
        QString characters;
        for (const char16_t c : family.value())
            characters.append(QChar(c));
        const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
        for (qsizetype i = 0; i < glyphs.size() && i < characters.size(); ++i) {
            const auto radical = radicalOfGlyph.constFind(glyphs.at(i));
            if (radical != radicalOfGlyph.constEnd())
                result.insert(*radical, characters.at(i).unicode());
        }
    }
    return result;
}


bool PdfTextMap::putIdeographsForRadicals(QByteArray& pdf, const QHash<char16_t, char16_t>& ideographs, QString& why)
{
    if (ideographs.isEmpty())
        return true;
    static const char kHex[] = "0123456789ABCDEF";
    // Changed in place: a text map that is not as expected leaves the bytes as they were.
    const QByteArray before = pdf;
    char* const data = pdf.data();
    QSet<char16_t> putFor;
    qsizetype at = 0;
    while ((at = pdf.indexOf("beginbfrange", at)) >= 0) {
        const qsizetype end = pdf.indexOf("endbfrange", at);
        if (end < 0) {
            why = QStringLiteral("文字对照表没有结尾。");
            return false;
        }
        qsizetype lineStart = at;
        while (lineStart < end) {
            qsizetype lineEnd = pdf.indexOf('\n', lineStart);
            if (lineEnd < 0 || lineEnd > end)
                lineEnd = end;
            // "<from> <to> [<u> <u> ...]" or "<from> <to> <u>": the targets follow the second '>'.
            qsizetype i = lineStart;
            int closes = 0;
            while (i < lineEnd && closes < 2) {
                if (data[i] == '>')
                    ++closes;
                ++i;
            }
            for (; i + 5 < lineEnd + 1; ++i) {
                if (data[i] != '<' || data[i + 5] != '>')
                    continue;
                int value = 0;
                bool hex = true;
                for (int k = 1; k <= 4; ++k) {
                    const int digit = hexValue(data[i + k]);
                    hex = hex && digit >= 0;
                    value = value * 16 + std::max(digit, 0);
                }
                if (!hex)
                    continue;
                const auto found = ideographs.constFind(static_cast<char16_t>(value));
                if (found == ideographs.constEnd())
                    continue;
                const unsigned u = *found;
                putFor.insert(found.key());
                for (int k = 4; k >= 1; --k)
                    data[i + k] = kHex[(u >> (4 * (4 - k))) & 0xF];
            }
            lineStart = lineEnd + 1;
        }
        at = end;
    }
    // Every radical whose glyph was drawn must have been named in a map; if one was not, Qt writes its maps in
    // another way now, and copied text would read in radicals without anyone seeing it.
    if (putFor.size() != ideographs.size()) {
        pdf = before;
        why = QStringLiteral("文字对照表的格式与预期不同，复制出的文字会是部首。");
        return false;
    }
    return true;
}

