#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

/*
 * The settings file: an INI file of sections and keys, read and written one key at a time. Its rules are the ones
 * under which the settings files of earlier versions were read and written, so that every such file, and every
 * file a teacher edited by hand, reads as it did before:
 *
 *  - section and key names compare case-insensitively; only the first section of a name and the first key of a
 *    name within it count; lines before the first section and lines starting with ";" are not keys;
 *  - blanks (space, tab, vertical tab) around names and values are ignored, and one pair of matching quotes
 *    (" or ') around a value is dropped; a value is read to at most MaxValueLength characters;
 *  - writing replaces the value of an existing key in place, appends a missing key after the last entry of its
 *    section, or appends a missing section at the end; every other line keeps its exact bytes and line end, so
 *    comments, blank lines and keys that this version does not know survive a save.
 *
 * The file is parsed once by the constructor. Writes change the copy in memory only; updateFile() replaces the
 * file in one step (temporary file beside it, then rename), so a failed save never leaves a torn file.
 *
 * Encodings: a file with a UTF-16 LE byte order mark is kept UTF-16 with its mark; a UTF-8 mark is kept; a file
 * without mark is UTF-8, or GB18030 when it is not valid UTF-8 but valid GB18030 (earlier versions wrote their
 * settings in the code page of a Chinese Windows, and editors there still save in it). A new file is UTF-8
 * without mark, with CR LF line ends. When a write would make a file without mark read in the other of those two
 * encodings, the whole file is saved as UTF-8 with a mark instead, so that nothing in it reads differently.
 */
class IniFile
{
public:
    // Failure to write the file (or a value that the format cannot hold). what() is a Chinese sentence in UTF-8.
    class Error : public std::runtime_error
    {
    public:
        explicit Error(const QString& message);
        QString message() const;
    };

    enum class Encoding
    {
        Utf8,
        Utf8WithBom,
        Utf16LE,
        Gb18030
    };

    // The longest value read. Earlier versions read values into a buffer of 2048 characters, the last of them a
    // terminating zero; a longer value is cut at the same place so that it reads the same in every version.
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }
    Encoding encoding() const { return m_encoding; }
    // Empty unless the file exists but could not be read; such a file is never overwritten by updateFile().
    QString loadError() const { return m_loadError; }
    // True when a write changed the text since the file was read or last saved.
    bool isModified() const { return m_modified; }

    // The value of the key, or defaultValue when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Whether the section holds the key (under the same rules as readString()).
    bool hasKey(const QString& section, const QString& key) const;
    // The value read as text and converted: decimal, or hexadecimal after "$" or "0x"/"0X"; defaultValue when the
    // key is missing or the text is not a signed 32-bit number.
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue) const;

    // Throws Error for names or values that cannot be written as one line.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);

    // Writes the text to the file when it was modified. Throws Error when the file cannot be written; the file on
    // disk is then left as it was.
    void updateFile();

    // The whole file as it would be written now.
    QByteArray toBytes() const;

    // The conversion readInteger() applies to the text of a key.
    static bool parseInteger(const QString& text, qint32* value);

private:
    enum class LineKind
    {
        Other, // blank, comment or a line without "="
        Section,
        Key
    };

    struct Line
    {
        QString text;       // decoded, without line end
        QByteArray raw;     // the original bytes of text (8-bit encodings), written back while the line is unchanged
        QByteArray lineEnd; // "\r\n", "\n" or "" (last line without one), as ASCII
        bool changed = false;
        LineKind kind = LineKind::Other;
        QString name;       // section or key name, trimmed
        int valueStart = 0; // Key: index in text of the first character after "=" and the blanks that follow it
    };

    struct SectionRange
    {
        int header; // index of the header line
        int end;    // one past the last line of the section
    };

    void load();
    void parseBytes(const QByteArray& bytes);
    void parseUtf16(const QByteArray& bytes);
    void appendLine(QString text, QByteArray raw, QByteArray lineEnd);
    void reindex();
    const SectionRange* findSection(const QString& section) const;
    int findKey(const SectionRange& range, const QString& key) const;
    static QByteArray encode(const QString& text, Encoding encoding);
    static Encoding detectEncoding(const QByteArray& bytes);
    // What updateFile() writes, and the encoding in which a fresh reader will read it.
    std::pair<QByteArray, Encoding> savedForm() const;
    QByteArray bytesIn(Encoding encoding, bool reencode) const;
    QByteArray defaultLineEnd() const;
    int insertionPoint(const SectionRange& range) const;
    void insertLine(int index, const QString& text);

    // Lines before the first section header fall in no section range, so they are never found as keys.
    static void classify(Line& line);
    static QString valueOf(const Line& line);

    QString m_fileName;
    QString m_loadError;
    Encoding m_encoding = Encoding::Utf8;
    bool m_modified = false;
    std::vector<Line> m_lines;
    std::vector<SectionRange> m_sections;
    QByteArray m_trailingByte; // an odd last byte of a UTF-16 file, written back as it was
};
