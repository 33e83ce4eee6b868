#include "MainWindowFixture.h"
#include "SheetInputs.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedDialogs.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "workbench/entry/EntryText.h"
#include "workbench/preview/GridStyleBar.h"
#include "workbench/preview/PrintPreview.h"
#include "worksheets/Worksheets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The writing grids' box size and pinyin band: chosen in the print preview, remembered by the window for the
// next preview and for the ribbon's grid buttons.
namespace {
void choose(QComboBox* box, const QVariant& value)
{
    ASSERT_GE(box->findData(value), 0);
    box->setCurrentIndex(box->findData(value));
}
} // namespace

TEST(GridStylePreviewTest, ChoosingASizeOrBandRedrawsTheGridSheetAtOnce)
{
    std::vector<GridStyle> told;
    PrintPreviewSource source(SheetInputs::twoCharacterWords(81));
    source.gridStyleChosen = [&told](const GridStyle& style) { told.push_back(style); };
    PrintPreviewDialog dialog(std::move(source), etCiYu);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    GridStyleBar* bar = dialog.gridStyleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->style(), GridStyle{});

    // The table sheets have no boxes: the choice is there but cannot be used.
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        dialog.setKind(kind);
        EXPECT_EQ(bar->isEnabled(), IsGridSheet(etCiYu, kind));
    }

    // 81 words of two characters: six to a line of 12 mm boxes (14 lines), four of 18 mm (21 lines, 8 + 9 + 4); the
    // four-line band is taller (7 + 8 + 6).
    dialog.setKind(3);
    choose(bar->boxChoice(), 12);
    const int small = dialog.preview()->pageCount();
    choose(bar->boxChoice(), 18);
    const int large = dialog.preview()->pageCount();
    EXPECT_EQ(small, 2);
    EXPECT_EQ(large, 3);
    EXPECT_EQ(dialog.pageCount(), large);
    choose(bar->bandChoice(), static_cast<int>(PinyinBand::FourLines));
    EXPECT_EQ(dialog.preview()->pageCount(), 3);
    // 米字格 beside the box size: the same pages, the diagonals in every box.
    choose(bar->guideChoice(), static_cast<int>(BoxGuides::Mi));
    EXPECT_EQ(dialog.preview()->pageCount(), 3);
    EXPECT_EQ(bar->guideChoice()->currentText(), u"米字格"_s);
    // The copies of 生字描红 beside the box size: the default three, here six.
    EXPECT_EQ(bar->copiesChoice()->currentData().toInt(), 3);
    choose(bar->copiesChoice(), 6);
    EXPECT_EQ(dialog.preview()->pageCount(), 3);
    EXPECT_EQ(told, (std::vector<GridStyle>{{12, PinyinBand::Plain},
                                            {18, PinyinBand::Plain},
                                            {18, PinyinBand::FourLines},
                                            {18, PinyinBand::FourLines, BoxGuides::Mi},
                                            {18, PinyinBand::FourLines, BoxGuides::Mi, 6}}));

    // A sheet chosen afterwards is drawn in the style chosen: 生字描红 of four characters at 18 mm is one page
    // whose pinyin stands on four lines.
    dialog.setKind(4);
    EXPECT_EQ(dialog.preview()->pageCount(), 1);

    PrintPreviewDialog polyphonic({u"计划,划船\r\n长大,长短,成长"_s}, etDuoYinZ);
    EXPECT_TRUE(polyphonic.gridStyleBar()->isHidden()) << "the polyphonic sheets have no boxes";
}

TEST_F(MainWindowTest, AStyleChosenInThePreviewIsTheNextPreviewsAndIsToldForTheSettings)
{
    ScriptedDialogs dialogs;
    std::vector<GridStyle> kept;
    QObject::connect(m_window.get(), &TfrmLumo_Main::gridStyleChanged,
                     [&kept](const GridStyle& style) { kept.push_back(style); });
    m_window->setGridStyle({12, PinyinBand::Plain});
    box()->setPlainText(u"春天,花朵"_s);
    GridStyle shown;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        shown = preview->gridStyleBar()->style();
        preview->setKind(3);
        choose(preview->gridStyleBar()->bandChoice(), static_cast<int>(PinyinBand::FourLines));
        preview->accept();
    });
    child<QToolButton>("btnPrintPreview_CiYu")->click();
    EXPECT_EQ(shown, (GridStyle{12, PinyinBand::Plain}));
    const GridStyle chosen{12, PinyinBand::FourLines};
    EXPECT_EQ(m_window->gridStyle(), chosen);
    EXPECT_EQ(kept, std::vector<GridStyle>{chosen});

    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget())) {
            shown = preview->gridStyleBar()->style();
            preview->accept();
        }
    });
    child<QToolButton>("btnPrintPreview_CiYu")->click();
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(kept.size(), 1u) << "nothing new chosen, nothing to keep";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, GridButtonsWriteTheirSheetsInTheRememberedStyle)
{
    ScriptedDialogs dialogs;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedEnvironment environment;
    environment.set("HOME", QFile::encodeName(temp.path())).set("LUMO_NO_OPEN", "1");
    const QString folder = temp.filePath(u"练习卷"_s);
    m_window->setDocumentsFolder(folder);
    m_window->setGridStyle({18, PinyinBand::FourLines, BoxGuides::Tian, 5});
    EntryText::toBox(box(), u"长大,春天"_s);

    const struct
    {
        const char* button;
        const char* title;
    } cases[] = {{"btnTianZiGe_CiYu", "看拼音写词语"}, {"btnMiaoHong_CiYu", "生字描红"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QStringList before = QDir(folder).entryList({u"*.docx"_s}, QDir::Files);
        child<QToolButton>(c.button)->click();
        QStringList added;
        for (const QString& name : QDir(folder).entryList({u"*.docx"_s}, QDir::Files))
            if (!before.contains(name))
                added << name;
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].startsWith(QString::fromUtf8(c.title))) << added[0].toStdString();
        const QString path = QDir(folder).filePath(added[0]);
        const QMap<QString, QByteArray> entries = DocxReader::entries(path);
        EXPECT_TRUE(DocxRules::checkAll(entries).isEmpty());
        const DocxBody body = DocxReader::body(entries.value(u"word/document.xml"_s));
        EXPECT_EQ(body.paragraphs().front().text, QString::fromUtf8(c.title));
        const std::vector<DocxTable> tables = body.tables();
        ASSERT_FALSE(tables.empty());
        // The two box rows are the last: 生字描红 has its stroke order above the band.
        const size_t rows = tables[0].rows.size();
        ASSERT_GE(rows, 3u);
        EXPECT_EQ(tables[0].rows[rows - 2].height + tables[0].rows[rows - 1].height, 1020) << "18 mm boxes";
        EXPECT_TRUE(entries.value(u"word/document.xml"_s).contains("w:lineRule=\"exact\"")) << "four lines";
        if (QByteArray(c.title) == "生字描红") {
            // Five grey copies of each character, drawn from its strokes.
            for (const DocxTable& table : tables) {
                int copies = 0;
                for (const DocxCell& cell : table.rows[rows - 2].cells) {
                    for (const DocxParagraph& paragraph : cell.paragraphs) {
                        for (const DocxDrawing& d : paragraph.drawings)
                            copies += d.fill == u"B0B0B0"_s;
                    }
                }
                EXPECT_EQ(copies, 5);
            }
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}
