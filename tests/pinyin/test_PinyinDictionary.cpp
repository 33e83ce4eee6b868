/*
 * Tests the pinyin dictionary table. Small tables are built by running the generator program named
 * by LUMO_PINYIN_GEN on word and correction lists written to a temporary directory. The resulting
 * bytes are read back into the fixture, wrapped in PinyinDictionary, and read through
 * DictionaryPinyinSource. The embedded table is also checked for validity and size, and for being
 * refused once cut short.
 */
#include "pinyin/PinyinDictionary.h"

#include "pinyin/DictionaryPinyinSource.h"
#include "pinyin/PinyinData.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds a table from inline word and correction lists with the build's own generator.
class SmallTable : public ::testing::Test
{
protected:
    // Returns false if a file cannot be written, or if the generator times out, crashes or exits
    // non-zero, so a list the generator refuses shows up as false.
    bool build(const QString& words, const QString& corrections = QString())
    {
        const QString wordsPath = m_dir.filePath(u"words.tsv"_s);
        const QString correctionsPath = m_dir.filePath(u"corrections.tsv"_s);
        const QString tablePath = m_dir.filePath(u"table"_s);
        // The corrections file is always written, empty when none is given: an empty QString
        // writes 0 bytes, which still counts as success.
        if (!write(wordsPath, words) || !write(correctionsPath, corrections))
            return false;
        QProcess gen;
        gen.start(QStringLiteral(LUMO_PINYIN_GEN), {wordsPath, correctionsPath, tablePath});
        // 30000 ms, that is 30 seconds, is the longest the test waits for the generator.
        if (!gen.waitForFinished(30000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
            return false;
        QFile table(tablePath);
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = table.readAll();
        // Rounds up to whole 32-bit words, e.g. 10 bytes become 3 words (12 bytes) with zeroed
        // padding; holding the table in uint32_t gives its start 4-byte alignment.
        m_storage.assign((bytes.size() + 3) / 4, 0);
        std::memcpy(m_storage.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
        m_size = static_cast<std::size_t>(bytes.size());
        return true;
    }

    PinyinDictionary dictionary() const
    {
        // The real byte count m_size is passed, not the padded length of m_storage.
        return PinyinDictionary(reinterpret_cast<const unsigned char*>(m_storage.data()), m_size);
    }

    static bool write(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    QTemporaryDir m_dir;
    std::vector<std::uint32_t> m_storage;
    std::size_t m_size = 0;
};

// 甲乙丙 is one long word, but 甲乙 + 丙丁 together are far more probable than 甲乙丙 + 丁.
const QString ambiguousWords = u"甲\tjiǎ\t1e-6\n"
                               "乙\tyǐ\t1e-6\n"
                               "丙\tbǐng\t1e-6\n"
                               "丁\tdīng\t1e-6\n"
                               "甲乙\ta b\t1e-4\n"
                               "甲乙丙\tx y z\t1e-9\n"
                               "丙丁\tc d\t1e-4\n"_s;

TEST_F(SmallTable, mostProbableCutWinsOverTheLongestMatch)
{
    ASSERT_TRUE(build(ambiguousWords));
    const PinyinDictionary table = dictionary();
    ASSERT_TRUE(table.isValid());
    DictionaryPinyinSource source(table);
    // By the listed frequencies, 甲乙 + 丙丁 scores 1e-4 × 1e-4 = 1e-8, against 1e-9 × 1e-6 = 1e-15
    // for 甲乙丙 + 丁.
    EXPECT_EQ(GetPinYin(source, u"甲乙丙丁"_s, u" "_s), u"a b c d"_s);
    // Where no better cut exists, the long word stands.
    EXPECT_EQ(GetPinYin(source, u"甲乙丙"_s, u" "_s), u"x y z"_s);
    // No listed word spans 丁甲, so each character is read alone.
    EXPECT_EQ(GetPinYin(source, u"丁甲"_s, u" "_s), u"dīng jiǎ"_s);
}

TEST_F(SmallTable, prefixesAreFoundShortestFirst)
{
    ASSERT_TRUE(build(ambiguousWords));
    const PinyinDictionary table = dictionary();
    const std::u16string text = u"甲乙丙丁";
    std::vector<std::size_t> lengths;
    // The reported prefixes are 甲, 甲乙 and 甲乙丙; 甲乙丙丁 is not listed, so no 4 appears.
    table.forEachPrefix(text.data(), text.size(),
                        [&](std::uint32_t, std::size_t length) { lengths.push_back(length); });
    EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_GE(table.find(u"丙丁", 2), 0);
    EXPECT_EQ(table.find(u"乙丙", 2), -1);
}

TEST_F(SmallTable, correctionsReplaceReadingsAndAddWords)
{
    // The # line is skipped; a third field of "# note" replaces an existing word's reading, and a
    // frequency adds a new word.
    ASSERT_TRUE(build(ambiguousWords, u"# why\n甲乙\tjiǎ yǐ\t# fixed\n乙丁\tyǐ dīng\t1e-3\n"_s));
    const PinyinDictionary table = dictionary();
    DictionaryPinyinSource source(table);
    EXPECT_EQ(GetPinYin(source, u"甲乙"_s, u" "_s), u"jiǎ yǐ"_s);
    EXPECT_EQ(GetPinYin(source, u"乙丁"_s, u" "_s), u"yǐ dīng"_s);
}

TEST_F(SmallTable, unknownCharactersReadAsThemselves)
{
    ASSERT_TRUE(build(ambiguousWords));
    const PinyinDictionary table = dictionary();
    DictionaryPinyinSource source(table);
    // 戊 is not in the table and x is not Chinese, so both pass through unchanged.
    EXPECT_EQ(GetPinYin(source, u"甲戊x"_s, u" "_s), u"jiǎ 戊 x"_s);
}

TEST_F(SmallTable, generatorRefusesBadLists)
{
    const QString bad[] = {
        u"甲乙\tjiǎ\t1e-6\n"_s, // one syllable for two characters
        u"甲\tJIA\t1e-6\n"_s,   // not a lower-case syllable
        u"甲\tjiǎ\n"_s,         // no frequency
        u"甲\tjiǎ\t-1\n"_s,     // impossible frequency
    };
    for (const QString& words : bad) {
        SCOPED_TRACE(words.toStdString());
        EXPECT_FALSE(build(words));
    }
    // A correction line without a third field, neither a frequency nor a # note, also makes the
    // generator fail.
    EXPECT_FALSE(build(ambiguousWords, u"甲乙\tjiǎ\n"_s));
}

TEST(PinyinDictionary, embeddedTableIsValidAndLarge)
{
    const PinyinDictionary& table = PinyinDictionary::embedded();
    ASSERT_TRUE(table.isValid());
    EXPECT_GT(table.wordCount(), 100000u);
    EXPECT_EQ(table.simplified(u'銀'), u'银');
    EXPECT_EQ(table.simplified(u'银'), u'银');
}

TEST(PinyinDictionary, truncatedTableIsRefused)
{
    const PinyinDictionary& full = PinyinDictionary::embedded();
    ASSERT_TRUE(full.isValid());
    // The same bytes cut short fail the header's size check.
    const PinyinDictionary cut(embeddedPinyinTable(), 4096);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(cut.wordCount(), 0u);
}

} // namespace
