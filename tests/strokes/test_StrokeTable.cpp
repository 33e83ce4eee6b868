#include "strokes/StrokeTable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Bounds
{
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();

    void add(float x, float y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

Bounds outlineBounds(const Stroke& stroke)
{
    Bounds b;
    for (const OutlineStep& step : stroke.outline)
        for (int p = 0; p < step.pointCount(); ++p)
            b.add(step.x[static_cast<std::size_t>(p)], step.y[static_cast<std::size_t>(p)]);
    return b;
}

std::string utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

TEST(StrokeTable, BuiltInTableOpens)
{
    const StrokeTable& table = StrokeTable::builtIn();
    ASSERT_TRUE(table.isValid());
    EXPECT_GT(table.characterCount(), 9000u);
}

TEST(StrokeTable, KnownStrokeCounts)
{
    // Simplified and traditional forms as the data has them, side by side.
    const struct
    {
        char32_t character;
        int strokes;
    } cases[] = {
        {U'一', 1}, {U'人', 2}, {U'十', 2},  {U'大', 3}, {U'木', 4},  {U'长', 4},  {U'長', 8},
        {U'永', 5}, {U'龙', 5}, {U'龍', 16}, {U'我', 7}, {U'爱', 10}, {U'愛', 13}, {U'鬱', 29},
    };
    const StrokeTable& table = StrokeTable::builtIn();
    for (const auto& c : cases) {
        const std::optional<CharacterStrokes> found = table.find(c.character);
        ASSERT_TRUE(found.has_value()) << utf8(c.character);
        EXPECT_EQ(found->character, c.character);
        EXPECT_EQ(found->strokeCount(), c.strokes) << utf8(c.character);
        EXPECT_EQ(table.strokeCount(c.character), c.strokes) << utf8(c.character);
    }
}

TEST(StrokeTable, CharactersWithoutDataGiveNothing)
{
    const StrokeTable& table = StrokeTable::builtIn();
    // Latin, full-width punctuation, digits, a character beyond the data, a code point beyond Unicode.
    for (const char32_t c : {U'A', U'，', U'3', U'\0', U'〇', U'𠀀', char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_FALSE(table.find(c).has_value()) << static_cast<unsigned>(c);
        EXPECT_EQ(table.strokeCount(c), 0);
        EXPECT_FALSE(table.contains(c));
    }
}

// Every stroke of every character: one closed, non-empty path and a median, all inside the 1024 box.
TEST(StrokeTable, EveryStrokeIsAClosedPathInsideTheBox)
{
    const StrokeTable& table = StrokeTable::builtIn();
    std::size_t strokes = 0;
    for (std::size_t i = 0; i < table.characterCount(); ++i) {
        const char32_t c = table.characterAt(i);
        const std::optional<CharacterStrokes> found = table.find(c);
        ASSERT_TRUE(found.has_value()) << utf8(c);
        ASSERT_GT(found->strokeCount(), 0) << utf8(c);
        for (const Stroke& stroke : found->strokes) {
            ++strokes;
            ASSERT_GE(stroke.outline.size(), 3u) << utf8(c);
            EXPECT_EQ(stroke.outline.front().kind, OutlineStep::Kind::Move) << utf8(c);
            EXPECT_EQ(stroke.outline.back().kind, OutlineStep::Kind::Close) << utf8(c);
            for (std::size_t k = 1; k + 1 < stroke.outline.size(); ++k) {
                const OutlineStep::Kind kind = stroke.outline[k].kind;
                EXPECT_TRUE(kind == OutlineStep::Kind::Line || kind == OutlineStep::Kind::Quadratic ||
                            kind == OutlineStep::Kind::Cubic)
                    << utf8(c);
            }
            const Bounds b = outlineBounds(stroke);
            EXPECT_GT(b.width() * b.height(), 0) << utf8(c);
            EXPECT_GE(b.left, 0) << utf8(c);
            EXPECT_GE(b.top, 0) << utf8(c);
            EXPECT_LE(b.right, 1024) << utf8(c);
            EXPECT_LE(b.bottom, 1024) << utf8(c);
            ASSERT_FALSE(stroke.median.empty()) << utf8(c);
            for (const StrokePoint& p : stroke.median) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 1024) << utf8(c);
            }
        }
    }
    EXPECT_GT(strokes, 100000u);
}

// 十: the horizontal first, then the vertical written downwards; y grows down the page.
TEST(StrokeTable, ShiStartsWithTheHorizontal)
{
    const std::optional<CharacterStrokes> shi = StrokeTable::builtIn().find(U'十');
    ASSERT_TRUE(shi.has_value());
    ASSERT_EQ(shi->strokeCount(), 2);
    const Bounds horizontal = outlineBounds(shi->strokes[0]);
    EXPECT_GT(horizontal.width(), 700);
    EXPECT_LT(horizontal.height(), 200);
    // Across the middle of the box, a little above its centre as printed.
    EXPECT_GT(horizontal.top, 300);
    EXPECT_LT(horizontal.bottom, 600);
    const Bounds vertical = outlineBounds(shi->strokes[1]);
    EXPECT_GT(vertical.height(), 700);
    EXPECT_LT(vertical.width(), 200);
    // Written from the top down: the median starts high on the page (small y) and ends low.
    const std::vector<StrokePoint>& down = shi->strokes[1].median;
    EXPECT_LT(down.front().y, 150);
    EXPECT_GT(down.back().y, 850);
    // The horizontal is written from left to right.
    EXPECT_LT(shi->strokes[0].median.front().x, shi->strokes[0].median.back().x);
}

// Tables built with the build's own generator from small texts.
class SmallTable : public ::testing::Test
{
protected:
    // The generator's exit code; the table's bytes in m_bytes when it succeeded.
    int build(const QByteArray& text)
    {
        const QString textPath = m_dir.filePath(QStringLiteral("strokes.tsv"));
        const QString tablePath = m_dir.filePath(QStringLiteral("stroke.table"));
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return -1;
        file.close();
        QFile::remove(tablePath);
        QProcess gen;
        gen.start(QStringLiteral(LUMO_STROKES_GEN), {textPath, tablePath});
        if (!gen.waitForFinished(30000) || gen.exitStatus() != QProcess::NormalExit)
            return -1;
        m_error = QString::fromUtf8(gen.readAllStandardError());
        QFile table(tablePath);
        if (gen.exitCode() == 0 && table.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = table.readAll();
            m_bytes.assign(bytes.begin(), bytes.end());
        }
        return gen.exitCode();
    }
    StrokeTable table() const { return StrokeTable(m_bytes.data(), m_bytes.size()); }

    QTemporaryDir m_dir;
    std::vector<unsigned char> m_bytes;
    QString m_error;
};

TEST_F(SmallTable, EveryKindOfStepComesBackAsWritten)
{
    // Differences from the point before, across the strokes of a line: 十 below has absolute points
    // M 10 20, L 30 20, Q 40 30 30 40, C 20 40 10 35 10 30, Z, median 15 25 25 25; then M 50 60, L 60 60,
    // L 55 70, Z, median 55 62 56 66 (the lines are sorted by code point in the table, not in the text).
    ASSERT_EQ(build("十\tM 10 20 L 20 0 Q 10 10 -10 10 C -10 0 -10 -5 0 -5 Z|5 -5 10 0\t"
                    "M 25 35 L 10 0 L -5 10 Z|0 -8 1 4\n"
                    "一\tM 1 2 L 3 0 L 0 3 Z|1 1\n"),
              0)
        << m_error.toStdString();
    const StrokeTable small = table();
    ASSERT_TRUE(small.isValid());
    ASSERT_EQ(small.characterCount(), 2u);
    EXPECT_EQ(small.characterAt(0), U'一');
    EXPECT_EQ(small.characterAt(1), U'十');

    const std::optional<CharacterStrokes> shi = small.find(U'十');
    ASSERT_TRUE(shi.has_value());
    ASSERT_EQ(shi->strokeCount(), 2);
    const std::vector<OutlineStep>& first = shi->strokes[0].outline;
    ASSERT_EQ(first.size(), 5u);
    using K = OutlineStep::Kind;
    const struct
    {
        K kind;
        std::vector<float> xy;
    } expected[] = {
        {K::Move, {10, 20}},
        {K::Line, {30, 20}},
        {K::Quadratic, {40, 30, 30, 40}},
        {K::Cubic, {20, 40, 10, 35, 10, 30}},
        {K::Close, {}},
    };
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, expected[i].kind) << i;
        ASSERT_EQ(static_cast<std::size_t>(first[i].pointCount()) * 2, expected[i].xy.size()) << i;
        for (std::size_t p = 0; p * 2 < expected[i].xy.size(); ++p) {
            EXPECT_EQ(first[i].x[p], expected[i].xy[2 * p]) << i;
            EXPECT_EQ(first[i].y[p], expected[i].xy[2 * p + 1]) << i;
        }
    }
    ASSERT_EQ(shi->strokes[0].median.size(), 2u);
    EXPECT_EQ(shi->strokes[0].median[1].x, 25);
    EXPECT_EQ(shi->strokes[0].median[1].y, 25);
    const Stroke& second = shi->strokes[1];
    ASSERT_EQ(second.outline.size(), 4u);
    EXPECT_EQ(second.outline[0].x[0], 50);
    EXPECT_EQ(second.outline[0].y[0], 60);
    EXPECT_EQ(second.outline[2].x[0], 55);
    EXPECT_EQ(second.outline[2].y[0], 70);
    ASSERT_EQ(second.median.size(), 2u);
    EXPECT_EQ(second.median[1].x, 56);
    EXPECT_EQ(second.median[1].y, 66);

    EXPECT_EQ(small.strokeCount(U'一'), 1);
    EXPECT_FALSE(small.find(U'二').has_value());
}

TEST_F(SmallTable, GeneratorRefusesBrokenText)
{
    const char* const broken[] = {
        "一\tM 0 0 L 1 0 L 0 1|0 0\n",                                // not closed
        "一\tM 0 0 L 1 0 L 0 1 Z\n",                                  // no median
        "一\tM 0 0 L 1 0 L 0 1 Z|\n",                                 // empty median
        "一\tL 0 0 L 1 0 Z|0 0\n",                                    // no move
        "一\tM 0 0 Z|0 0\n",                                          // no segment
        "一\tM 0 0 A 1 0 Z|0 0\n",                                    // unknown command
        "一\tM 0 0 L 1 Z|0 0\n",                                      // a lone number
        "一\tM 0 0 L 1 x Z|0 0\n",                                    // not a number
        "一\tM 0 0 L 99999 0 L 0 1 Z|0 0\n",                          // far outside the box
        "一\tM 0 0 L 1 0 L 0 1 Z|0 0\n一\tM 0 0 L 1 0 L 0 1 Z|0 0\n", // twice
        "一 M 0 0 L 1 0 L 0 1 Z|0 0\n",                               // no tab
    };
    for (const char* text : broken) {
        EXPECT_EQ(build(text), 1) << text;
        EXPECT_TRUE(m_error.startsWith(QStringLiteral("lumo-strokes-gen: "))) << m_error.toStdString();
    }
}

TEST_F(SmallTable, DamagedTablesFindNothing)
{
    ASSERT_EQ(build("一\tM 1 2 L 3 0 L 0 3 Z|1 1\n二\tM 1 2 L 3 0 L 0 3 Z|1 1\tM 1 2 L 3 0 L 0 3 Z|1 1\n"), 0);
    const std::vector<unsigned char> good = m_bytes;
    ASSERT_TRUE(table().find(U'二').has_value());

    // A wrong magic, and a size that does not match the header.
    m_bytes[0] = 'X';
    EXPECT_FALSE(table().isValid());
    EXPECT_FALSE(table().find(U'一').has_value());
    m_bytes = good;
    m_bytes.push_back(0);
    EXPECT_FALSE(table().isValid());
    EXPECT_EQ(StrokeTable(nullptr, 0).characterCount(), 0u);

    // A record whose numbers run past its end gives nothing rather than reading on.
    m_bytes = good;
    m_bytes.back() = 0xFF;
    const StrokeTable damaged = table();
    ASSERT_TRUE(damaged.isValid());
    EXPECT_FALSE(damaged.find(U'二').has_value());
    EXPECT_TRUE(damaged.find(U'一').has_value());
}

} // namespace
