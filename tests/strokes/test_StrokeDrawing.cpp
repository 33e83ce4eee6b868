#include "strokes/StrokeDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CharacterStrokes builtIn(char32_t c)
{
    return StrokeTable::builtIn().find(c).value_or(CharacterStrokes{});
}

// Every point of the paths lies in the box.
void expectInside(const std::vector<FilledPath>& paths, const StrokeBox& box)
{
    for (const FilledPath& path : paths)
        for (const OutlineStep& step : path.steps)
            for (int p = 0; p < step.pointCount(); ++p) {
                const auto i = static_cast<std::size_t>(p);
                EXPECT_GE(step.x[i], box.left);
                EXPECT_LE(step.x[i], box.left + box.size);
                EXPECT_GE(step.y[i], box.top);
                EXPECT_LE(step.y[i], box.top + box.size);
            }
}

TEST(StrokeDrawing, BuildUpGreysTheEarlierStrokesAndDarkensTheCurrentOne)
{
    const CharacterStrokes wo = builtIn(U'我');
    ASSERT_EQ(wo.strokeCount(), 7);
    const StrokeBox box{100, 50, 20};
    const BuildUpColours colours;
    for (int k = 1; k <= 7; ++k) {
        const std::vector<FilledPath> paths = buildUpPaths(wo, k, box);
        ASSERT_EQ(paths.size(), static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) {
            EXPECT_EQ(paths[static_cast<std::size_t>(i)].stroke, i);
            EXPECT_EQ(paths[static_cast<std::size_t>(i)].fill, i + 1 == k ? colours.current : colours.earlier);
        }
        expectInside(paths, box);
    }
    // Outside 1 to the stroke count, nothing.
    for (const int k : {-1, 0, 8})
        EXPECT_TRUE(buildUpPaths(wo, k, box).empty()) << k;
    EXPECT_TRUE(buildUpPaths(CharacterStrokes{}, 1, box).empty());
}

TEST(StrokeDrawing, OutlinesAreScaledIntoTheBox)
{
    const CharacterStrokes shi = builtIn(U'十');
    ASSERT_EQ(shi.strokeCount(), 2);
    // A 10 mm box at (20, 30): 1024 units to 10, shifted.
    const StrokeBox box{20, 30, 10};
    const std::vector<FilledPath> paths = characterPaths(shi, box, StrokeColour{0, 0, 0xFF});
    ASSERT_EQ(paths.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        EXPECT_EQ(paths[s].fill, (StrokeColour{0, 0, 0xFF}));
        const std::vector<OutlineStep>& data = shi.strokes[s].outline;
        ASSERT_EQ(paths[s].steps.size(), data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            EXPECT_EQ(paths[s].steps[i].kind, data[i].kind);
            for (int p = 0; p < data[i].pointCount(); ++p) {
                const auto k = static_cast<std::size_t>(p);
                EXPECT_FLOAT_EQ(paths[s].steps[i].x[k], 20 + data[i].x[k] * 10 / 1024);
                EXPECT_FLOAT_EQ(paths[s].steps[i].y[k], 30 + data[i].y[k] * 10 / 1024);
            }
        }
    }
    expectInside(paths, box);
}

TEST(StrokeDrawing, CubicOnlyTracesTheSameCurves)
{
    const CharacterStrokes ren = builtIn(U'人');
    ASSERT_EQ(ren.strokeCount(), 2);
    const StrokeBox box{0, 0, 1024};
    const std::vector<OutlineStep> asData = scaledOutline(ren.strokes[0], box);
    const std::vector<OutlineStep> cubic = scaledOutline(ren.strokes[0], box, StrokeCurves::CubicOnly);
    ASSERT_EQ(cubic.size(), asData.size());
    int quadratics = 0;
    float atX = 0, atY = 0;
    for (std::size_t i = 0; i < asData.size(); ++i) {
        const OutlineStep& q = asData[i];
        const OutlineStep& c = cubic[i];
        if (q.kind == OutlineStep::Kind::Quadratic) {
            ++quadratics;
            ASSERT_EQ(c.kind, OutlineStep::Kind::Cubic);
            // Both curves at t = 0.25 and 0.5 and 0.75 pass through the same point.
            for (const float t : {0.25f, 0.5f, 0.75f}) {
                const float u = 1 - t;
                const auto quad = [&](float p0, float p1, float p2) {
                    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
                };
                const auto cub = [&](float p0, float p1, float p2, float p3) {
                    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
                };
                EXPECT_NEAR(quad(atX, q.x[0], q.x[1]), cub(atX, c.x[0], c.x[1], c.x[2]), 1e-3);
                EXPECT_NEAR(quad(atY, q.y[0], q.y[1]), cub(atY, c.y[0], c.y[1], c.y[2]), 1e-3);
            }
        } else {
            EXPECT_EQ(c.kind, q.kind);
            EXPECT_EQ(c.x, q.x);
            EXPECT_EQ(c.y, q.y);
        }
        if (q.pointCount() > 0) {
            atX = q.x[static_cast<std::size_t>(q.pointCount() - 1)];
            atY = q.y[static_cast<std::size_t>(q.pointCount() - 1)];
        }
    }
    EXPECT_GT(quadratics, 0);
}

} // namespace
