// lumo-pinyin [--separator S] [--database FILE]: one line of pinyin per line of UTF-8 on standard input, made
// by the same GetPinYin as the worksheets (S defaults to one space), with the readings remembered in FILE.
#include "ToolCorrections.h"
#include "export/pinyin/PinyinCorrections.h"
#include "export/pinyin/PinyinSource.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void usage(std::FILE* to)
{
    std::fputs("usage: lumo-pinyin [--separator S] [--database FILE]\n"
               "Reads UTF-8 lines from standard input and prints the pinyin of each, one line per line.\n"
               "--database FILE uses the readings remembered in the entry database FILE (opened read-only).\n",
               to);
}

} // namespace

int main(int argc, char* argv[])
{
    QString separator = QStringLiteral(" ");
    QString database;
    bool haveDatabase = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--separator") == 0 && i + 1 < argc) {
            separator = QString::fromUtf8(argv[++i]);
        } else if (std::strncmp(arg, "--separator=", 12) == 0) {
            separator = QString::fromUtf8(arg + 12);
        } else if (std::strcmp(arg, "--database") == 0 && i + 1 < argc) {
            database = QString::fromLocal8Bit(argv[++i]);
            haveDatabase = true;
        } else if (std::strncmp(arg, "--database=", 11) == 0) {
            database = QString::fromLocal8Bit(arg + 11);
            haveDatabase = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "lumo-pinyin: unexpected argument '%s'\n", arg);
            usage(stderr);
            return 2;
        }
    }

    PinyinCorrections corrections;
    if (haveDatabase) {
        QString error;
        if (!LoadToolCorrections(database, corrections, error)) {
            const QByteArray text = QStringLiteral("lumo-pinyin: %1\n").arg(error).toUtf8();
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
            return 1;
        }
    }
    CorrectedPinyinSource source(defaultPinyinSource(), corrections);

    std::ios::sync_with_stdio(false);
    std::string line;
    bool first = true;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        // Invalid UTF-8 becomes U+FFFD, which reads as itself.
        const QString word = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        const QByteArray out = GetPinYin(source, word, separator).toUtf8();
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
        std::fputc('\n', stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lumo-pinyin: cannot write the output\n");
        return 1;
    }
    return 0;
}
