// lumo-pinyin [--separator S] [--database FILE]: one line of pinyin per line of UTF-8 on standard input, made
// by the same lookup as the worksheets' GetPinYin (S defaults to one space), with the readings remembered in
// FILE. It uses the plain C++ core of the lookup only, so a run does not pay for loading Qt.
#include "export/pinyin/PinyinConverter.h"
#include "export/pinyin/PinyinCorrectionTable.h"
#include "export/pinyin/PinyinText.h"
#include "store/PinyinCorrectionFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t ReadBlock = 1 << 16;
// Buffers of lines up to this many units are kept for the next line.
constexpr std::size_t KeptUnits = 4096;

// Output gathered for one write: the bytes are written at used, growing the buffer only when a line
// needs more than it has.
struct Output
{
    std::string bytes;
    std::size_t used = 0;

    char* reserve(std::size_t more)
    {
        if (bytes.size() < used + more)
            bytes.resize(std::max(2 * bytes.size(), used + more));
        return bytes.data() + used;
    }
};

void appendLine(std::u16string_view text, Output& out)
{
    char* const start = out.reserve(3 * text.size() + 1);
    char* to = PinyinText::encodeUtf8(text, start);
    *to++ = '\n';
    out.used += static_cast<std::size_t>(to - start);
}

std::u16string decoded(const char* bytes)
{
    std::u16string text;
    text.resize(PinyinText::decodeUtf8(bytes, std::strlen(bytes), text));
    return text;
}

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
    std::u16string separator = u" ";
    std::string database;
    bool haveDatabase = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--separator") == 0 && i + 1 < argc) {
            separator = decoded(argv[++i]);
        } else if (std::strncmp(arg, "--separator=", 12) == 0) {
            separator = decoded(arg + 12);
        } else if (std::strcmp(arg, "--database") == 0 && i + 1 < argc) {
            database = argv[++i];
            haveDatabase = true;
        } else if (std::strncmp(arg, "--database=", 11) == 0) {
            database = arg + 11;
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

    PinyinCorrectionTable corrections;
    if (haveDatabase) {
        std::string error;
        const bool read = PinyinCorrectionFile::read(
            database,
            [&](std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view) {
                corrections.add(ciYu, pinYin);
            },
            error);
        if (!read) {
            std::fprintf(stderr, "lumo-pinyin: %s\n", error.c_str());
            return 1;
        }
    }
    const PinyinConverter& converter = PinyinConverter::builtIn();

    // Input is read and output written in blocks, and each line is decoded into one kept buffer and its
    // reading written into kept buffers: per-line streams, conversions and allocations cost more than the
    // lookup itself. A block is what one read gives, and its answers are written before the next read
    // waits, so that lines typed at a terminal are still answered one by one.
    std::string in;
    Output out;
    std::u16string word;
    std::u16string text;
    std::vector<PinyinPosition> positions;
    std::u16string joined;
    std::size_t done = 0;
    bool first = true;
    bool atEnd = false;
    const auto answer = [&](std::size_t begin, std::size_t end) {
        if (end > begin && in[end - 1] == '\r')
            --end;
        if (first && in.compare(begin, 3, "\xEF\xBB\xBF") == 0)
            begin = std::min(begin + 3, end);
        first = false;
        // Invalid UTF-8 becomes U+FFFD, which reads as itself.
        const std::u16string_view line(word.data(), PinyinText::decodeUtf8(in.data() + begin, end - begin, word));
        // With a database the corrections come first; they answer as any source does, so their reading is
        // trimmed; the dictionary's own never needs it.
        const bool read = haveDatabase ? correctedReading(corrections, converter, line, text, positions)
                                       : converter.convert(line, text, positions);
        std::u16string_view reading;
        if (read && PinyinText::cutReading(text, positions.data(), positions.size(), line.size(), separator, joined,
                                           !haveDatabase, reading))
            appendLine(reading, out);
        else
            appendLine({}, out);
        if (line.size() > KeptUnits) {
            word = {}; // a long line does not keep its megabytes for the rest of the run
            text = {};
            positions = {};
            joined = {};
        }
    };
    while (!atEnd) {
        const std::size_t kept = in.size() - done;
        in.erase(0, done);
        done = 0;
        in.resize(kept + ReadBlock);
        ssize_t got;
        do
            got = ::read(STDIN_FILENO, in.data() + kept, ReadBlock);
        while (got < 0 && errno == EINTR);
        in.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        atEnd = got <= 0;
        for (std::size_t newline; (newline = in.find('\n', done)) != std::string::npos; done = newline + 1)
            answer(done, newline);
        // The last line may lack its line end.
        if (atEnd && done < in.size())
            answer(done, in.size());
        if (out.used > 0) {
            std::fwrite(out.bytes.data(), 1, out.used, stdout);
            std::fflush(stdout);
            out.used = 0;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lumo-pinyin: cannot write the output\n");
        return 1;
    }
    return 0;
}
