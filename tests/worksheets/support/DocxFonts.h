#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

// The faces a .docx embeds, read back as Word reads them: from the font table's w:embedRegular through the font
// table's relationship to the part, de-obfuscated with its key, and opened with HarfBuzz.
struct DocxEmbeddedFont
{
    QString name;        // the w:font that embeds it
    QString fontKey;     // as written
    QString subsetted;   // w:subsetted
    QString part;        // the part the relationship names
    QString contentType; // of that part
    QByteArray font;     // de-obfuscated
    QString family;      // the font's own family name (name ID 1)
    bool trueTypeOutlines = false;
    std::set<char32_t> characters; // its cmap
};

namespace DocxFonts {
// Every embedded face of a package; what does not hold together (a missing part or relationship, a key that is no
// GUID, a font HarfBuzz cannot open) goes to problems.
std::vector<DocxEmbeddedFont> embedded(const QMap<QString, QByteArray>& entries, QStringList* problems);
// A font as HarfBuzz opens it: the font and what it tells of itself (family, outlines, characters).
DocxEmbeddedFont opened(const QByteArray& font);
// The characters the runs of document.xml set in each face (w:rFonts w:eastAsia of the run's own properties).
std::map<QString, std::set<char32_t>> charactersByFace(const QByteArray& documentXml);
// The characters of a font file's face.
std::set<char32_t> faceCharacters(const QString& path, int index);
// A font's characters as text, in code point order.
QString text(const std::set<char32_t>& characters);
} // namespace DocxFonts
