#include "export/uCLS_Export.h"

#include "DocxReader.h"
#include "FakePinyinSource.h"
#include "export/Worksheets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kWordList = u"春天,长大,A划船,长大"_s;
const QString kPolyphonicList = u"计划,划船\r\n长大,长短,成长\r\n读书,书单,字典"_s;

struct SheetKind
{
    TExportType model;
    int kind;
};

std::vector<SheetKind> everySheet()
{
    std::vector<SheetKind> out;
    for (const WorksheetModel& model : WorksheetModels()) {
        for (int kind = 0; kind <= model.highestKind; ++kind)
            out.push_back({model.type, kind});
    }
    return out;
}

QString sheetName(const SheetKind& sheet)
{
    return u"%1-%2"_s.arg(sheet.model == etCiYu ? u"words"_s : u"polyphonic"_s).arg(sheet.kind);
}

// Every part of a package but its creation time, in archive order, each under its name.
QByteArray packageText(const QString& path)
{
    const QMap<QString, QByteArray> entries = DocxReader::entries(path);
    QByteArray out;
    for (const QString& name : DocxReader::entryOrder(path)) {
        if (name == u"docProps/core.xml")
            continue;
        out += "== " + name.toUtf8() + '\n' + entries.value(name) + '\n';
    }
    return out;
}

class HandOutTest : public ::testing::Test
{
protected:
    QString exportSheet(const SheetKind& sheet)
    {
        const QString path = m_dir.filePath(u"sheet%1.docx"_s.arg(++m_count));
        TExport_Word exporter(sheet.model == etCiYu ? kWordList : kPolyphonicList, sheet.model, &m_pinyin, path);
        RunWorksheet(exporter, sheet.kind);
        return path;
    }

    QTemporaryDir m_dir;
    FakePinyinSource m_pinyin;
    int m_count = 0;
};

// With no option chosen every sheet is the document it was before the options existed, byte for byte. The
// fixtures were written by the exporter of that time; LUMO_WRITE_FIXTURES=1 writes them again after a change
// that is meant to alter the sheets.
TEST_F(HandOutTest, EverythingOffGivesTheSheetsAsTheyWere)
{
    const QDir fixtures(QStringLiteral(LUMO_EXPORT_FIXTURES "/everything-off"));
    const bool write = qEnvironmentVariableIsSet("LUMO_WRITE_FIXTURES");
    for (const SheetKind& sheet : everySheet()) {
        SCOPED_TRACE(sheetName(sheet).toStdString());
        const QByteArray made = packageText(exportSheet(sheet));
        QFile file(fixtures.filePath(sheetName(sheet) + u".txt"_s));
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(made) == made.size());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_TRUE(made == file.readAll());
    }
}

} // namespace
