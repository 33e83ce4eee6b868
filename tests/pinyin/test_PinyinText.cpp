/*
 * Checks PinyinText's UTF-8 decoding and encoding, and its tests for Chinese characters and
 * blanks, against Qt's answers. Qt is given the same input: every short sequence of chosen bytes,
 * random longer ones, and every code point.
 */
#include "pinyin/PinyinText.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

// The plain text rules must agree with the Qt the rest of the program reads and writes text with.
namespace {

QString decodedByCore(const QByteArray& bytes)
{
    std::u16string buffer;
    // decodeUtf8 fills buffer and returns the number of UTF-16 units written; only those n units
    // are compared.
    const std::size_t n = PinyinText::decodeUtf8(bytes.constData(), static_cast<std::size_t>(bytes.size()), buffer);
    return QString(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(n));
}

QByteArray encodedByCore(const QString& text)
{
    // 3 bytes per UTF-16 unit bounds the output: a single unit needs at most 3 bytes, and a
    // surrogate pair of 2 units needs 4.
    std::string buffer(3 * static_cast<std::size_t>(text.size()), '\0');
    // encodeUtf8 returns the end of what it wrote, which sets the length of the result.
    const char* end = PinyinText::encodeUtf8(
        std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())), buffer.data());
    return QByteArray(buffer.data(), end - buffer.data());
}

TEST(PinyinText, decodesUtf8AsQtDoes)
{
    // Every sequence of up to three bytes drawn from the bytes that matter (ASCII, continuations, every kind
    // of lead byte, the byte order mark's), and random longer ones.
    const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB, 0xBF, 0xC0, 0xC1,
                                         0xC2, 0xDF, 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::vector<QByteArray> inputs;
    for (const unsigned char a : interesting) {
        inputs.push_back(QByteArray(1, static_cast<char>(a)));
        for (const unsigned char b : interesting) {
            inputs.push_back(QByteArray{} + static_cast<char>(a) + static_cast<char>(b));
            for (const unsigned char c : interesting)
                inputs.push_back(QByteArray{} + static_cast<char>(a) + static_cast<char>(b) + static_cast<char>(c));
        }
    }
    // The fixed seed 13 makes the random inputs the same on every run, so a failure repeats; each
    // has 0 to 8 bytes.
    std::mt19937 random(13);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        const int length = static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k)
            bytes += static_cast<char>(interesting[random() % sizeof interesting]);
        inputs.push_back(bytes);
    }
    for (const char* text : {"\xEF\xBB\xBF长大", "\xEF\xBB\xBF\xEF\xBB\xBF长", "a\xEF\xBB\xBF", "\xF0\xA0\x80\x80\xF4\x8F\xBF\xBF",
                             "\xEF\xBF\xBF\xEF\xB7\x90", "\xED\xA0\x80\xED\xB0\x80"})
        inputs.push_back(QByteArray(text));
    for (const QByteArray& bytes : inputs) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // ASSERT stops at the first mismatch, and the trace shows that input in hex.
        ASSERT_EQ(decodedByCore(bytes), QString::fromUtf8(bytes));
    }
}

TEST(PinyinText, encodesUtf8AsQtDoes)
{
    const QString texts[] = {
        QStringLiteral("zhǎng dà"), QStringLiteral("𠀀 长"), QString(QChar(0xD800)) + u'a', QString(QChar(0xDC00)),
        QString(QChar(0xD800)) + QChar(0xD800) + QChar(0xDC00), QString(QChar(0xDBFF)), QString(QChar(0xFFFF)),
        QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800), QString()};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(encodedByCore(text), text.toUtf8());
    }
}

TEST(PinyinText, knowsChineseCharactersAndBlanksAsQtDoes)
{
    // Walks every code point up to 0x10FFFF.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(PinyinText::isChineseCharacter(c), QChar::script(c) == QChar::Script_Han) << std::hex << static_cast<std::uint32_t>(c);
        // isBlank takes a char16_t, so blanks are compared only up to 0xFFFF, where blank means at
        // most 0x20, a Qt space, or a control character.
        if (c <= 0xFFFF) {
            const bool blank = c <= 0x20 || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control;
            ASSERT_EQ(PinyinText::isBlank(static_cast<char16_t>(c)), blank) << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

} // namespace
