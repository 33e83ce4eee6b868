#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class PageLayout;

// The fix-up of the text maps in a PDF that Qt wrote: Qt names each glyph after the lowest code point that shows
// it, and the CJK faces give an ideograph and its radical form one glyph, so copied or extracted text would read
// in radicals (⻓ for 长). Each radical whose glyph a drawn character shares is written as that character.
class PdfTextMap
{
public:
    // For each radical whose glyph one of the characters drawn in the layout shares, that character.
    static QHash<char16_t, char16_t> ideographsOfRadicals(const PageLayout& layout);
    // Rewrites, in place and at the same length, the four-digit targets of the maps' entries. False, with the
    // reason and the PDF as it was, when the maps do not hold every radical to be put in the form expected.
    static bool putIdeographsForRadicals(QByteArray& pdf, const QHash<char16_t, char16_t>& ideographs, QString& why);
};
