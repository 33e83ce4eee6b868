#pragma once

#include "worksheets/WordListParser.h"
#include "worksheets/uCLS_Export.h"

#include <QList>
#include <QString>
#include <QStringView>

// What the entry text will make on a worksheet, and the slips that silently make a wrong one, for the line under
// the entry box. Pure text work on the entry text (lines joined by CR LF): the count comes from the parser itself,
// and a mend only rewrites the text the teacher asked it to; how the text is parsed never changes.
namespace TypingAid {

enum class Slip
{
    // "、" does not separate words: 春天、花朵、美丽 is one word.
    EnumerationComma,
    // Word model: a line break with no separator on either side joins the two words around it.
    JoinedLines,
    // Polyphonic model: a line that starts with its character and a colon (长：长大，长短) makes "长：长大" a word.
    CharacterColon,
    // Polyphonic model: the first two words of a line share no character, so its 字 cells stay empty. Nothing
    // can mend it but the teacher: only they know the character.
    NoSharedCharacter,
};

struct Finding
{
    Slip slip;
    // How many places (lines for CharacterColon and NoSharedCharacter) hold the slip.
    qsizetype places = 0;
    // The first place as typed (for JoinedLines the word ending the line and the one starting the next, for
    // NoSharedCharacter the line), and what the worksheet makes of it.
    QString typed;
    QString next;
    QString printed;
};

struct Analysis
{
    TExportType model = etCiYu;
    bool empty = true;
    WordListParser::Count count;
    // In the order of Slip; a slip that does not occur is absent.
    QList<Finding> findings;

    const Finding* find(Slip slip) const;
};

Analysis analyse(QStringView entryText, TExportType model);

// The entry text with every place of the slip mended, or the text as it was when it holds none:
//  - EnumerationComma: each "、" between two words becomes "，"; one with a separator, a line's end or the text's
//    end beside it goes, and one standing alone between separators takes one of them along, so that no empty word
//    appears;
//  - JoinedLines: "，" at the end of each line that would be joined to the next;
//  - CharacterColon: the character, the colon and any separators after them go from the start of the line;
//  - NoSharedCharacter: none (the text as it was).
QString mend(QStringView entryText, TExportType model, Slip slip);

// The texts under the entry box.
QString countText(const Analysis& analysis);
QString findingText(const Finding& finding);
// The caption of the slip's mend button; empty for a slip that has no mend.
QString mendCaption(Slip slip);

} // namespace TypingAid
