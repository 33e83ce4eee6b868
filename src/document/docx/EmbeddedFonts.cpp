#include "document/docx/DocxParts.h"

#include "document/XmlBuffer.h"
#include "document/docx/FontSubset.h"

#include <QStringView>

#include <cstring>
#include <set>

namespace {
// The key of a font embedded in a document: made from the face and its characters, so that the same document
// is the same file (the tests compare them byte for byte), and a key names one font only.
QUuid keyFor(const QString& font, const std::vector<char32_t>& characters)
{
    static const QUuid kLumoFonts(QStringLiteral("{a4473b29-0a9c-41ae-99ab-2bfbd3ab333f}"));
    QByteArray name = font.toUtf8();
    name.append('\0');
    for (const char32_t c : characters)
        name.append(QString::fromUcs4(&c, 1).toUtf8());
    return QUuid::createUuidV5(kLumoFonts, name);
}

// Element text as written by XmlBuffer: the predefined entities and character references resolved.
void appendDecoded(QByteArrayView text, QByteArray& out)
{
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype amp = text.indexOf('&', from);
        if (amp < 0) {
            out.append(text.sliced(from));
            return;
        }
        out.append(text.sliced(from, amp - from));
        const qsizetype semicolon = text.indexOf(';', amp);
        if (semicolon < 0) {
            out.append(text.sliced(amp));
            return;
        }
        const QByteArrayView entity = text.sliced(amp + 1, semicolon - amp - 1);
        if (entity == "amp")
            out.append('&');
        else if (entity == "lt")
            out.append('<');
        else if (entity == "gt")
            out.append('>');
        else if (entity == "quot")
            out.append('"');
        else if (entity == "apos")
            out.append('\'');
        else if (entity.startsWith('#')) {
            bool ok = false;
            const uint code = entity.startsWith("#x") ? entity.sliced(2).toUInt(&ok, 16) : entity.sliced(1).toUInt(&ok);
            if (ok) {
                const char32_t c = code;
                out.append(QString::fromUcs4(&c, 1).toUtf8());
            }
        }
        from = semicolon + 1;
    }
}

// The value of attribute name="..." within a tag, decoded; empty when absent.
QString attributeValue(QByteArrayView tag, QByteArrayView name)
{
    qsizetype at = 0;
    while ((at = tag.indexOf(name, at)) >= 0) {
        const qsizetype quote = at + name.size();
        const bool whole = at > 0 && tag.at(at - 1) == ' ' && quote + 1 < tag.size() && tag.at(quote) == '=' &&
                           tag.at(quote + 1) == '"';
        if (!whole) {
            at = quote;
            continue;
        }
        const qsizetype end = tag.indexOf('"', quote + 2);
        if (end < 0)
            return {};
        QByteArray value;
        appendDecoded(tag.sliced(quote + 2, end - quote - 2), value);
        return QString::fromUtf8(value);
    }
    return {};
}
} // namespace

namespace DocxParts {
const char* const kFontTableRelationshipsPath = "word/_rels/fontTable.xml.rels";

void FontCharacters::scan(QByteArrayView documentXml)
{
    // A run's text is set in the faces its own w:rPr names. Runs hold runs only through a text box (a drawing in a
    // run): the innermost open run is the one a w:t belongs to, and a w:rFonts counts for it only outside the
    // paragraph properties (where it formats the paragraph mark).
    struct Run
    {
        int paragraphPropertiesDepth;
        QStringList fonts;
    };
    if (documentXml.isEmpty())
        return;
    std::vector<Run> runs;
    int paragraphPropertiesDepth = 0;
    const char* const begin = documentXml.constData();
    const char* const end = begin + documentXml.size();
    const char* p = begin;
    while ((p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))))) {
        ++p;
        const bool closing = p < end && *p == '/';
        if (closing)
            ++p;
        const char* nameEnd = p;
        while (nameEnd < end && *nameEnd != ' ' && *nameEnd != '>' && *nameEnd != '/')
            ++nameEnd;
        const QByteArrayView name(p, nameEnd - p);
        if (name != "w:r" && name != "w:pPr" && name != "w:rFonts" && name != "w:t")
            continue;
        const char* tagEnd = static_cast<const char*>(std::memchr(nameEnd, '>', static_cast<size_t>(end - nameEnd)));
        if (!tagEnd)
            break;
        const bool empty = tagEnd[-1] == '/';
        if (name == "w:r") {
            if (closing && !runs.empty())
                runs.pop_back();
            else if (!closing && !empty)
                runs.push_back({paragraphPropertiesDepth, {}});
        } else if (name == "w:pPr") {
            if (!empty)
                paragraphPropertiesDepth += closing ? -1 : 1;
        } else if (name == "w:rFonts") {
            if (!runs.empty() && runs.back().paragraphPropertiesDepth == paragraphPropertiesDepth) {
                const QByteArrayView tag(nameEnd, tagEnd - nameEnd);
                QStringList& runFonts = runs.back().fonts;
                runFonts.clear();
                for (const char* attribute : {"w:ascii", "w:eastAsia", "w:hAnsi", "w:cs"}) {
                    const QString font = attributeValue(tag, attribute);
                    if (!font.isEmpty() && !runFonts.contains(font))
                        runFonts.append(font);
                }
            }
        } else if (!closing && !empty && !runs.empty() && !runs.back().fonts.isEmpty()) {
            const char* textEnd = static_cast<const char*>(std::memchr(tagEnd, '<', static_cast<size_t>(end - tagEnd)));
            if (!textEnd)
                break;
            QByteArray utf8;
            appendDecoded(QByteArrayView(tagEnd + 1, textEnd - tagEnd - 1), utf8);
            const QList<uint> text = QString::fromUtf8(utf8).toUcs4();
            for (const QString& font : std::as_const(runs.back().fonts))
                m_found[font].insert(text.cbegin(), text.cend());
            p = textEnd;
            continue;
        }
        p = tagEnd;
    }
}

std::map<QString, std::vector<char32_t>> FontCharacters::byFont(const QStringList& fonts) const
{
    std::map<QString, std::vector<char32_t>> out;
    for (const auto& [font, characters] : m_found) {
        if (fonts.contains(font))
            out[font].assign(characters.cbegin(), characters.cend());
    }
    return out;
}

std::map<QString, std::vector<char32_t>> charactersByFont(const QByteArray& documentXml, const QStringList& fonts)
{
    FontCharacters characters;
    characters.scan(documentXml);
    return characters.byFont(fonts);
}

QByteArray obfuscatedFont(QByteArray font, const QUuid& key)
{
    // The key's bytes from its last to its first as the GUID is written, over the font's first 32 bytes twice.
    const QByteArray written = key.toRfc4122();
    for (qsizetype i = 0; i < 32 && i < font.size(); ++i)
        font[i] = static_cast<char>(font.at(i) ^ written.at(15 - i % 16));
    return font;
}

std::vector<EmbeddedFont> embeddedFonts(const FontCharacters& found, const QStringList& fonts)
{
    std::vector<std::pair<QString, FontSubset::Face>> faces;
    QStringList names;
    for (const QString& font : fonts) {
        if (const std::optional<FontSubset::Face> face = FontSubset::EmbeddableFace(font)) {
            faces.emplace_back(font, *face);
            names.append(font);
        }
    }
    std::vector<EmbeddedFont> out;
    if (faces.empty())
        return out;
    const std::map<QString, std::vector<char32_t>> used = found.byFont(names);
    for (const auto& [font, face] : faces) {
        const auto characters = used.find(font);
        if (characters == used.end())
            continue;
        // A face that cannot be cut down stays out: the document still names it, as a document without
        // embedded faces does.
        const QByteArray subset = FontSubset::Subset(face, characters->second);
        if (subset.isEmpty())
            continue;
        const int number = static_cast<int>(out.size()) + 1;
        EmbeddedFont embedded;
        embedded.name = font;
        embedded.partName = QStringLiteral("word/fonts/font%1.odttf").arg(number);
        embedded.relationshipId = QStringLiteral("rId%1").arg(number);
        embedded.key = keyFor(font, characters->second);
        embedded.data = obfuscatedFont(subset, embedded.key);
        out.push_back(std::move(embedded));
    }
    return out;
}

QByteArray fontTableRelationshipsXml(const std::vector<EmbeddedFont>& fonts)
{
    XmlBuffer out;
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (const EmbeddedFont& font : fonts) {
        out.raw("<Relationship Id=\"").attribute(font.relationshipId);
        out.raw("\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/font\" Target=\"");
        out.attribute(QStringView(font.partName).sliced(5)); // relative to word/
        out.raw("\"/>");
    }
    out.raw("</Relationships>");
    return out.take();
}
} // namespace DocxParts
