// lumo-pinyin [--separator S] [--database FILE]: one line of pinyin per line of UTF-8 on standard input, made
// by the same lookup as the worksheets' GetPinYin (S defaults to one space), with the readings remembered in
// FILE. It uses the plain C++ core of the lookup only, so a run does not pay for loading Qt.
#include "pinyin/PinyinConverter.h"
#include "pinyin/PinyinCorrectionTable.h"
#include "pinyin/PinyinText.h"
#include "store/PinyinCorrectionFile.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadBlock = 1 << 16;
// A block with at least this many lines is shared with a second thread; fewer are not worth the handing over.
constexpr std::size_t SharedLines = 512;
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


// Answers lines into an output buffer of its own, with buffers of its own: one per thread.
class LineReader
{
public:
    LineReader(const PinyinConverter& converter, const PinyinCorrectionTable* corrections, std::u16string_view separator)
        : m_converter(converter), m_corrections(corrections), m_separator(separator)
    {
        m_out.reserve(2 * ReadBlock, 0);
    }

    // The reading of bytes[begin, end) and a line end, after what is already in the output.
    void answer(const char* bytes, std::size_t begin, std::size_t end)
    {
        if (end > begin && bytes[end - 1] == '\r')
            --end;
        // Invalid UTF-8 becomes U+FFFD, which reads as itself.
        // Decoded first: it may move the buffer, and the order in which arguments are evaluated is the compiler's.
        const std::size_t units = PinyinText::decodeUtf8(bytes + begin, end - begin, m_word);
        const std::u16string_view line(m_word.data(), units);
        // With a database the corrections come first; they answer as any source does, so their reading is
        // trimmed; the dictionary's own never needs it.
        const bool read = m_corrections ? correctedReading(*m_corrections, m_converter, line, m_text, m_positions)
                                        : m_converter.convert(line, m_text, m_positions);
        std::u16string_view reading;
        if (!read || !PinyinText::cutReading(m_text, m_positions.data(), m_positions.size(), line.size(), m_separator,
                                             m_joined, m_corrections == nullptr, reading))
            reading = {};
        m_out.reserve(m_used + 3 * reading.size() + 1, m_used);
        char* const end8 = PinyinText::encodeUtf8(reading, m_out.data() + m_used);
        *end8 = '\n';
        m_used = static_cast<std::size_t>(end8 + 1 - m_out.data());
        if (line.size() > KeptUnits) {
            m_word = {}; // a long line does not keep its megabytes for the rest of the run
            m_text = {};
            m_positions = {};
            m_joined = {};
        }
    }
    // Writes the answers so far to standard output and empties the buffer; false when they cannot be written.
    bool flush()
    {
        const bool written = writeOut(m_out.data(), m_used);
        m_used = 0;
        return written;
    }

private:
    const PinyinConverter& m_converter;
    const PinyinCorrectionTable* m_corrections;
    std::u16string_view m_separator;
    Bytes m_out;
    std::size_t m_used = 0;
    std::u16string m_word;
    std::u16string m_text;
    std::vector<PinyinPosition> m_positions;
    std::u16string m_joined;
};

// A second thread that runs one job at a time for the main one, which waits for it before using its results.
class HelperThread
{
public:
    HelperThread() : m_thread([this] { loop(); }) {}
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;
    ~HelperThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void start(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_job = std::move(job);
        }
        m_wake.notify_one();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_job; });
    }

private:
    void loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_job; });
            if (!m_job)
                return;
            lock.unlock();
            m_job();
            lock.lock();
            m_job = nullptr;
            m_done.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::function<void()> m_job;
    bool m_quit = false;
    std::thread m_thread; // last: it starts running loop() once the members above are made
};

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
        corrections.prepare(); // before two threads look up at once
    }
    const PinyinConverter& converter = PinyinConverter::builtIn();

    // Input is read and output written in blocks, and each line is decoded into one kept buffer and its
    // reading written into kept buffers: per-line streams, conversions and allocations cost more than the
    // lookup itself. A block is what one read gives, and its answers are written before the next read
    // waits, so that lines typed at a terminal are still answered one by one. A block of many lines (a
    // file or a pipe) is cut in two, and a second thread answers the second half while this one answers
    // the first; the halves are written in order.
    const PinyinCorrectionTable* const remembered = haveDatabase ? &corrections : nullptr;
    LineReader first(converter, remembered, separator);
    LineReader second(converter, remembered, separator);
    std::unique_ptr<HelperThread> helper;
    const bool twoCores = std::thread::hardware_concurrency() >= 2;
    Bytes in;
    std::size_t inSize = 0;
    bool writable = true;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t done = 0;
    bool atStart = true;
    bool atEnd = false;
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
        lines.clear();
        for (const char* newline; (newline = static_cast<const char*>(std::memchr(bytes + done, '\n', inSize - done)));
             done = static_cast<std::size_t>(newline - bytes) + 1)
            lines.emplace_back(done, static_cast<std::size_t>(newline - bytes));
        // The last line may lack its line end.
        if (atEnd && done < inSize) {
            lines.emplace_back(done, inSize);
            done = inSize;
        }
        if (lines.empty())
            continue;
        if (atStart && lines.front().second - lines.front().first >= 3 &&
            std::memcmp(bytes + lines.front().first, "\xEF\xBB\xBF", 3) == 0)
            lines.front().first += 3;
        atStart = false;
        const std::size_t shared = twoCores && lines.size() >= SharedLines ? lines.size() / 2 : lines.size();
        if (shared < lines.size()) {
            if (!helper)
                helper = std::make_unique<HelperThread>();
            helper->start([&] {
                for (std::size_t i = shared; i < lines.size(); ++i)
                    second.answer(bytes, lines[i].first, lines[i].second);
            });
        }
        for (std::size_t i = 0; i < shared; ++i)
            first.answer(bytes, lines[i].first, lines[i].second);
        writable = first.flush() && writable;
        if (shared < lines.size()) {
            helper->wait();
            writable = second.flush() && writable;
        }
    }
    if (!writable) {
        std::fprintf(stderr, "lumo-pinyin: cannot write the output\n");
        return 1;
    }
    return 0;
}
