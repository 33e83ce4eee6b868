// Builds the compact pinyin table (pinyin/PinyinDictionaryFormat.h) from the normalised word
// list that data/extract.mjs produces and the hand-kept tables of data/ (corrections, the light-tone list,
// the poems' lines). Runs as part of the build; needs no network:
//   lumo-pinyin-gen WORDS.tsv CORRECTIONS.tsv... OUT.dict
// A correction table may start with "@frequency F": the frequency of its entries that give none, so that the
// lines of a poem win over any cut of them into words. "@after-one-character" makes its light syllables hold
// also in the words of the list that put one character before an entry (小朋友 after 朋友 péng you).
#include "pinyin/PinyinDictionaryFormat.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

namespace F = PinyinDictionaryFormat;

struct Entry
{
    QString reading; // syllables separated by single spaces, one per character
    double frequency = 0;
};

// The reader walks the keys by UTF-16 code unit, so they are sorted that way (not by code point).
struct UnitOrder
{
    bool operator()(const QString& a, const QString& b) const
    {
        return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
    }
};

// Frequency given to corrections that add a word the list does not have.
constexpr double DefaultCorrectionFrequency = 1e-9;

int fail(const QString& message)
{
    std::fprintf(stderr, "lumo-pinyin-gen: %s\n", qPrintable(message));
    return 1;
}

bool validReading(const QString& word, const QString& reading)
{
    static const QRegularExpression syllable(QStringLiteral("^[a-zāáǎàēéěèīíǐìōóǒòūúǔùüǖǘǚǜńňǹḿ]+$"));
    const QStringList parts = reading.split(QLatin1Char(' '));
    // A key never holds U+0000: the table's heads mark the end of a short key with it.
    if (word.contains(QChar(u'\0')) || parts.size() != word.toUcs4().size())
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString& s) { return syllable.match(s).hasMatch(); });
}

int toneOf(const QString& syllable)
{
    static const QString marks[4] = {QStringLiteral("āēīōūǖ"), QStringLiteral("áéíóúǘńḿ"), QStringLiteral("ǎěǐǒǔǚň"),
                                     QStringLiteral("àèìòùǜǹ")};
    for (const QChar c : syllable)
        for (int t = 0; t < 4; ++t)
            if (marks[t].contains(c))
                return t + 1;
    return 0;
}

QString withoutToneMarks(const QString& syllable)
{
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿ");
    static const QString bare = QStringLiteral("aaaaeeeeiiiioooouuuuüüüünnnm");
    QString plain = syllable;
    for (QChar& c : plain)
        if (const qsizetype at = marked.indexOf(c); at >= 0)
            c = bare[at];
    return plain;
}

bool readLines(const QString& path, QStringList& lines, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return true;
}

template <typename T> void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void align(QByteArray& out)
{
    while (out.size() % 4)
        out.append('\0');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4)
        return fail(QStringLiteral("usage: lumo-pinyin-gen WORDS.tsv CORRECTIONS.tsv... OUT.dict"));
    const int outArg = argc - 1;

    std::map<QString, Entry, UnitOrder> entries;
    std::map<char16_t, char16_t> variants;
    QString error;
    QStringList lines;

    if (!readLines(QString::fromLocal8Bit(argv[1]), lines, error))
        return fail(error);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('='))) {
            if (cols.size() != 2 || cols[0].size() != 2 || cols[1].size() != 1)
                return fail(QStringLiteral("%1:%2: bad variant line").arg(QString::fromLocal8Bit(argv[1])).arg(i + 1));
            variants[cols[0][1].unicode()] = cols[1][0].unicode();
            continue;
        }
        bool ok = false;
        const double frequency = cols.size() == 3 ? cols[2].toDouble(&ok) : 0;
        if (!ok || frequency <= 0 || !validReading(cols[0], cols[1]))
            return fail(QStringLiteral("%1:%2: bad entry").arg(QString::fromLocal8Bit(argv[1])).arg(i + 1));
        entries[cols[0]] = {cols[1], frequency};
    }

    int corrections = 0;
    QSet<QString> corrected;               // the words of every correction table
    QHash<QString, QString> extendedLight; // the entries of tables marked @after-one-character
    for (int file = 2; file < outArg; ++file) {
        const QString path = QString::fromLocal8Bit(argv[file]);
        if (!readLines(path, lines, error))
            return fail(error);
        double fileFrequency = 0;
        bool afterOneCharacter = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1String("@frequency "))) {
                bool ok = false;
                fileFrequency = line.mid(11).trimmed().toDouble(&ok);
                if (!ok || fileFrequency <= 0 || fileFrequency > 1)
                    return fail(QStringLiteral("%1:%2: bad frequency").arg(path).arg(i + 1));
                continue;
            }
            if (line == QLatin1String("@after-one-character")) {
                afterOneCharacter = true;
                continue;
            }
            const QStringList cols = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            bool ok = cols.size() == 2 || cols.size() == 3;
            double frequency = fileFrequency;
            if (ok && cols.size() == 3)
                frequency = cols[2].toDouble(&ok);
            if (!ok || !validReading(cols[0], cols[1].trimmed()))
                return fail(QStringLiteral("%1:%2: bad correction").arg(path).arg(i + 1));
            Entry& entry = entries[cols[0]];
            entry.reading = cols[1].trimmed();
            corrected.insert(cols[0]);
            if (afterOneCharacter)
                extendedLight.insert(cols[0], entry.reading);
            if (frequency > 0)
                entry.frequency = frequency;
            else if (entry.frequency <= 0)
                entry.frequency = DefaultCorrectionFrequency;
            ++corrections;
        }
    }

    // A word of one character and a light word (小朋友, 做学问), or of a verb, 不 and a light word (看不清楚), is light
    // where the light word is, when the rest reads the same: only a syllable that the table leaves unmarked may
    // differ, and by its tone alone. Words that a table sets are left as set.
    int extended = 0;
    for (auto& [word, entry] : entries) {
        if (word.size() < 3 || corrected.contains(word))
            continue;
        const qsizetype before = word.size() >= 4 && word[1] == QChar(u'不') ? 2 : 1;
        const auto light = extendedLight.constFind(word.mid(before));
        if (light == extendedLight.cend())
            continue;
        QStringList syllables = entry.reading.split(QLatin1Char(' '));
        const QStringList lightSyllables = light->split(QLatin1Char(' '));
        if (syllables.size() != lightSyllables.size() + before)
            continue;
        bool same = true;
        for (qsizetype k = 0; k < lightSyllables.size() && same; ++k) {
            const QString& own = syllables[k + before];
            const QString& wanted = lightSyllables[k];
            same = own == wanted || (toneOf(wanted) == 0 && withoutToneMarks(own) == wanted);
        }
        if (!same || syllables.mid(before) == lightSyllables)
            continue;
        for (qsizetype k = 0; k < lightSyllables.size(); ++k)
            syllables[k + before] = lightSyllables[k];
        entry.reading = syllables.join(QLatin1Char(' '));
        ++extended;
    }

    // Syllable table, ids in sorted order so the output does not depend on hash order. Every syllable
    // is there in its unstressed form too, so the reading rules can unstress any of them (摸摸 mō mo).
    std::map<QString, std::uint16_t> syllableIds;
    for (const auto& [word, entry] : entries)
        for (const QString& s : entry.reading.split(QLatin1Char(' '))) {
            syllableIds.emplace(s, 0);
            syllableIds.emplace(withoutToneMarks(s), 0);
        }
    if (syllableIds.size() >= F::NoSyllable)
        return fail(QStringLiteral("too many syllables"));
    std::vector<QString> syllables;
    for (auto& [s, id] : syllableIds) {
        id = static_cast<std::uint16_t>(syllables.size());
        syllables.push_back(s);
    }

    QByteArray out(sizeof(F::Header), '\0');
    F::Header header{};
    std::memcpy(header.magic, F::Magic, sizeof header.magic);
    header.version = F::Version;

    header.syllableCount = static_cast<std::uint32_t>(syllables.size());
    header.syllableOffsets = static_cast<std::uint32_t>(out.size());
    std::uint32_t unitOffset = 0;
    for (const QString& s : syllables) {
        put<std::uint32_t>(out, unitOffset);
        unitOffset += static_cast<std::uint32_t>(s.size());
    }
    put<std::uint32_t>(out, unitOffset);
    header.syllableUnits = static_cast<std::uint32_t>(out.size());
    for (const QString& s : syllables)
        for (const QChar c : s)
            put<std::uint16_t>(out, c.unicode());
    align(out);
    header.syllableTones = static_cast<std::uint32_t>(out.size());
    for (const QString& s : syllables)
        put<std::uint8_t>(out, static_cast<std::uint8_t>(toneOf(s)));
    align(out);

    std::vector<std::uint32_t> firstUnitIndex(F::FirstUnitIndexSize, 0);
    {
        std::uint32_t index = 0;
        auto it = entries.cbegin();
        for (std::uint32_t unit = 0; unit < F::FirstUnitIndexSize; ++unit) {
            while (it != entries.cend() && it->first[0].unicode() < unit) {
                ++it;
                ++index;
            }
            firstUnitIndex[unit] = index;
        }
    }
    header.firstUnitIndex = static_cast<std::uint32_t>(out.size());
    for (const std::uint32_t v : firstUnitIndex)
        put<std::uint32_t>(out, v);

    header.wordCount = static_cast<std::uint32_t>(entries.size());
    header.keyOffsets = static_cast<std::uint32_t>(out.size());
    std::uint32_t keyOffset = 0;
    for (const auto& [word, entry] : entries) {
        put<std::uint32_t>(out, keyOffset);
        keyOffset += static_cast<std::uint32_t>(word.size());
    }
    put<std::uint32_t>(out, keyOffset);
    header.totalKeyUnits = keyOffset;
    header.keyUnits = static_cast<std::uint32_t>(out.size());
    for (const auto& [word, entry] : entries)
        for (const QChar c : word)
            put<std::uint16_t>(out, c.unicode());
    align(out);
    // One syllable id per key unit; NoSyllable for the second unit of a surrogate pair.
    const auto idsOf = [&](const QString& word, const Entry& entry) {
        const QStringList parts = entry.reading.split(QLatin1Char(' '));
        std::vector<std::uint16_t> ids;
        int part = 0;
        for (qsizetype u = 0; u < word.size(); ++u) {
            if (word[u].isLowSurrogate() && u > 0 && word[u - 1].isHighSurrogate())
                ids.push_back(F::NoSyllable);
            else
                ids.push_back(syllableIds.at(parts[part++]));
        }
        return ids;
    };
    header.readings = static_cast<std::uint32_t>(out.size());
    for (const auto& [word, entry] : entries)
        for (const std::uint16_t id : idsOf(word, entry))
            put<std::uint16_t>(out, id);
    align(out);
    header.heads = static_cast<std::uint32_t>(out.size());
    keyOffset = 0;
    for (const auto& [word, entry] : entries) {
        const double cost = std::round(-std::log(entry.frequency) * F::CostScale);
        F::Head head{};
        for (qsizetype k = 1; k < word.size() && k <= qsizetype{F::HeadUnits}; ++k)
            head.units[k - 1] = word[k].unicode();
        head.cost = static_cast<std::uint16_t>(std::clamp(cost, 0.0, 65000.0));
        if (word.size() <= qsizetype{F::InlineReadingUnits}) {
            const std::vector<std::uint16_t> ids = idsOf(word, entry);
            std::fill(std::begin(head.reading), std::end(head.reading), F::NoSyllable);
            std::copy(ids.cbegin(), ids.cend(), head.reading);
        } else {
            head.reading[0] = static_cast<std::uint16_t>(keyOffset & 0xFFFF);
            head.reading[1] = static_cast<std::uint16_t>(keyOffset >> 16);
        }
        keyOffset += static_cast<std::uint32_t>(word.size());
        put<F::Head>(out, head);
    }
    align(out);
    header.variantCount = static_cast<std::uint32_t>(variants.size());
    header.variants = static_cast<std::uint32_t>(out.size());
    for (const auto& [from, to] : variants) {
        put<std::uint16_t>(out, from);
        put<std::uint16_t>(out, to);
    }
    align(out);
    header.fileSize = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data(), &header, sizeof header);

    QFile file(QString::fromLocal8Bit(argv[outArg]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush())
        return fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    std::fprintf(stderr,
                 "lumo-pinyin-gen: %u words, %u syllables, %d corrections (%d words after a light word), %u variants, "
                 "%u bytes\n",
                 header.wordCount, header.syllableCount, corrections, extended, header.variantCount, header.fileSize);
    return 0;
}
