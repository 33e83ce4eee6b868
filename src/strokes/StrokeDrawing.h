#pragma once

#include "strokes/StrokeTable.h"

#include <cstdint>
#include <vector>

// Filled paths for drawing a character's strokes into a box on a page, in the units and y-down frame of whoever
// draws them (points, millimetres, EMU): the tracing sheet's stroke-order boxes and its grey characters to trace.

struct StrokeColour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const StrokeColour&, const StrokeColour&) = default;
};

// The square the character's 1024-unit em box is scaled into: its top left corner and side.
struct StrokeBox
{
    float left = 0;
    float top = 0;
    float size = 0;
};

// How curves come out: as the data has them (quadratic and cubic), or cubic only, for page formats without
// quadratic curves (PDF). A quadratic turns into the cubic that traces exactly the same curve.
enum class StrokeCurves
{
    AsInData,
    CubicOnly
};

// One stroke's closed outline, filled in one colour with the nonzero winding rule (that of the fonts the data
// comes from). Strokes overlap where they meet, so each stays its own path: joined into one, overlaps of opposite
// winding would leave holes.
struct FilledPath
{
    std::vector<OutlineStep> steps;
    StrokeColour fill;
    // Which stroke of the character, from 0 in writing order.
    int stroke = 0;
};

struct BuildUpColours
{
    // The strokes already written: light grey.
    StrokeColour earlier{0xC8, 0xC8, 0xC8};
    // The stroke this box teaches: dark.
    StrokeColour current{0x20, 0x20, 0x20};
};

// Box k (1-based) of the stroke order: strokes 1 to k - 1 in the earlier colour, stroke k in the current colour,
// in writing order, so that drawn in turn the current stroke lies on top. Nothing for k outside 1 to the stroke
// count.
struct BuildUpStroke
{
    int stroke = 0; // from 0 in writing order
    StrokeColour fill;
};
std::vector<BuildUpStroke> buildUp(int strokeCount, int k, const BuildUpColours& colours = {});

// The character built up to stroke k, as buildUp says, each stroke scaled into the box.
std::vector<FilledPath> buildUpPaths(const CharacterStrokes& character, int k, const StrokeBox& box,
                                     const BuildUpColours& colours = {}, StrokeCurves curves = StrokeCurves::AsInData);

// Every stroke of the character in one colour: the whole character, dark to copy or light grey to trace over.
std::vector<FilledPath> characterPaths(const CharacterStrokes& character, const StrokeBox& box, StrokeColour fill,
                                       StrokeCurves curves = StrokeCurves::AsInData);

// One stroke's outline scaled into the box (the steps of both functions above).
std::vector<OutlineStep> scaledOutline(const Stroke& stroke, const StrokeBox& box,
                                    StrokeCurves curves = StrokeCurves::AsInData);
