#include "worksheets/HandOut.h"

#include "worksheets/SheetKind.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace {
// A line of the head takes its face's ascent plus descent, under 1.45 times its size for the Noto CJK faces
// drawn and for the faces LibreOffice shows; 1.5 leaves room.
int lineTwips(int points)
{
    return points * 30;
}

// splitmix64: small, well mixed from any seed, and fully defined by its few lines.
class SplitMix64
{
public:
    explicit SplitMix64(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    quint64 m_state;
};

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isWide(QChar c)
{
    // Ideographs, kana, hangul and full-width forms take a whole em; everything else less.
    const char16_t u = c.unicode();
    return c.isSurrogate() || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7AF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6);
}
} // namespace

namespace HandOut {
QString NameLine()
{
    return QStringLiteral("姓名＿＿＿ 班级＿＿＿ 日期＿＿＿");
}

QString SeedLine(quint32 seed)
{
    return QStringLiteral("顺序编号 %1").arg(seed);
}

QString HeadFace()
{
    return QStringLiteral("宋体");
}

std::optional<quint32> ParseSeed(QStringView text)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<quint32>(c.unicode() - u'0');
    }
    return value;
}

quint32 NewSeed()
{
    return QRandomGenerator::global()->bounded(1u, MaxSeed + 1);
}

std::vector<qsizetype> ShuffledOrder(qsizetype count, quint32 seed)
{
    std::vector<qsizetype> order(static_cast<size_t>(std::max<qsizetype>(count, 0)));
    std::iota(order.begin(), order.end(), qsizetype(0));
    SplitMix64 random(seed);
    // Fisher–Yates from the end. The remainder's bias is below one in 2^48 for any list a sheet can hold.
    for (size_t i = order.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(random.next() % i);
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

int AnswerKind(TExportType model, int kind)
{
    const std::optional<SheetKind> sheet = FindSheetKind(model, kind);
    const std::optional<SheetKind> answers = sheet ? SheetInfo(*sheet).answerSheet : std::nullopt;
    return answers ? SheetInfo(*answers).number : -1;
}

QString OneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (isControl(c))
            c = u' ';
    }
    return out.trimmed();
}

int ExtraHeadTwips(const HandOutOptions& options, int width)
{
    int twips = 0;
    const QString subtitle = OneLine(options.subtitle);
    if (!subtitle.isEmpty()) {
        // Every character counted a whole em, and a line more where words of letters may wrap early.
        const int perLine = std::max(width / (SubtitlePoints * 20), 1);
        const int units = static_cast<int>(subtitle.size());
        int lines = (units + perLine - 1) / perLine;
        if (!std::all_of(subtitle.begin(), subtitle.end(), isWide))
            ++lines;
        twips += lines * lineTwips(SubtitlePoints);
    }
    if (options.shuffleSeed)
        twips += lineTwips(SeedPoints);
    return twips;
}
} // namespace HandOut
