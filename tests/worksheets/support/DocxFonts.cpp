#include "DocxFonts.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <hb-ot.h>
#include <hb.h>

#include <memory>

namespace {
const QString kFontRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/font");
const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

struct FaceDeleter
{
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct SetDeleter
{
    void operator()(hb_set_t* set) const { hb_set_destroy(set); }
};

std::set<char32_t> characters(hb_face_t* face)
{
    std::unique_ptr<hb_set_t, SetDeleter> set(hb_set_create());
    hb_face_collect_unicodes(face, set.get());
    std::set<char32_t> out;
    hb_codepoint_t c = HB_SET_VALUE_INVALID;
    while (hb_set_next(set.get(), &c))
        out.insert(c);
    return out;
}

// ECMA-376's font obfuscation, written from its description: the GUID's 16 bytes as its text shows them, taken
// from the last to the first, XORed over the first 32 bytes of the font.
QByteArray deobfuscated(QByteArray font, const QString& fontKey)
{
    QString digits = fontKey;
    digits.remove(QRegularExpression(QStringLiteral("[{}-]")));
    const QByteArray key = QByteArray::fromHex(digits.toLatin1());
    for (int i = 0; i < 32 && i < font.size(); ++i)
        font[i] = static_cast<char>(font.at(i) ^ key.at(15 - i % 16));
    return font;
}
} // namespace

namespace DocxFonts {
std::vector<DocxEmbeddedFont> embedded(const QMap<QString, QByteArray>& entries, QStringList* problems)
{
    std::vector<DocxEmbeddedFont> out;
    QDomDocument table;
    if (!table.setContent(entries.value(QStringLiteral("word/fontTable.xml")), true)) {
        problems->append(QStringLiteral("word/fontTable.xml missing or unreadable"));
        return out;
    }
    QMap<QString, QString> targets;
    QDomDocument rels;
    if (rels.setContent(entries.value(QStringLiteral("word/_rels/fontTable.xml.rels")), true)) {
        for (QDomElement r = rels.documentElement().firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
            if (r.attribute(QStringLiteral("Type")) != kFontRelationship)
                problems->append(QStringLiteral("font table relationship %1 of type %2")
                                     .arg(r.attribute(QStringLiteral("Id")), r.attribute(QStringLiteral("Type"))));
            targets.insert(r.attribute(QStringLiteral("Id")),
                           QStringLiteral("word/") + r.attribute(QStringLiteral("Target")));
        }
    }
    QDomDocument types;
    types.setContent(entries.value(QStringLiteral("[Content_Types].xml")), true);
    const auto contentType = [&](const QString& part) {
        QString type;
        for (QDomElement e = types.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.localName() == u"Override" && e.attribute(QStringLiteral("PartName")) == u'/' + part)
                return e.attribute(QStringLiteral("ContentType"));
            if (e.localName() == u"Default" && part.endsWith(u'.' + e.attribute(QStringLiteral("Extension"))))
                type = e.attribute(QStringLiteral("ContentType"));
        }
        return type;
    };

    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    for (QDomElement font = table.documentElement().firstChildElement(); !font.isNull();
         font = font.nextSiblingElement()) {
        for (QDomElement embed = font.firstChildElement(); !embed.isNull(); embed = embed.nextSiblingElement()) {
            if (!embed.localName().startsWith(u"embed"))
                continue;
            DocxEmbeddedFont f;
            f.name = font.attributeNS(kWordNs, QStringLiteral("name"));
            f.fontKey = embed.attributeNS(kWordNs, QStringLiteral("fontKey"));
            f.subsetted = embed.attributeNS(kWordNs, QStringLiteral("subsetted"));
            const QString id = embed.attributeNS(kRelationshipsNs, QStringLiteral("id"));
            f.part = targets.value(id);
            if (embed.localName() != u"embedRegular")
                problems->append(QStringLiteral("%1: %2, not embedRegular").arg(f.name, embed.localName()));
            if (!guid.match(f.fontKey).hasMatch())
                problems->append(QStringLiteral("%1: key '%2' is no GUID").arg(f.name, f.fontKey));
            if (f.part.isEmpty() || !entries.contains(f.part)) {
                problems->append(QStringLiteral("%1: relationship '%2' names no part").arg(f.name, id));
                continue;
            }
            const DocxEmbeddedFont read = opened(deobfuscated(entries.value(f.part), f.fontKey));
            if (read.characters.empty())
                problems->append(QStringLiteral("%1: %2 is no font HarfBuzz opens").arg(f.name, f.part));
            f.contentType = contentType(f.part);
            f.font = read.font;
            f.family = read.family;
            f.trueTypeOutlines = read.trueTypeOutlines;
            f.characters = read.characters;
            out.push_back(std::move(f));
        }
    }
    return out;
}

DocxEmbeddedFont opened(const QByteArray& font)
{
    DocxEmbeddedFont out;
    out.font = font;
    hb_blob_t* blob = hb_blob_create(out.font.constData(), static_cast<unsigned>(out.font.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob, 0));
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face.get()) == 0)
        return out;
    char family[256] = {};
    unsigned size = sizeof family;
    hb_ot_name_get_utf8(face.get(), HB_OT_NAME_ID_FONT_FAMILY, hb_language_from_string("en", -1), &size, family);
    out.family = QString::fromUtf8(family);
    hb_blob_t* glyf = hb_face_reference_table(face.get(), HB_TAG('g', 'l', 'y', 'f'));
    out.trueTypeOutlines = hb_blob_get_length(glyf) > 0;
    hb_blob_destroy(glyf);
    out.characters = characters(face.get());
    return out;
}

std::map<QString, std::set<char32_t>> charactersByFace(const QByteArray& documentXml)
{
    std::map<QString, std::set<char32_t>> out;
    // The open runs, innermost last, each with the face its own properties name.
    std::vector<QString> runs;
    QStringList path;
    QXmlStreamReader reader(documentXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.qualifiedName().toString();
            if (name == u"w:r")
                runs.emplace_back();
            else if (name == u"w:rFonts" && path.size() >= 2 && path.last() == u"w:rPr" &&
                     path.at(path.size() - 2) == u"w:r")
                runs.back() = reader.attributes().value(QStringLiteral("w:eastAsia")).toString();
            else if (name == u"w:t" && !runs.empty() && !runs.back().isEmpty()) {
                const QList<uint> text = reader.readElementText().toUcs4();
                out[runs.back()].insert(text.cbegin(), text.cend());
                continue; // readElementText consumed the end element
            }
            path.append(name);
        } else if (reader.isEndElement()) {
            if (reader.qualifiedName() == u"w:r")
                runs.pop_back();
            path.removeLast();
        }
    }
    return out;
}

std::set<char32_t> faceCharacters(const QString& path, int index)
{
    hb_blob_t* blob = hb_blob_create_from_file(QFile::encodeName(path).constData());
    std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob, static_cast<unsigned>(index)));
    hb_blob_destroy(blob);
    return characters(face.get());
}

QString text(const std::set<char32_t>& characters)
{
    QString out;
    for (const char32_t c : characters)
        out += QString::fromUcs4(&c, 1);
    return out;
}
} // namespace DocxFonts
