// Accuracy of GetPinYin on a list of words with their textbook readings, printed per category.
//   pinyin_accuracy [LIST.tsv]   (default: bench/pinyin-accuracy.tsv)
// Lines: word<TAB>expected reading<TAB>category; "#" starts a comment line.
#include "pinyin/PinyinSource.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <map>

namespace {

struct Tally
{
    int items = 0;
    int itemsRight = 0;
    int syllables = 0;
    int syllablesRight = 0;
};

void add(Tally& t, const QString& expected, const QString& actual)
{
    const QStringList want = expected.split(QLatin1Char(' '));
    const QStringList got = actual.split(QLatin1Char(' '));
    ++t.items;
    t.itemsRight += expected == actual;
    t.syllables += static_cast<int>(want.size());
    for (qsizetype i = 0; i < want.size() && i < got.size(); ++i)
        t.syllablesRight += want[i] == got[i];
}

void print(const char* name, const Tally& t)
{
    std::printf("%-12s items %4d/%4d = %6.2f%%   syllables %5d/%5d = %6.2f%%\n", name, t.itemsRight, t.items,
                t.items ? 100.0 * t.itemsRight / t.items : 0.0, t.syllablesRight, t.syllables,
                t.syllables ? 100.0 * t.syllablesRight / t.syllables : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMO_PINYIN_ACCURACY_LIST);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pinyin_accuracy: cannot read %s\n", qPrintable(path));
        return 1;
    }
    std::map<QString, Tally> byCategory;
    Tally all;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 2)
            continue;
        const QString category = cols.size() > 2 ? cols[2] : QStringLiteral("-");
        const QString actual = GetPinYin(cols[0], QStringLiteral(" "));
        add(all, cols[1], actual);
        add(byCategory[category], cols[1], actual);
        if (actual != cols[1])
            std::printf("wrong  %s\texpected %s\tgot %s\n", qPrintable(cols[0]), qPrintable(cols[1]),
                        qPrintable(actual));
    }
    for (const auto& [category, tally] : byCategory)
        print(qPrintable(category), tally);
    print("all", all);
    return 0;
}
