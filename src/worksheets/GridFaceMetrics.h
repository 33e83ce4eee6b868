#pragma once

#include <QString>
#include <QStringView>

// How wide the writing grids' pinyin is printed, without Qt Gui: from a table of the advances of the characters
// pinyin is spelt with, in each face the grids name, taken from the faces at build time as Lumo's PDF draws them
// (lumo-pinyin-widths-gen). A character the table lacks, or any character of a face that was not installed where
// Lumo was built, counts a whole em, more than any letter takes.

// The width in twips, rounded up, of text in `face` at `halfPoints`.
int PinyinTextTwips(QStringView text, const QString& face, int halfPoints);

// The height in twips, rounded up, of a line of the characters' face (GridCharacterFace) at `halfPoints`: its
// ascent and descent.
int CharacterLineTwips(int halfPoints);
