#include "document/pages/PdfTextMap.h"

#include <gtest/gtest.h>

namespace {
// ⻓ (U+2ED3) shares its glyph with 长 (U+957F), ⼤ (U+2F24) with 大 (U+5927), as in the CJK faces.
const QHash<char16_t, char16_t> kIdeographs{{0x2ED3, 0x957F}, {0x2F24, 0x5927}};
} // namespace

// Qt's text maps name a shared glyph after its radical; each such target becomes the ideograph, in place. A map
// that is not of the form expected fails loudly and leaves the PDF as it was.
TEST(PdfTextMapTest, RadicalsBecomeTheirIdeographsOrTheFixUpSaysWhyNot)
{
    const struct
    {
        const char* name;
        QByteArray pdf;
        QHash<char16_t, char16_t> ideographs;
        bool ok;
        QByteArray after; // when ok
    } cases[] = {
        {"a range of single targets and one of an array",
         "1 beginbfrange\n<0003> <0003> <2ED3>\n<0004> <0005> [<2F24> <0041>]\nendbfrange\n", kIdeographs, true,
         "1 beginbfrange\n<0003> <0003> <957F>\n<0004> <0005> [<5927> <0041>]\nendbfrange\n"},
        {"a radical standing only as a source code is not put", "beginbfrange\n<2ED3> <2ED3> <2F24>\nendbfrange\n", kIdeographs, false,
         {}},
        {"nothing to put leaves any PDF alone", "no maps at all", {}, true, "no maps at all"},
        {"maps without the radicals drawn", "beginbfrange\n<0003> <0003> <0041>\nendbfrange\n", kIdeographs, false,
         {}},
        {"a map without its end", "beginbfrange\n<0003> <0003> <2ED3>\n", kIdeographs, false, {}},
        {"no maps where radicals were drawn", "%PDF-1.4 nothing here", kIdeographs, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray pdf = c.pdf;
        QString why;
        EXPECT_EQ(PdfTextMap::putIdeographsForRadicals(pdf, c.ideographs, why), c.ok);
        if (c.ok) {
            EXPECT_EQ(pdf, c.after);
            EXPECT_TRUE(why.isEmpty());
        } else {
            EXPECT_EQ(pdf, c.pdf);
            EXPECT_FALSE(why.isEmpty());
        }
    }
}
