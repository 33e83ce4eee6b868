#include "document/docx/DocxParts.h"
#include "document/docx/FontSubset.h"
#include "worksheets/GridSheets.h"
#include "worksheets/SheetPages.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include "DocxFonts.h"
#include "DocxReader.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {
const QString kObfuscatedFont = u"application/vnd.openxmlformats-officedocument.obfuscatedFont"_s;

std::vector<char32_t> codePoints(const QString& text)
{
    std::vector<char32_t> out;
    for (const uint c : text.toUcs4())
        out.push_back(c);
    return out;
}

// The example of the standard: key {001B70DC-AA60-4AD5-90EC-18A0948E1EAE} XORs the font's first 32 bytes with
// AE 1E 8E 94 A0 18 EC 90 D5 4A 60 AA DC 70 1B 00, twice over; the bytes after stay as they are.
TEST(EmbeddedFontsTest, ObfuscationFollowsTheExampleOfTheStandard)
{
    const QUuid key(u"{001B70DC-AA60-4AD5-90EC-18A0948E1EAE}"_s);
    const QByteArray reversed = QByteArray::fromHex("AE1E8E94A018EC90D54A60AADC701B00");
    const QByteArray obfuscated = DocxParts::obfuscatedFont(QByteArray(40, '\0'), key);
    EXPECT_EQ(obfuscated.toHex(), (reversed + reversed + QByteArray(8, '\0')).toHex());

    QByteArray font(100, '\0');
    for (int i = 0; i < font.size(); ++i)
        font[i] = static_cast<char>(i * 7);
    EXPECT_EQ(DocxParts::obfuscatedFont(DocxParts::obfuscatedFont(font, key), key), font);
}

// Text counts for the faces its own run names, entities resolved; a paragraph mark's face and a run without a
// face name none; a run inside a text box is a run of its own.
TEST(EmbeddedFontsTest, CharactersCountForTheFaceOfTheirRun)
{
    const QByteArray kai = R"(<w:rPr><w:rFonts w:ascii="Kai" w:eastAsia="Kai" w:hAnsi="Kai" w:cs="Kai"/></w:rPr>)";
    const QByteArray pin = R"(<w:rPr><w:rFonts w:ascii="Pin" w:eastAsia="Pin" w:hAnsi="Pin" w:cs="Pin"/></w:rPr>)";
    struct Case
    {
        const char* name;
        QByteArray body;
        QString kaiText; // the characters set in Kai, in code point order
        QString pinText;
    };
    const Case cases[] = {
        {"one run", "<w:p><w:r>" + kai + "<w:t>春天春</w:t></w:r></w:p>", u"天春"_s, {}},
        {"entities and blanks",
         "<w:p><w:r>" + pin + R"(<w:t xml:space="preserve"> a&amp;&lt;b&#20013;</w:t></w:r></w:p>)",
         {},
         u" &<ab中"_s},
        {"two faces",
         "<w:p><w:r>" + kai + "<w:t>书</w:t></w:r><w:r>" + pin + "<w:t>shū</w:t><w:tab/><w:t>x</w:t></w:r></w:p>",
         u"书"_s, u"hsxū"_s},
        {"paragraph mark only", "<w:p><w:pPr>" + kai + "</w:pPr><w:r><w:t>花</w:t></w:r></w:p>", {}, {}},
        {"a face the caller did not ask about",
         R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="宋体" w:eastAsia="宋体"/></w:rPr><w:t>朵</w:t></w:r></w:p>)",
         {},
         {}},
        {"empty text", "<w:p><w:r>" + kai + "<w:t/></w:r></w:p>", {}, {}},
        {"text box in a run",
         "<w:p><w:r>" + kai + "<w:drawing><w:txbxContent><w:p><w:pPr>" + kai + "</w:pPr><w:r>" + pin +
             "<w:t>ā</w:t></w:r><w:r><w:t>无</w:t></w:r></w:p></w:txbxContent></w:drawing><w:t>长</w:t></w:r></w:p>",
         u"长"_s, u"ā"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray xml = "<w:document><w:body>" + c.body + "</w:body></w:document>";
        const auto found = DocxParts::charactersByFont(xml, {u"Kai"_s, u"Pin"_s});
        std::map<QString, std::vector<char32_t>> expected;
        if (!c.kaiText.isEmpty())
            expected[u"Kai"_s] = codePoints(c.kaiText);
        if (!c.pinText.isEmpty())
            expected[u"Pin"_s] = codePoints(c.pinText);
        EXPECT_EQ(found, expected);
    }
}

// The faces the writing grids name are embedded where installed; Word's own faces never are.
TEST(EmbeddedFontsTest, OnlyTheFacesLumoBringsAreEmbedded)
{
    for (const QString& word : {u"宋体"_s, u"黑体"_s, u"微软雅黑"_s, u"楷体"_s, u"Times New Roman"_s, QString()})
        EXPECT_FALSE(FontSubset::EmbeddableFace(word)) << word.toStdString();
    for (const QString& own : {GridCharacterFace(), GridTextbookPinyinFace()}) {
        SCOPED_TRACE(own.toStdString());
        const std::optional<FontSubset::Face> face = FontSubset::EmbeddableFace(own);
        const std::optional<FontSubset::Face> installed = FontSubset::InstalledFace(own);
        ASSERT_EQ(face.has_value(), installed.has_value());
        if (!face) {
            std::printf("%s is not installed\n", qPrintable(own));
            continue;
        }
        // fontconfig finds the same upright regular face as the Debian place names.
        EXPECT_EQ(face->path, installed->path);
        EXPECT_EQ(face->index, installed->index);
        EXPECT_FALSE(DocxFonts::faceCharacters(face->path, face->index).empty());
    }
    EXPECT_FALSE(FontSubset::InstalledFace(u"宋体"_s)) << "a face offered in place of a missing family was taken for it";
}

// A subset keeps exactly the characters asked for that the face has, in TrueType outlines; none of them, no
// font at all.
TEST(EmbeddedFontsTest, SubsetKeepsTheCharactersTheFaceHas)
{
    const std::optional<FontSubset::Face> pinyin = FontSubset::EmbeddableFace(GridTextbookPinyinFace());
    if (!pinyin)
        GTEST_SKIP() << "the pinyin face is not installed";
    const DocxEmbeddedFont subset = DocxFonts::opened(FontSubset::Subset(*pinyin, codePoints(u"chūn tiān春"_s)));
    EXPECT_TRUE(subset.trueTypeOutlines);
    EXPECT_EQ(subset.family, GridTextbookPinyinFace());
    EXPECT_EQ(DocxFonts::text(subset.characters), u" chintāū"_s);

    EXPECT_TRUE(FontSubset::Subset(*pinyin, codePoints(u"春天"_s)).isEmpty());
    EXPECT_TRUE(FontSubset::Subset({u"/nonexistent/face.ttf"_s, 0}, codePoints(u"a"_s)).isEmpty());
    EXPECT_TRUE(FontSubset::Subset({pinyin->path, 7}, codePoints(u"a"_s)).isEmpty()) << "no such face in the file";
}

// The writing grids carry the faces they set text in, each cut down to exactly the characters of that text that
// it has: a well-formed part of the obfuscated font type, related from the font table, named by the face's
// w:font with its key, and Word told to keep them embedded. The table sheets carry none.
TEST(EmbeddedFontsTest, GridSheetsCarryTheirFacesCutDownToTheCharactersUsed)
{
    struct Case
    {
        const char* name;
        int kind;
        QString text;
        QStringList faces; // the faces the sheet sets text in, where installed
    };
    const QString words = u"春天,计划,长大,读书,小船,春天"_s;
    const Case cases[] = {
        {"生字描红", 4, words, {GridCharacterFace(), GridPinyinFace()}},
        // Empty boxes: the Kai face is named on paragraph marks only.
        {"看拼音写词语", 3, words, {GridPinyinFace()}},
        {"根据拼音写汉字", 0, words, {}},
        {"词语复习资料", 2, words, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name) + u".docx"_s);
        FakePinyinSource pinyin;
        TExport_Word exporter(c.text, etCiYu, &pinyin, path);
        RunWorksheet(exporter, c.kind);
        const QMap<QString, QByteArray> entries = DocxReader::entries(path);
        const QStringList rules = DocxRules::checkAll(entries);
        EXPECT_TRUE(rules.isEmpty()) << rules.join(u'\n').toStdString();

        QStringList problems;
        const std::vector<DocxEmbeddedFont> fonts = DocxFonts::embedded(entries, &problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        QStringList expected;
        for (const QString& face : c.faces) {
            if (FontSubset::EmbeddableFace(face))
                expected << face;
        }
        QStringList names;
        QStringList parts;
        for (const DocxEmbeddedFont& font : fonts) {
            names << font.name;
            parts << font.part;
        }
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        parts.removeDuplicates();
        EXPECT_EQ(parts.size(), static_cast<qsizetype>(fonts.size()));
        qsizetype fontParts = 0;
        for (const QString& entry : entries.keys())
            fontParts += entry.startsWith(u"word/fonts/"_s) ? 1 : 0;
        EXPECT_EQ(fontParts, static_cast<qsizetype>(fonts.size())) << "a font part no font names";

        const QByteArray settings = entries.value(u"word/settings.xml"_s);
        EXPECT_EQ(settings.contains("<w:embedTrueTypeFonts/>"), !fonts.empty());
        EXPECT_EQ(settings.contains("<w:saveSubsetFonts/>"), !fonts.empty());
        EXPECT_EQ(entries.contains(u"word/_rels/fontTable.xml.rels"_s), !fonts.empty());

        const auto used = DocxFonts::charactersByFace(entries.value(u"word/document.xml"_s));
        for (const DocxEmbeddedFont& font : fonts) {
            SCOPED_TRACE(font.name.toStdString());
            EXPECT_EQ(font.contentType, kObfuscatedFont);
            EXPECT_EQ(font.subsetted, u"1"_s);
            EXPECT_EQ(font.family, font.name);
            EXPECT_TRUE(font.trueTypeOutlines);
            const std::optional<FontSubset::Face> face = FontSubset::EmbeddableFace(font.name);
            ASSERT_TRUE(face);
            const std::set<char32_t> has = DocxFonts::faceCharacters(face->path, face->index);
            std::set<char32_t> expectedCharacters;
            for (const char32_t ch : used.count(font.name) ? used.at(font.name) : std::set<char32_t>()) {
                if (has.count(ch))
                    expectedCharacters.insert(ch);
            }
            EXPECT_FALSE(expectedCharacters.empty());
            EXPECT_EQ(DocxFonts::text(font.characters).toStdString(),
                      DocxFonts::text(expectedCharacters).toStdString());
        }
    }
}

// 生字描红 of 1,000 distinct characters, each of them in the Kai face cut down: the faces stay well under 2 MB.
// (The sheet's drawn strokes are the rest of its size, measured by bench/stroke-sheets.sh.)
TEST(EmbeddedFontsTest, AThousandCharactersStayUnderTwoMegabytes)
{
    const std::optional<FontSubset::Face> kai = FontSubset::EmbeddableFace(GridCharacterFace());
    if (!kai)
        GTEST_SKIP() << "the Kai face is not installed";
    const std::set<char32_t> has = DocxFonts::faceCharacters(kai->path, kai->index);
    QStringList characters;
    for (char32_t c = 0x4E00; c <= 0x9FFF && characters.size() < 1000; ++c) {
        if (has.count(c))
            characters << QString::fromUcs4(&c, 1);
    }
    ASSERT_EQ(characters.size(), 1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"1000.docx"_s);
    TExport_Word exporter(characters.join(u','), etCiYu, &defaultPinyinSource(), path);
    RunWorksheet(exporter, 4);
    QStringList problems;
    const std::vector<DocxEmbeddedFont> fonts = DocxFonts::embedded(DocxReader::entries(path), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const auto kaiFont = std::find_if(fonts.cbegin(), fonts.cend(),
                                      [](const DocxEmbeddedFont& font) { return font.name == GridCharacterFace(); });
    ASSERT_NE(kaiFont, fonts.cend());
    // The characters, and those of the stroke counts (笔画数：12) over them.
    std::set<char32_t> expected;
    for (const QString& character : characters)
        expected.insert(character.toUcs4().front());
    for (const char32_t c : std::u32string_view(U"笔画数：0123456789"))
        expected.insert(c);
    EXPECT_EQ(DocxFonts::text(kaiFont->characters).toStdString(), DocxFonts::text(expected).toStdString());
    qsizetype faces = 0;
    for (const DocxEmbeddedFont& font : fonts)
        faces += font.font.size();
    EXPECT_LT(faces, 2 * 1024 * 1024);
}
} // namespace
