#pragma once

#include "worksheets/WorksheetModel.h"

#include <QString>

#include <iterator>
#include <optional>
#include <span>

// The seven worksheets. Everything that tells one from another (its model, its number, its title, whether it is
// a writing grid, which sheet answers it) is written once, in kSheetKinds; the rest of the program asks the table
// instead of comparing numbers.
enum class SheetKind : quint8
{
    CharactersFromPinyin, // 根据拼音写汉字
    PinyinFromWords,      // 根据词语写拼音
    WordReview,           // 词语复习资料
    WordsInGrid,          // 看拼音写词语
    CharacterTracing,     // 生字描红
    PolyphonicTest,       // 多音字测试卷
    PolyphonicReview,     // 多音字资料
};

// How a sheet's body is laid out: a numbered table in two text columns, or lines of writing boxes that take a
// GridStyle.
enum class SheetLayout : quint8
{
    Table,
    Grid
};

struct SheetKindInfo
{
    SheetKind kind;
    TExportType model;
    // The sheet's number within its model: the --kind of lumo-worksheet and the data of the window's export
    // action, 0 to 4 for the word model and 0 to 1 for the polyphonic one.
    int number;
    const char16_t* title;
    SheetLayout layout;
    // The review sheet that the hand-out choice "answers" appends; none for a sheet that shows its answers
    // itself (the review sheets, and 生字描红, which prints its characters). Every other hand-out choice (name
    // line, subtitle, order) applies to every sheet.
    std::optional<SheetKind> answerSheet;
};

// Every sheet, in the order of SheetKind (and so by model, then number).
inline constexpr SheetKindInfo kSheetKinds[] = {
    {SheetKind::CharactersFromPinyin, etCiYu, 0, u"根据拼音写汉字", SheetLayout::Table, SheetKind::WordReview},
    {SheetKind::PinyinFromWords, etCiYu, 1, u"根据词语写拼音", SheetLayout::Table, SheetKind::WordReview},
    {SheetKind::WordReview, etCiYu, 2, u"词语复习资料", SheetLayout::Table, std::nullopt},
    {SheetKind::WordsInGrid, etCiYu, 3, u"看拼音写词语", SheetLayout::Grid, SheetKind::WordReview},
    {SheetKind::CharacterTracing, etCiYu, 4, u"生字描红", SheetLayout::Grid, std::nullopt},
    {SheetKind::PolyphonicTest, etDuoYinZ, 0, u"多音字测试卷", SheetLayout::Table, SheetKind::PolyphonicReview},
    {SheetKind::PolyphonicReview, etDuoYinZ, 1, u"多音字资料", SheetLayout::Table, std::nullopt},
};

constexpr std::span<const SheetKindInfo> SheetKinds()
{
    return kSheetKinds;
}

constexpr const SheetKindInfo& SheetInfo(SheetKind kind)
{
    return kSheetKinds[static_cast<size_t>(kind)];
}

// The sheet with this number in the model; none for a number the model does not have.
constexpr std::optional<SheetKind> FindSheetKind(TExportType model, int number)
{
    for (const SheetKindInfo& sheet : kSheetKinds) {
        if (sheet.model == model && sheet.number == number)
            return sheet.kind;
    }
    return std::nullopt;
}

constexpr bool IsGridSheet(SheetKind kind)
{
    return SheetInfo(kind).layout == SheetLayout::Grid;
}

// Whether the hand-out choice "answers" adds anything to the sheet.
constexpr bool HasAnswerSheet(SheetKind kind)
{
    return SheetInfo(kind).answerSheet.has_value();
}

// The highest number of the model's sheets.
constexpr int HighestSheetNumber(TExportType model)
{
    int highest = -1;
    for (const SheetKindInfo& sheet : kSheetKinds) {
        if (sheet.model == model && sheet.number > highest)
            highest = sheet.number;
    }
    return highest;
}

QString SheetTitle(SheetKind kind);
