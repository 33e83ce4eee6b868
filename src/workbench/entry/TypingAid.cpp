#include "workbench/entry/TypingAid.h"

#include "worksheets/Worksheets.h"

namespace TypingAid {

namespace {

constexpr QChar kEnumerationComma = u'\u3001';
constexpr QChar kFullWidthComma = u'\uFF0C';
// Excerpts in the warnings stay short enough for one line under the box.
constexpr qsizetype kExcerptLength = 12;

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Ends a word as the teacher sees it: a separator or a line break.
bool endsWord(QChar c)
{
    return WordListParser::isSeparator(c) || isBreak(c);
}

bool isColon(QChar c)
{
    return c == u'\uFF1A' || c == u':';
}

// A cut never splits a character outside the basic plane into halves.
QString shortenedTail(QStringView word)
{
    if (word.size() <= kExcerptLength)
        return word.toString();
    qsizetype from = word.size() - kExcerptLength;
    if (word[from].isLowSurrogate())
        ++from;
    return QStringLiteral("…") + word.sliced(from).toString();
}

QString shortenedHead(QStringView word)
{
    if (word.size() <= kExcerptLength)
        return word.toString();
    qsizetype to = kExcerptLength;
    if (word[to - 1].isHighSurrogate())
        --to;
    return word.first(to).toString() + QStringLiteral("…");
}

// The word that ends right before `at`, and the one that starts at `at`, within their line.
QStringView wordBefore(QStringView text, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && !endsWord(text[from - 1]))
        --from;
    return text.sliced(from, at - from);
}

QStringView wordFrom(QStringView text, qsizetype at)
{
    qsizetype to = at;
    while (to < text.size() && !endsWord(text[to]))
        ++to;
    return text.sliced(at, to - at);
}

// The word around `at`, as typed.
QString wordAround(QStringView text, qsizetype at)
{
    const QStringView before = wordBefore(text, at);
    const QStringView after = wordFrom(text, at);
    if (before.size() + after.size() <= kExcerptLength)
        return before.toString() + after.toString();
    return shortenedTail(before) + shortenedHead(after);
}

// Word model: a run of line breaks [start, end) that joins the words on either side.
bool joinsWords(QStringView text, qsizetype start, qsizetype end)
{
    return start > 0 && end < text.size() && !WordListParser::isSeparator(text[start - 1]) &&
           !WordListParser::isSeparator(text[end]);
}

// Calls joined(start, end) for each run of line breaks that joins two words.
template <typename Joined> void forEachJoin(QStringView text, Joined&& joined)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isBreak(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isBreak(text[end]))
            ++end;
        if (joinsWords(text, i, end))
            joined(i, end);
        i = end;
    }
}

// The length of a "字：" at the start of the line [start, end) (a letter, then a full-width or ASCII colon), or 0.
qsizetype characterColonPrefix(QStringView text, qsizetype start, qsizetype end)
{
    if (end - start < 2)
        return 0;
    const bool pair = text[start].isHighSurrogate() && text[start + 1].isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    const char32_t character = pair ? QChar::surrogateToUcs4(text[start], text[start + 1]) : text[start].unicode();
    if (start + length >= end || !QChar::isLetter(character) || !isColon(text[start + length]))
        return 0;
    return length + 1;
}

// Polyphonic model: calls found(start, prefixLength) for each line that starts with its character and a colon.
template <typename Found> void forEachCharacterColon(QStringView text, Found&& found)
{
    WordListParser::forEachLine(text, [&](qsizetype start, qsizetype end) {
        if (const qsizetype prefix = characterColonPrefix(text, start, end))
            found(start, prefix);
    });
}

QString mendEnumerationCommas(QStringView text, TExportType model)
{
    // In the word model line breaks vanish, so what stands beside a "、" is found across them.
    const bool breaksVanish = model == etCiYu;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype skip = -1; // a separator that goes with a "、" before it
    for (qsizetype i = 0; i < n; ++i) {
        if (i == skip)
            continue;
        if (text[i] != kEnumerationComma) {
            out.append(text[i]);
            continue;
        }
        // What stands on either side: a word, a separator (its position) or a boundary (-1, and no word).
        bool wordBeforeIt = false;
        qsizetype separatorBefore = -1;
        for (qsizetype k = out.size() - 1; k >= 0; --k) {
            if (isBreak(out[k]) && breaksVanish)
                continue;
            wordBeforeIt = !endsWord(out[k]);
            if (WordListParser::isSeparator(out[k]))
                separatorBefore = k;
            break;
        }
        bool wordAfterIt = false;
        qsizetype separatorAfter = -1;
        for (qsizetype k = i + 1; k < n; ++k) {
            if (text[k] == kEnumerationComma || (isBreak(text[k]) && breaksVanish))
                continue;
            wordAfterIt = !endsWord(text[k]);
            if (WordListParser::isSeparator(text[k]))
                separatorAfter = k;
            break;
        }
        if (wordBeforeIt && wordAfterIt) {
            out.append(kFullWidthComma);
        } else if (!wordBeforeIt && !wordAfterIt) {
            // A "、" standing alone was a word of its own: it goes with one separator beside it, so that no
            // empty word takes its place.
            if (separatorAfter >= 0)
                skip = separatorAfter;
            else if (separatorBefore >= 0)
                out.remove(separatorBefore, 1);
        }
        // Where a separator or an end is already on one side, a comma would only add an empty word.
    }
    return out;
}

QString mendJoinedLines(QStringView text)
{
    QString out;
    out.reserve(text.size() + 64);
    qsizetype copied = 0;
    forEachJoin(text, [&](qsizetype start, qsizetype) {
        out.append(text.sliced(copied, start - copied));
        out.append(kFullWidthComma);
        copied = start;
    });
    out.append(text.sliced(copied));
    return out;
}

QString mendCharacterColons(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    forEachCharacterColon(text, [&](qsizetype start, qsizetype prefix) {
        out.append(text.sliced(copied, start - copied));
        qsizetype next = start + prefix;
        // "长： 长大" would otherwise begin with an empty word.
        while (next < text.size() && WordListParser::isSeparator(text[next]))
            ++next;
        copied = next;
    });
    out.append(text.sliced(copied));
    return out;
}

QString placesSuffix(const Finding& finding)
{
    if (finding.places < 2)
        return {};
    const bool lines = finding.slip == Slip::CharacterColon || finding.slip == Slip::NoSharedCharacter;
    return lines ? QStringLiteral("（共 %1 行）").arg(finding.places)
                 : QStringLiteral("（共 %1 处）").arg(finding.places);
}

} // namespace

const Finding* Analysis::find(Slip slip) const
{
    for (const Finding& finding : findings)
        if (finding.slip == slip)
            return &finding;
    return nullptr;
}

Analysis analyse(QStringView entryText, TExportType model)
{
    Analysis analysis;
    analysis.model = model;
    analysis.empty = entryText.isEmpty();
    analysis.count = CountWorksheetWords(entryText, model);

    Finding enumeration{Slip::EnumerationComma, 0, {}, {}, {}};
    for (qsizetype at = entryText.indexOf(kEnumerationComma); at >= 0;
         at = entryText.indexOf(kEnumerationComma, at + 1)) {
        if (enumeration.places++ == 0)
            enumeration.typed = enumeration.printed = wordAround(entryText, at);
    }
    if (enumeration.places > 0)
        analysis.findings.append(enumeration);

    if (model == etCiYu) {
        Finding joined{Slip::JoinedLines, 0, {}, {}, {}};
        forEachJoin(entryText, [&](qsizetype start, qsizetype end) {
            if (joined.places++ > 0)
                return;
            const QStringView before = wordBefore(entryText, start);
            const QStringView after = wordFrom(entryText, end);
            joined.typed = shortenedTail(before);
            joined.next = shortenedHead(after);
            joined.printed = before.size() + after.size() <= kExcerptLength
                                 ? before.toString() + after.toString()
                                 : shortenedTail(before) + shortenedHead(after);
        });
        if (joined.places > 0)
            analysis.findings.append(joined);
    } else {
        Finding colon{Slip::CharacterColon, 0, {}, {}, {}};
        forEachCharacterColon(entryText, [&](qsizetype start, qsizetype prefix) {
            if (colon.places++ > 0)
                return;
            colon.typed = entryText.sliced(start, prefix).toString();
            colon.printed = shortenedHead(wordFrom(entryText, start));
        });
        if (colon.places > 0)
            analysis.findings.append(colon);

        // The parser's count found them, by the rule the sheets print the character by.
        if (analysis.count.rowsWithoutCharacter > 0) {
            const qsizetype start = analysis.count.firstLineWithoutCharacter;
            qsizetype end = start;
            while (end < entryText.size() && !isBreak(entryText[end]))
                ++end;
            const QString line = shortenedHead(entryText.sliced(start, end - start));
            analysis.findings.append({Slip::NoSharedCharacter, analysis.count.rowsWithoutCharacter, line, {}, line});
        }
    }
    return analysis;
}

QString mend(QStringView entryText, TExportType model, Slip slip)
{
    switch (slip) {
    case Slip::EnumerationComma:
        if (entryText.contains(kEnumerationComma))
            return mendEnumerationCommas(entryText, model);
        break;
    case Slip::JoinedLines:
        if (model == etCiYu)
            return mendJoinedLines(entryText);
        break;
    case Slip::CharacterColon:
        if (model == etDuoYinZ)
            return mendCharacterColons(entryText);
        break;
    case Slip::NoSharedCharacter:
        break;
    }
    return entryText.toString();
}

QString countText(const Analysis& analysis)
{
    if (analysis.empty)
        return {};
    const WordListParser::Count& count = analysis.count;
    if (count.holdsNoWord())
        return QStringLiteral("没有要输出的词语：空格、逗号和换行不算词语。");
    QString text;
    if (count.words == 0)
        text = QStringLiteral("练习卷将只有表头，没有词语。");
    else if (analysis.model == etDuoYinZ)
        text = QStringLiteral("练习卷将印出 %1 行（%2 个多音字，共 %1 个词语）。").arg(count.words).arg(count.rows);
    else
        text = QStringLiteral("练习卷将印出 %1 行（%1 个词语）。").arg(count.words);
    if (analysis.model == etDuoYinZ && count.singleWordLines > 0)
        text += QStringLiteral("有 %1 行只有一个词，不会印出：每行至少要两个词。").arg(count.singleWordLines);
    if (count.words > TExport_Word::MostWords)
        text += QStringLiteral("超过一张练习卷最多能放的 %1 个词语，无法输出，请分成几份。").arg(TExport_Word::MostWords);
    return text;
}

QString findingText(const Finding& finding)
{
    QString text;
    switch (finding.slip) {
    case Slip::EnumerationComma:
        text = QStringLiteral("“%1”会印成一个词：顿号“、”不能分开词语，词与词之间要用逗号。").arg(finding.typed);
        break;
    case Slip::JoinedLines:
        text = QStringLiteral("“%1”和下一行的“%2”之间没有逗号，会连成一个词“%3”：换行不能分开词语。")
                   .arg(finding.typed, finding.next, finding.printed);
        break;
    case Slip::CharacterColon:
        text = QStringLiteral("“%1”开头的一行会把“%2”当成一个词印出来：多音字不用写在前面，程序会从前两个词里找出它。")
                   .arg(finding.typed, finding.printed);
        break;
    case Slip::NoSharedCharacter:
        text = QStringLiteral("“%1”这一行的前两个词没有相同的字，练习卷上这一行的“字”会空着：请把含有这个多音字的两个词"
                              "写在最前面。")
                   .arg(finding.typed);
        break;
    }
    return text + placesSuffix(finding);
}

QString mendCaption(Slip slip)
{
    switch (slip) {
    case Slip::EnumerationComma:
        return QStringLiteral("把顿号改成逗号");
    case Slip::JoinedLines:
        return QStringLiteral("在行末加上逗号");
    case Slip::CharacterColon:
        return QStringLiteral("去掉行首的字和冒号");
    case Slip::NoSharedCharacter:
        break;
    }
    return {};
}

} // namespace TypingAid
