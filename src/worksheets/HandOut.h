#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

enum TExportType : quint8;

// What makes a worksheet ready to hand out, each asked for on its own and all off by default, so that a sheet
// nobody asked anything of stays exactly as it was: a line for the pupil's name, class and date under the
// title; the title of the saved entry the text came from as a subtitle; the rows in an order made from a
// number (printed small on the sheet, so that the same sheet can be made again); and the review sheet of the
// same rows in the same order after the test, starting on a new page.
struct HandOutOptions
{
    bool nameLine = false;
    QString subtitle;                   // empty: none
    std::optional<quint32> shuffleSeed; // none: the rows in list order
    bool answers = false;

    bool operator==(const HandOutOptions&) const = default;
};

namespace HandOut {
// The line under the title.
QString NameLine();
// The face and sizes of the head lines, all centred under the title.
QString HeadFace();
constexpr int SubtitlePoints = 14;
constexpr int NameLinePoints = 12;
constexpr int SeedPoints = 9;
// The small print that says which order the rows are in.
QString SeedLine(quint32 seed);

// Order numbers run from 0 to this, six digits a teacher can copy off a sheet.
constexpr quint32 MaxSeed = 999999;
// An order number as typed: decimal digits only, within 0 to MaxSeed.
std::optional<quint32> ParseSeed(QStringView text);
// A new order number, 1 to MaxSeed.
quint32 NewSeed();

// The order of `count` rows that `seed` gives: a Fisher–Yates shuffle driven by splitmix64, the same on every
// machine and with every standard library.
std::vector<qsizetype> ShuffledOrder(qsizetype count, quint32 seed);

template <typename List> List Shuffled(const List& rows, quint32 seed)
{
    List out;
    out.reserve(rows.size());
    for (const qsizetype from : ShuffledOrder(static_cast<qsizetype>(rows.size()), seed))
        out.push_back(rows[static_cast<decltype(rows.size())>(from)]);
    return out;
}

// The kind of the review sheet that answers a sheet; -1 for a sheet that has none: a review sheet, 生字描红
// (which prints its characters) and a kind the model does not have.
int AnswerKind(TExportType model, int kind);

// A subtitle as one line: line breaks and other control characters become spaces, the ends are trimmed.
QString OneLine(const QString& text);

// Room in twips that the head lines the options add under a one-column title take at most on a page `width`
// twips wide: the subtitle's lines (its wrapping overestimated) and the order number's line. The name line of
// the options takes the place of a sheet's own, of the same height, and adds nothing.
int ExtraHeadTwips(const HandOutOptions& options, int width);
} // namespace HandOut
