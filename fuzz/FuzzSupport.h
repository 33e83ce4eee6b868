#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A broken invariant is a finding: say which, and abort so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, what);                           \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace fuzz {

// The input taken piece by piece; reads past the end give zeros and empty texts.
class InputReader
{
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    // Up to units UTF-16 units, little-endian, every value allowed (lone surrogates included).
    QString utf16(std::size_t units)
    {
        QString text;
        while (units-- > 0 && m_pos + 1 < m_size) {
            text.append(QChar(char16_t(m_data[m_pos] | m_data[m_pos + 1] << 8)));
            m_pos += 2;
        }
        return text;
    }
    QString restUtf16() { return utf16(remaining() / 2); }

    QByteArray bytes(std::size_t count)
    {
        if (count > remaining())
            count = remaining();
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(count));
        m_pos += count;
        return out;
    }
    QByteArray restBytes() { return bytes(remaining()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// One temporary folder for the whole run, in memory where possible: the file work syncs to disk.
inline const QString& scratchFolder()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lumo-fuzz-XXXXXX"));
        return std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->path();
    if (!dir->isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::abort();
    }
    return path;
}

} // namespace fuzz
