/*
 * Checks how XmlBuffer writes a string as element content and as an attribute value, and when a
 * text needs its blanks preserved. Each case goes into two fresh buffers, one per mode. The two
 * outputs differ only where an XML parser would otherwise change a character, and characters XML
 * cannot hold are dropped in both.
 */
#include "document/XmlBuffer.h"

#include <QByteArray>
#include <QString>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct EscapeCase
{
    const char* name;
    QString input;
    QByteArray text;      // as element content
    QByteArray attribute; // as attribute value
};

TEST(XmlBufferTest, EscapesAndDropsWhatXmlCannotHold)
{
    // Attributes also encode tab and line feed, since XML parsers turn them into spaces in
    // attribute values. Carriage return is encoded in both modes because parsers turn a raw one
    // into a line feed.
    const EscapeCase cases[] = {
        {"markup characters", u"a&b<c>d"_s, "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
        {"double quote", u"\"x\""_s, "\"x\"", "&quot;x&quot;"},
        {"tab and line feed", u"a\tb\nc"_s, "a\tb\nc", "a&#9;b&#10;c"},
        {"carriage return survives parsing", u"a\rb"_s, "a&#13;b", "a&#13;b"},
        {"control characters dropped", u"a\u0001b\u0007c\u001Fd"_s, "abcd", "abcd"},
        {"Chinese and tone marks", u"汉字 hàn zì ǚ"_s, "汉字 hàn zì ǚ", "汉字 hàn zì ǚ"},
        {"surrogate pair", QString::fromUcs4(U"a\U0001F600b"),
         "a\xF0\x9F\x98\x80"
         "b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {"lone high surrogate dropped", QString(QChar(0xD83D)) + u"x"_s, "x", "x"},
        {"lone low surrogate dropped", u"x"_s + QChar(0xDE00), "x", "x"},
        {"reversed pair dropped", QString(QChar(0xDE00)) + QChar(0xD83D), "", ""},
        {"non-characters dropped", u"a\uFFFEb\uFFFFc"_s, "abc", "abc"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmlBuffer text;
        text.text(c.input);
        EXPECT_EQ(text.data(), c.text);
        XmlBuffer attribute;
        attribute.attribute(c.input);
        EXPECT_EQ(attribute.data(), c.attribute);
    }
}

TEST(XmlBufferTest, PreserveWhereBlanksWouldBeLost)
{
    // A space anywhere, whether leading, inner or trailing, and the ideographic space U+3000 all
    // call for xml:space preserve. Text without blanks does not, and neither does empty text.
    EXPECT_FALSE(XmlBuffer::needsPreserve(u"计划"));
    EXPECT_FALSE(XmlBuffer::needsPreserve(u""));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"jì huà"));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u" a"));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"a "));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"a\u3000"));
}

} // namespace
