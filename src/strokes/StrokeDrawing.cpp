#include "strokes/StrokeDrawing.h"

namespace {

// The em box of the data: 1024 units a side.
constexpr float EmUnits = 1024.0f;

} // namespace

std::vector<OutlineStep> scaledOutline(const Stroke& stroke, const StrokeBox& box, StrokeCurves curves)
{
    const float scale = box.size / EmUnits;
    std::vector<OutlineStep> steps;
    steps.reserve(stroke.outline.size());
    // The current point in data units, where a quadratic turned into a cubic starts.
    float atX = 0;
    float atY = 0;
    for (const OutlineStep& step : stroke.outline) {
        OutlineStep out = step;
        if (step.kind == OutlineStep::Kind::Quadratic && curves == StrokeCurves::CubicOnly) {
            // The cubic with control points two thirds of the way from each end towards the quadratic's one
            // is the same curve.
            out.kind = OutlineStep::Kind::Cubic;
            out.x = {atX + 2.0f / 3.0f * (step.x[0] - atX), step.x[1] + 2.0f / 3.0f * (step.x[0] - step.x[1]),
                     step.x[1]};
            out.y = {atY + 2.0f / 3.0f * (step.y[0] - atY), step.y[1] + 2.0f / 3.0f * (step.y[0] - step.y[1]),
                     step.y[1]};
        }
        const int points = step.pointCount();
        if (points > 0) {
            atX = step.x[static_cast<std::size_t>(points - 1)];
            atY = step.y[static_cast<std::size_t>(points - 1)];
        }
        for (int p = 0; p < out.pointCount(); ++p) {
            const auto i = static_cast<std::size_t>(p);
            out.x[i] = box.left + out.x[i] * scale;
            out.y[i] = box.top + out.y[i] * scale;
        }
        steps.push_back(out);
    }
    return steps;
}

std::vector<BuildUpStroke> buildUp(int strokeCount, int k, const BuildUpColours& colours)
{
    std::vector<BuildUpStroke> strokes;
    if (k < 1 || k > strokeCount)
        return strokes;
    strokes.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        strokes.push_back({i, i + 1 == k ? colours.current : colours.earlier});
    return strokes;
}

std::vector<FilledPath> buildUpPaths(const CharacterStrokes& character, int k, const StrokeBox& box,
                                     const BuildUpColours& colours, StrokeCurves curves)
{
    std::vector<FilledPath> paths;
    for (const BuildUpStroke& s : buildUp(character.strokeCount(), k, colours))
        paths.push_back({scaledOutline(character.strokes[static_cast<std::size_t>(s.stroke)], box, curves), s.fill,
                         s.stroke});
    return paths;
}

std::vector<FilledPath> characterPaths(const CharacterStrokes& character, const StrokeBox& box, StrokeColour fill,
                                       StrokeCurves curves)
{
    std::vector<FilledPath> paths;
    paths.reserve(character.strokes.size());
    for (int i = 0; i < character.strokeCount(); ++i)
        paths.push_back({scaledOutline(character.strokes[static_cast<std::size_t>(i)], box, curves), fill, i});
    return paths;
}
