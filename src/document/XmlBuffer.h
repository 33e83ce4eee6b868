#pragma once

#include <QByteArray>
#include <QStringView>

#include <charconv>

// Builds UTF-8 XML quickly. Text and attribute values are escaped, and characters that XML 1.0 does not
// allow (control characters other than tab, LF and CR; lone surrogates; U+FFFE, U+FFFF) are dropped, so the
// result is always well-formed.
class XmlBuffer
{
public:
    void reserve(qsizetype bytes);
    XmlBuffer& raw(const char* markup)
    {
        m_out.append(markup);
        return *this;
    }
    XmlBuffer& raw(const QByteArray& markup)
    {
        m_out.append(markup);
        return *this;
    }
    XmlBuffer& number(qint64 value)
    {
        // Straight into the buffer: a drawn character writes its numbers by the million.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(digits, end - digits);
        return *this;
    }
    // Element content: &, < and > escaped.
    XmlBuffer& text(QStringView text);
    // Attribute value in double quotes: &, <, >, " and the whitespace characters escaped as well.
    XmlBuffer& attribute(QStringView value);

    const QByteArray& data() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

    // Whether a w:t holding this text needs xml:space="preserve" to keep its blanks.
    static bool needsPreserve(QStringView text);

private:
    void append(QStringView text, bool inAttribute);

    QByteArray m_out;
};
