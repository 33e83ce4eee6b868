// lumo-pinyin [--separator S] [--database FILE]: one line of pinyin per line of UTF-8 on standard input, made
// by the same lookup as the worksheets' GetPinYin (S defaults to one space), with the readings remembered in
// FILE. It uses the plain C++ core of the lookup only, so a run does not pay for loading Qt.
#include "pinyin/PinyinConverter.h"
#include "pinyin/PinyinCorrectionTable.h"
#include "pinyin/PinyinText.h"
#include "store/PinyinCorrectionFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadBlock = 1 << 16;
// Buffers of lines up to this many units are kept for the next line.
constexpr std::size_t KeptUnits = 4096;

// Bytes for input and output. Growing does not zero them, and their pages are mapped in one call: on
// some virtual machines each page touched for the first time costs more than converting a hundred words.
class Bytes
{
public:
    Bytes() = default;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes() { release(); }

    char* data() { return m_data; }
    std::size_t capacity() const { return m_capacity; }
    // Room for at least `size` bytes, the first `keep` of them kept.
    void reserve(std::size_t size, std::size_t keep)
    {
        if (size <= m_capacity)
            return;
        const std::size_t capacity = (std::max(size, 2 * m_capacity) + 4095) / 4096 * 4096;
        void* const mapped = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        if (keep > 0)
            std::memcpy(mapped, m_data, keep);
        release();
        m_data = static_cast<char*>(mapped);
        m_capacity = capacity;
    }

private:
    void release()
    {
        if (m_data)
            ::munmap(m_data, m_capacity);
    }

    char* m_data = nullptr;
    std::size_t m_capacity = 0;
};

// Writes all of the bytes to standard output; false when it cannot.
bool writeOut(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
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
        if (!PinyinCorrectionFile::load(database, corrections, error)) {
            std::fprintf(stderr, "lumo-pinyin: %s\n", error.c_str());
            return 1;
        }
    }
    const PinyinConverter& converter = PinyinConverter::builtIn();

    // Input is read and output written in blocks, and each line is decoded into one kept buffer and its
    // reading written into kept buffers: per-line streams, conversions and allocations cost more than the
    // lookup itself. A block is what one read gives, and its answers are written before the next read
    // waits, so that lines typed at a terminal are still answered one by one.
    Bytes in;
    std::size_t inSize = 0;
    Bytes out;
    out.reserve(2 * ReadBlock, 0);
    std::size_t used = 0;
    bool writable = true;
    const auto flush = [&] {
        writable = writable && writeOut(out.data(), used);
        used = 0;
    };
    std::u16string word;
    std::u16string text;
    std::vector<PinyinPosition> positions;
    std::u16string joined;
    std::size_t done = 0;
    bool first = true;
    bool atEnd = false;
    const auto answer = [&](std::size_t begin, std::size_t end) {
        const char* const bytes = in.data();
        if (end > begin && bytes[end - 1] == '\r')
            --end;
        if (first && end - begin >= 3 && std::memcmp(bytes + begin, "\xEF\xBB\xBF", 3) == 0)
            begin += 3;
        first = false;
        // Invalid UTF-8 becomes U+FFFD, which reads as itself.
        // Decoded first: it may move the buffer, and the order in which arguments are evaluated is the compiler's.
        const std::size_t units = PinyinText::decodeUtf8(bytes + begin, end - begin, word);
        const std::u16string_view line(word.data(), units);
        // With a database the corrections come first; they answer as any source does, so their reading is
        // trimmed; the dictionary's own never needs it.
        const bool read = haveDatabase ? correctedReading(corrections, converter, line, text, positions)
                                       : converter.convert(line, text, positions);
        std::u16string_view reading;
        if (!read || !PinyinText::cutReading(text, positions.data(), positions.size(), line.size(), separator, joined,
                                             !haveDatabase, reading))
            reading = {};
        const std::size_t need = 3 * reading.size() + 1;
        if (used + need > out.capacity()) {
            flush();
            out.reserve(need, 0);
        }
        char* const end8 = PinyinText::encodeUtf8(reading, out.data() + used);
        *end8 = '\n';
        used = static_cast<std::size_t>(end8 + 1 - out.data());
        if (line.size() > KeptUnits) {
            word = {}; // a long line does not keep its megabytes for the rest of the run
            text = {};
            positions = {};
            joined = {};
        }
    };
    while (!atEnd) {
        const std::size_t kept = inSize - done;
        if (kept > 0 && done > 0)
            std::memmove(in.data(), in.data() + done, kept);
        done = 0;
        in.reserve(kept + ReadBlock, kept);
        ssize_t got;
        do
            got = ::read(STDIN_FILENO, in.data() + kept, ReadBlock);
        while (got < 0 && errno == EINTR);
        inSize = kept + static_cast<std::size_t>(std::max<ssize_t>(got, 0));
        atEnd = got <= 0;
        const char* const bytes = in.data();
        for (const char* newline; (newline = static_cast<const char*>(std::memchr(bytes + done, '\n', inSize - done)));
             done = static_cast<std::size_t>(newline - bytes) + 1)
            answer(done, static_cast<std::size_t>(newline - bytes));
        // The last line may lack its line end.
        if (atEnd && done < inSize)
            answer(done, inSize);
        flush();
    }
    if (!writable) {
        std::fprintf(stderr, "lumo-pinyin: cannot write the output\n");
        return 1;
    }
    return 0;
}
