// lumo-pinyin [--separator S] [--database FILE]: one line of pinyin per line of UTF-8 on standard input, made
// by the same GetPinYin as the worksheets (S defaults to one space), with the readings remembered in FILE.
#include "ToolCorrections.h"
#include "export/pinyin/PinyinCorrections.h"
#include "export/pinyin/PinyinSource.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr std::size_t ReadBlock = 1 << 16;

// Decodes well-formed UTF-8 into buffer, which only grows, and makes word a view of it; false for
// anything else (overlong forms, surrogates, bytes out of place), which is left to QString::fromUtf8
// and its replacement characters, and for a leading byte order mark, which QString::fromUtf8 drops.
bool decodeUtf8(const char* bytes, std::size_t size, std::u16string& buffer, QString& word)
{
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        return false;
    if (buffer.size() < size)
        buffer.resize(size);
    char16_t* to = buffer.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + size;
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *to++ = b;
            ++p;
        } else if (b >= 0xC2 && b < 0xE0 && end - p >= 2 && continuation(p[1])) {
            *to++ = static_cast<char16_t>((b & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && end - p >= 3 && continuation(p[1]) && continuation(p[2])) {
            const char32_t c = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (c < 0x800 || (c >= 0xD800 && c < 0xE000))
                return false;
            *to++ = static_cast<char16_t>(c);
            p += 3;
        } else if (b >= 0xF0 && b < 0xF5 && end - p >= 4 && continuation(p[1]) && continuation(p[2]) &&
                   continuation(p[3])) {
            const char32_t c = (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            if (c < 0x10000 || c > 0x10FFFF)
                return false;
            *to++ = QChar::highSurrogate(c);
            *to++ = QChar::lowSurrogate(c);
            p += 4;
        } else {
            return false;
        }
    }
    word = QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()), to - buffer.data());
    return true;
}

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

// Appends text as UTF-8 and a line end; text with an unpaired surrogate goes through QString::toUtf8,
// which has its own way with them.
void appendLine(const QString& text, Output& out)
{
    const auto* u = reinterpret_cast<const char16_t*>(text.constData());
    const auto n = static_cast<std::size_t>(text.size());
    char* const start = out.reserve(3 * n + 1);
    auto* to = reinterpret_cast<unsigned char*>(start);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = u[i];
        if (c < 0x80) {
            *to++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *to++ = static_cast<unsigned char>(0xC0 | c >> 6);
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *to++ = static_cast<unsigned char>(0xE0 | c >> 12);
            *to++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            const char32_t full = QChar::surrogateToUcs4(u[i], u[i + 1]);
            ++i;
            *to++ = static_cast<unsigned char>(0xF0 | full >> 18);
            *to++ = static_cast<unsigned char>(0x80 | (full >> 12 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (full >> 6 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (full & 0x3F));
        } else {
            const QByteArray bytes = text.toUtf8();
            char* const copy = out.reserve(static_cast<std::size_t>(bytes.size()) + 1);
            std::memcpy(copy, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            copy[bytes.size()] = '\n';
            out.used += static_cast<std::size_t>(bytes.size()) + 1;
            return;
        }
    }
    *to++ = '\n';
    out.used += static_cast<std::size_t>(reinterpret_cast<char*>(to) - start);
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
    // Without a database the built-in source is asked directly: it has the fastest path.
    CorrectedPinyinSource corrected(defaultPinyinSource(), corrections);
    IPinyinSource& source = haveDatabase ? static_cast<IPinyinSource&>(corrected) : defaultPinyinSource();

    // Input is read and output written in blocks, and a line of well-formed UTF-8 is decoded into one
    // kept buffer: per-line streams and conversions cost more than the lookup itself. A block is what
    // one read gives, and its answers are written before the next read waits, so that lines typed at
    // a terminal are still answered one by one.
    std::string in;
    Output out;
    std::u16string decoded;
    QString word;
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
        if (!decodeUtf8(in.data() + begin, end - begin, decoded, word))
            word = QString::fromUtf8(in.data() + begin, static_cast<qsizetype>(end - begin));
        appendLine(GetPinYin(source, word, separator), out);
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
