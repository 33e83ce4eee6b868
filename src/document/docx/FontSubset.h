#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The faces a .docx carries with it: the ones the sheets name that a school computer with Word or WPS may lack, cut
// down to the characters a document sets in them. Plain C libraries only (HarfBuzz, fontconfig): the .docx-only
// programs load no Qt Gui.
namespace FontSubset {
struct Face
{
    QString path;
    int index = 0; // the face within a collection (.ttc)
};

// The installed file of a face to embed: only the faces Lumo brings itself (the Kai face of the writing grids and
// their pinyin face), found at their Debian place or else through fontconfig. Nothing for any other name, Word's
// own faces included, nor when the face is not installed.
std::optional<Face> EmbeddableFace(const QString& family);
// The upright regular face of the family as fontconfig lists it; nothing when no installed face has that family
// name: a face fontconfig offers in place of a missing family does not count.
std::optional<Face> InstalledFace(const QString& family);

// The face reduced to the characters it has among those given, as a TrueType font (glyf outlines, which Word
// takes); empty when the file cannot be read, has no TrueType outlines, or none of the characters.
QByteArray Subset(const Face& face, const std::vector<char32_t>& characters);
} // namespace FontSubset
