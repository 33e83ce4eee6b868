// lumo-pinyin [--separator S]: one line of pinyin per line of UTF-8 on standard input, made by the
// same GetPinYin as the worksheets (S defaults to one space).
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
    std::fputs("usage: lumo-pinyin [--separator S]\n"
               "Reads UTF-8 lines from standard input and prints the pinyin of each, one line per line.\n",
               to);
}

} // namespace

int main(int argc, char* argv[])
{
    QString separator = QStringLiteral(" ");
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--separator") == 0 && i + 1 < argc) {
            separator = QString::fromUtf8(argv[++i]);
        } else if (std::strncmp(arg, "--separator=", 12) == 0) {
            separator = QString::fromUtf8(arg + 12);
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "lumo-pinyin: unexpected argument '%s'\n", arg);
            usage(stderr);
            return 2;
        }
    }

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
        const QByteArray out = GetPinYin(word, separator).toUtf8();
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
        std::fputc('\n', stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lumo-pinyin: cannot write the output\n");
        return 1;
    }
    return 0;
}
