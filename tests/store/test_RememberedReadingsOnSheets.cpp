// A reading the teacher remembered, stored in the entry database, on the sheets made later.
#include "store/PinyinCorrectionStore.h"

#include "DocxReader.h"
#include "pinyin/PinyinCorrections.h"
#include "support/DatabaseFixture.h"
#include "worksheets/SheetRequest.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using RememberedReadingsOnSheets = DatabaseFixture;

// Each row of the sheet's tables as its cells' texts joined by " | ".
QStringList rowsOf(const Sheet& sheet)
{
    const DocxBody body =
        DocxReader::body(DocxReader::entries(sheet.fileBytes(DocumentFormat::Docx)).value(u"word/document.xml"_s));
    QStringList rows;
    for (const DocxTable& table : body.tables()) {
        for (const DocxRow& row : table.rows) {
            QStringList cells;
            for (const DocxCell& cell : row.cells)
                cells << cell.text;
            rows << cells.join(u" | "_s);
        }
    }
    return rows;
}

TEST_F(RememberedReadingsOnSheets, ARememberedWordLeavesTheLongerWordsThatHoldIt)
{
    // A reading the dictionary never gives, so that the sheet shows whose reading it printed.
    PinyinCorrectionStore(m_dm->conMain).save({{u"小孩"_s, u"xiǎo hài"_s}, {u"一下"_s, u"yī xià"_s}}, QDate(2026, 12, 14));
    const PinyinCorrections corrections = LoadRememberedReadings(m_dbPath);

    SheetRequest request;
    request.entryText = u"小孩，小孩子，小孩玩，一下子，等一下"_s;
    request.kind = SheetKind::WordReview;
    request.format = DocumentFormat::InMemory;
    request.corrections = &corrections;
    const QStringList rows = rowsOf(makeSheet(request));

    const struct
    {
        QString word;
        QString reading;
    } cases[] = {
        {u"小孩"_s, u"xiǎo hài"_s},       // the remembered word itself
        {u"小孩玩"_s, u"xiǎo hài wán"_s}, // inside text that no longer word covers
        {u"小孩子"_s, u"xiǎo hái zi"_s},  // the dictionary's longer word, whole
        {u"一下子"_s, u"yí xià zi"_s},
        {u"等一下"_s, u"děng yī xià"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        const QStringList matching = rows.filter(u" | "_s + c.word + u" | "_s);
        ASSERT_EQ(matching.size(), 1) << rows.join(u'\n').toStdString();
        EXPECT_TRUE(matching.first().endsWith(u" | "_s + c.reading)) << matching.first().toStdString();
    }
}

} // namespace
