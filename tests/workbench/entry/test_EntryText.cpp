/*
 * Tests EntryText, which carries entry text in and out of a QPlainTextEdit. toBox puts a string
 * into the box and fromBox reads it back, with every kind of line break returned as CR LF and
 * everything else kept as it was. appendToBox adds text after what the box holds, and a single
 * undo takes the whole addition back. Each test builds its own bare box, so the only state
 * involved is the widget itself.
 */
#include "workbench/entry/EntryText.h"

#include "WorkbenchFixture.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each case pairs the text put into the box with what fromBox must return. A lone LF and a lone CR
// both come back as CR LF, while a non-breaking space, a tab and a trailing space pass through
// unchanged.
TEST(EntryTextTest, BoxTextJoinsLinesWithCrLfAndKeepsEverythingElse)
{
    const struct
    {
        QString shown;
        QString entry;
    } cases[] = {
        {QStringLiteral("计划,划船\r\n长大,长短"), QStringLiteral("计划,划船\r\n长大,长短")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n\r\n")},
        {QStringLiteral("no\u00A0break\ttab "), QStringLiteral("no\u00A0break\ttab ")},
        {QString(), QString()},
    };
    QPlainTextEdit box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EntryText::toBox(&box, c.shown);
        EXPECT_EQ(EntryText::fromBox(&box), c.entry);
    }
}

TEST(EntryTextTest, TypedLineBreaksBecomeCrLf)
{
    QPlainTextEdit box;
    TypeText(&box, QStringLiteral("一"));
    QTest::keyClick(&box, Qt::Key_Return);
    TypeText(&box, QStringLiteral("二"));
    // With Shift, Return puts a line separator into the editor rather than starting a new
    // paragraph, yet fromBox must still give CR LF for it.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    TypeText(&box, QStringLiteral("三"));
    EXPECT_EQ(EntryText::fromBox(&box), QStringLiteral("一\r\n二\r\n三"));
}

TEST(EntryTextTest, AppendKeepsTheTextAndAddsAtTheEnd)
{
    QPlainTextEdit box;
    EntryText::toBox(&box, QStringLiteral("夏天\r\n"));
    // The cursor is moved to the start first, so the test shows that appendToBox adds at the end
    // wherever the cursor stands.
    box.moveCursor(QTextCursor::Start);
    EntryText::appendToBox(&box, QStringLiteral(" \r\n春天\r\n花朵"));
    EXPECT_EQ(EntryText::fromBox(&box), QStringLiteral("夏天\r\n \r\n春天\r\n花朵"));
    // A single undo removes all of the appended text, which shows the append is one edit step.
    box.undo();
    EXPECT_EQ(EntryText::fromBox(&box), QStringLiteral("夏天\r\n"));
}

} // namespace
