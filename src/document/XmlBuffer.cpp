#include "document/XmlBuffer.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

void XmlBuffer::reserve(qsizetype bytes)
{
    m_out.reserve(bytes);
#ifdef __linux__
    // A drawn sheet's document part is a hundred megabytes written once from start to end: in huge pages where
    // the system offers them, it is not faulted in one small page at a time. Only advice; nothing depends on it.
    constexpr qsizetype kHugeFrom = 16 * 1024 * 1024;
    if (bytes < kHugeFrom)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(m_out.data());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + static_cast<std::uintptr_t>(m_out.capacity())) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

XmlBuffer& XmlBuffer::text(QStringView text)
{
    append(text, false);
    return *this;
}

XmlBuffer& XmlBuffer::attribute(QStringView value)
{
    append(value, true);
    return *this;
}

bool XmlBuffer::needsPreserve(QStringView text)
{
    // Word keeps single inner blanks anyway, but pinyin is all about its blanks: preserve whenever one occurs.
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

void XmlBuffer::append(QStringView text, bool inAttribute)
{
    const qsizetype n = text.size();
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u < 0x80) {
            switch (u) {
            case u'&':
                m_out.append("&amp;");
                continue;
            case u'<':
                m_out.append("&lt;");
                continue;
            case u'>':
                m_out.append("&gt;");
                continue;
            case u'"':
                if (inAttribute) {
                    m_out.append("&quot;");
                    continue;
                }
                break;
            case u'\t':
                if (inAttribute) {
                    m_out.append("&#9;");
                    continue;
                }
                break;
            case u'\n':
                if (inAttribute) {
                    m_out.append("&#10;");
                    continue;
                }
                break;
            case u'\r':
                // A literal CR would be read back as LF.
                m_out.append("&#13;");
                continue;
            default:
                if (u < 0x20)
                    continue; // not allowed in XML 1.0
            }
            m_out.append(static_cast<char>(u));
        } else if (u < 0x800) {
            m_out.append(static_cast<char>(0xC0 | (u >> 6)));
            m_out.append(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Only a high surrogate followed by a low one makes a character; anything else is dropped.
            if (u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                m_out.append(static_cast<char>(0xF0 | (cp >> 18)));
                m_out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                m_out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                m_out.append(static_cast<char>(0x80 | (cp & 0x3F)));
                ++i;
            }
        } else if (u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else {
            m_out.append(static_cast<char>(0xE0 | (u >> 12)));
            m_out.append(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            m_out.append(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
}
