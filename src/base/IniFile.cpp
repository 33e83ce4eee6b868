#include "base/IniFile.h"

#include "base/platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <limits>

namespace {

const char* const Gb18030Name = "GB18030";
// Shared by every line that ends so.
const QByteArray CrLf("\r\n");
const QByteArray Lf("\n");

// The blanks that reading ignores around names and values.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Section and key names given by the caller lose their spaces only: a tab there stays part of the name.
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool isBlankOrComment(const QString& text)
{
    const QString t = trimBlanks(text);
    return t.isEmpty() || t.startsWith(u';');
}

// A value cut to MaxValueLength; a surrogate pair is never split.
QString cutToBuffer(const QString& value)
{
    if (value.size() <= IniFile::MaxValueLength)
        return value;
    qsizetype length = IniFile::MaxValueLength;
    if (value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

// Blanks at either end, or one pair of matching quotes around it, would be lost on reading: quote such a value.
QString quotedForWriting(const QString& value)
{
    if (value.isEmpty())
        return value;
    const QChar first = value.front();
    const QChar last = value.back();
    const bool quotedAlready = value.size() >= 2 && (first == u'"' || first == u'\'') && last == first;
    if (isBlank(first) || isBlank(last) || quotedAlready)
        return u'"' + value + u'"';
    return value;
}

bool decodesCleanly(QStringDecoder& decoder, const QByteArray& bytes)
{
    // decode() is lazy: the decoder sees the bytes only when the text is taken.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString messageFor(const QString& fileName, const QString& reason)
{
    return QStringLiteral("无法写入设置文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

IniFile::Error::Error(const QString& message) : std::runtime_error(message.toUtf8().toStdString()) {}

QString IniFile::Error::message() const
{
    return QString::fromUtf8(what());
}

IniFile::IniFile(const QString& fileName) : m_fileName(fileName)
{
    load();
}

void IniFile::load()
{
    const QFileInfo info(m_fileName);
    if (!info.exists())
        return;
    if (info.isDir()) {
        m_loadError = QStringLiteral("这是一个文件夹");
        return;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = file.errorString();
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadError = file.errorString();
        return;
    }

    m_encoding = detectEncoding(bytes);
    if (m_encoding == Encoding::Utf16LE) {
        parseUtf16(bytes.mid(2));
    } else {
        if (m_encoding == Encoding::Utf8WithBom)
            bytes.remove(0, 3);
        parseBytes(bytes);
    }
    reindex();
}

IniFile::Encoding IniFile::detectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8WithBom;
    // Stateless: a sequence cut off at the end of the file is an error, not a character still to come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QStringDecoder gb(Gb18030Name, QStringConverter::Flag::Stateless);
    if (!decodesCleanly(utf8, bytes) && gb.isValid() && decodesCleanly(gb, bytes))
        return Encoding::Gb18030;
    return Encoding::Utf8;
}

void IniFile::parseBytes(const QByteArray& bytes)
{
    QStringDecoder gb;
    if (m_encoding == Encoding::Gb18030)
        gb = QStringDecoder(Gb18030Name);
    // Line by line, and a U+FEFF that starts a line is text (QString::fromUtf8 would drop it).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);

    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', start);
        QByteArray lineEnd;
        qsizetype contentEnd;
        if (newline < 0) {
            contentEnd = bytes.size();
            newline = bytes.size() - 1;
        } else if (newline > start && bytes.at(newline - 1) == '\r') {
            contentEnd = newline - 1;
            lineEnd = CrLf;
        } else {
            contentEnd = newline;
            lineEnd = Lf;
        }
        QByteArray raw = bytes.mid(start, contentEnd - start);
        QString text = m_encoding == Encoding::Gb18030 ? QString(gb.decode(raw)) : QString(utf8.decode(raw));
        appendLine(std::move(text), std::move(raw), std::move(lineEnd));
        start = newline + 1;
    }
}

void IniFile::parseUtf16(const QByteArray& bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (bytes.size() % 2)
        m_trailingByte = bytes.right(1);
    // Unit by unit, so that even a stray surrogate goes back to the file unchanged.
    QString all(units, Qt::Uninitialized);
    const uchar* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i)
        all[i] = QChar(qFromLittleEndian<quint16>(data + 2 * i));

    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype newline = all.indexOf(u'\n', start);
        QByteArray lineEnd;
        qsizetype contentEnd;
        if (newline < 0) {
            contentEnd = all.size();
            newline = all.size() - 1;
        } else if (newline > start && all.at(newline - 1) == u'\r') {
            contentEnd = newline - 1;
            lineEnd = CrLf;
        } else {
            contentEnd = newline;
            lineEnd = Lf;
        }
        appendLine(all.mid(start, contentEnd - start), QByteArray(), std::move(lineEnd));
        start = newline + 1;
    }
}

void IniFile::appendLine(QString text, QByteArray raw, QByteArray lineEnd)
{
    Line line;
    line.text = std::move(text);
    line.raw = std::move(raw);
    line.lineEnd = std::move(lineEnd);
    classify(line);
    m_lines.push_back(std::move(line));
}

void IniFile::classify(Line& line)
{
    const QString& text = line.text;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    line.kind = LineKind::Other;
    line.name.clear();
    line.valueStart = 0;

    if (i < text.size() && text.at(i) == u'[') {
        // The name ends at the first "]" or, lacking one, at the end of the line; anything after "]" is ignored.
        qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0)
            close = text.size();
        line.kind = LineKind::Section;
        line.name = trimBlanks(text.mid(i + 1, close - i - 1));
        return;
    }
    if (i == text.size() || text.at(i) == u';')
        return;
    const qsizetype equals = text.indexOf(u'=', i);
    if (equals < 0)
        return;
    qsizetype valueStart = equals + 1;
    while (valueStart < text.size() && isBlank(text.at(valueStart)))
        ++valueStart;
    line.kind = LineKind::Key;
    line.name = trimBlanks(text.mid(i, equals - i));
    line.valueStart = int(valueStart);
}

QString IniFile::valueOf(const Line& line)
{
    QString value = trimBlanks(line.text.mid(line.valueStart));
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

void IniFile::reindex()
{
    m_sections.clear();
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (m_lines[i].kind != LineKind::Section)
            continue;
        if (!m_sections.empty())
            m_sections.back().end = i;
        m_sections.push_back({i, int(m_lines.size())});
    }
}

const IniFile::SectionRange* IniFile::findSection(const QString& section) const
{
    for (const SectionRange& range : m_sections) {
        if (m_lines[range.header].name.compare(section, Qt::CaseInsensitive) == 0)
            return &range;
    }
    return nullptr;
}

int IniFile::findKey(const SectionRange& range, const QString& key) const
{
    for (int i = range.header + 1; i < range.end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Key && line.name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const SectionRange* range = findSection(trimSpaces(section))) {
        const int index = findKey(*range, trimSpaces(key));
        if (index >= 0)
            return cutToBuffer(valueOf(m_lines[index]));
    }
    // The default loses its trailing spaces too, as it did in earlier versions.
    QString value = defaultValue;
    while (value.endsWith(u' '))
        value.chop(1);
    return cutToBuffer(value);
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const SectionRange* range = findSection(trimSpaces(section));
    return range && findKey(*range, trimSpaces(key)) >= 0;
}

qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    qint32 value = 0;
    return parseInteger(readString(section, key, QString()), &value) ? value : defaultValue;
}

bool IniFile::parseInteger(const QString& text, qint32* value)
{
    QString t = text;
    if (t.size() > 2 && t.at(0) == u'0' && (t.at(1) == u'x' || t.at(1) == u'X'))
        t = u'$' + t.mid(2);

    qint64 result = 0;
    if (t.startsWith(u'$')) {
        if (t.size() == 1)
            return false;
        for (qsizetype i = 1; i < t.size(); ++i) {
            const char16_t c = t.at(i).unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return false;
            result = result * 16 + digit;
            if (result > std::numeric_limits<qint32>::max())
                return false;
        }
        *value = qint32(result);
        return true;
    }

    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        ++i;
    if (i == t.size())
        return false;
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > limit)
            return false;
    }
    *value = qint32(negative ? -result : result);
    return true;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = trimSpaces(section);
    const QString keyName = trimSpaces(key);
    // Names and values that one line of this format cannot carry are refused rather than written mangled.
    if (hasLineBreak(sectionName) || sectionName.contains(u']') || trimBlanks(sectionName) != sectionName)
        throw Error(messageFor(m_fileName, QStringLiteral("节名“%1”不能写入设置文件").arg(sectionName)));
    if (hasLineBreak(keyName) || keyName.contains(u'=') || keyName.startsWith(u';') || keyName.startsWith(u'[') ||
        trimBlanks(keyName) != keyName)
        throw Error(messageFor(m_fileName, QStringLiteral("键名“%1”不能写入设置文件").arg(keyName)));
    if (hasLineBreak(value))
        throw Error(messageFor(m_fileName, QStringLiteral("键“%1”的值含有换行符，不能写入设置文件").arg(keyName)));
    // A lone surrogate has no UTF-8 or GB18030 form: it would be saved as another character. UTF-16 keeps it.
    if (m_encoding != Encoding::Utf16LE &&
        !(sectionName.isValidUtf16() && keyName.isValidUtf16() && value.isValidUtf16()))
        throw Error(messageFor(m_fileName,
                               QStringLiteral("键“%1”的名称或值含有不成对的代理字符，不能写入设置文件").arg(keyName)));

    const QString written = quotedForWriting(value);
    if (const SectionRange* range = findSection(sectionName)) {
        const int index = findKey(*range, keyName);
        if (index >= 0) {
            Line& line = m_lines[index];
            if (valueOf(line) == value)
                return;
            // Keep the line's own spelling of the key and its spacing; only the value changes.
            line.text = line.text.left(line.valueStart) + written;
            line.changed = true;
            m_modified = true;
            return;
        }
        insertLine(insertionPoint(*range), keyName + u'=' + written);
    } else {
        insertLine(int(m_lines.size()), u'[' + sectionName + u']');
        insertLine(int(m_lines.size()), keyName + u'=' + written);
    }
    reindex();
    m_modified = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

int IniFile::insertionPoint(const SectionRange& range) const
{
    // After the section's last entry; blank lines and comments that follow it separate it from the next section.
    int last = range.header;
    for (int i = range.header + 1; i < range.end; ++i) {
        if (!isBlankOrComment(m_lines[i].text))
            last = i;
    }
    // A section without entries: after the comments right under its header, which are likely about it.
    if (last == range.header) {
        while (last + 1 < range.end && trimBlanks(m_lines[last + 1].text).startsWith(u';'))
            ++last;
    }
    return last + 1;
}

void IniFile::insertLine(int index, const QString& text)
{
    const QByteArray lineEnd = defaultLineEnd();
    if (index > 0 && m_lines[index - 1].lineEnd.isEmpty()) {
        // A last line ending in a lone CR would lose it to a following LF: the CR stays text before CR LF.
        Line& last = m_lines[index - 1];
        last.lineEnd = last.text.endsWith(u'\r') ? CrLf : lineEnd;
    }
    Line line;
    line.text = text;
    line.lineEnd = lineEnd;
    line.changed = true;
    classify(line);
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

QByteArray IniFile::defaultLineEnd() const
{
    for (const Line& line : m_lines) {
        if (!line.lineEnd.isEmpty())
            return line.lineEnd;
    }
    return CrLf;
}

QByteArray IniFile::encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE: {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        uchar* data = reinterpret_cast<uchar*>(bytes.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), data + 2 * i);
        return bytes;
    }
    case Encoding::Gb18030: {
        QStringEncoder gb(Gb18030Name);
        return gb.encode(text);
    }
    case Encoding::Utf8:
    case Encoding::Utf8WithBom:
        break;
    }
    return text.toUtf8();
}

QByteArray IniFile::toBytes() const
{
    return savedForm().first;
}

std::pair<QByteArray, IniFile::Encoding> IniFile::savedForm() const
{
    QByteArray out = bytesIn(m_encoding, false);
    // A file without a mark is read as UTF-8 or GB18030 by its content. When a write tips that guess (the last
    // bytes that only one of them accepts are gone, or came in), every other line would read as different text:
    // then the whole text goes out as UTF-8 with a mark, which reads back exactly as it reads now.
    if ((m_encoding == Encoding::Utf8 || m_encoding == Encoding::Gb18030) && detectEncoding(out) != m_encoding)
        return {bytesIn(Encoding::Utf8WithBom, true), Encoding::Utf8WithBom};
    return {out, m_encoding};
}

QByteArray IniFile::bytesIn(Encoding encoding, bool reencode) const
{
    QByteArray out;
    if (encoding == Encoding::Utf8WithBom)
        out += QByteArray("\xEF\xBB\xBF");
    else if (encoding == Encoding::Utf16LE)
        out += QByteArray("\xFF\xFE");
    const bool wide = encoding == Encoding::Utf16LE;
    for (const Line& line : m_lines) {
        out += (line.changed || wide || reencode) ? encode(line.text, encoding) : line.raw;
        out += wide ? encode(QString::fromLatin1(line.lineEnd), encoding) : line.lineEnd;
    }
    out += m_trailingByte;
    return out;
}

void IniFile::updateFile()
{
    if (!m_loadError.isEmpty()) {
        throw Error(messageFor(
            m_fileName, QStringLiteral("该文件存在但无法读取（%1），为免丢失其中的内容，未予改写").arg(m_loadError)));
    }
    if (!m_modified)
        return;
    const auto [bytes, encoding] = savedForm();
    // Rewritten as if in place: a link to the settings file stays a link, and a read-only file is refused.
    AtomicFile file(m_fileName, AtomicFile::Existing::Rewrite);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw Error(messageFor(m_fileName, file.errorString()));
    m_modified = false;
    const bool reencoded = encoding != m_encoding;
    m_encoding = encoding;
    for (Line& line : m_lines) {
        if ((line.changed || reencoded) && m_encoding != Encoding::Utf16LE)
            line.raw = encode(line.text, m_encoding);
        line.changed = false;
    }
}
