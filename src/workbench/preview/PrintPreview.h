#pragma once

#include "pinyin/PinyinCorrections.h"
#include "worksheets/GridStyle.h"
#include "worksheets/WorksheetModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class GridStyleBar;
class HandOutBar;
class PageLayout;
class QComboBox;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QToolButton;
class RibbonGroup;
class Sheet;

// What a preview is made from: the entry text, the teacher's remembered readings (as the window's export
// reads them), the folder a PDF is proposed in and the title of the saved entry the text came from (empty when
// none), which a sheet can show as its subtitle.
struct PrintPreviewSource
{
    PrintPreviewSource(QString text, PinyinCorrections readings = {}, QString folder = {}, QString title = {})
        : entryText(std::move(text)), corrections(std::move(readings)), documentsFolder(std::move(folder)),
          entryTitle(std::move(title))
    {
    }

    QString entryText;
    PinyinCorrections corrections;
    QString documentsFolder;
    QString entryTitle;
    // The writing grids' style the preview starts with, and who is told of each one chosen.
    GridStyle gridStyle;
    std::function<void(const GridStyle&)> gridStyleChosen;
    // Who is told where a PDF was saved.
    std::function<void(const QString&)> pdfSaved;
};

// The print preview of one mode's worksheets: the pages Lumo draws itself (PageLayout) of the sheet chosen in
// the dialog, printed on a printer or saved as a PDF, with no office suite involved.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // Throws ExportError when the entry text cannot make the first sheet (see makeSheet).
    PrintPreviewDialog(PrintPreviewSource source, TExportType model, QWidget* parent = nullptr);
    ~PrintPreviewDialog() override;

    // The sheet shown: its kind number as the export commands count it.
    int kind() const;
    void setKind(int kind);
    int pageCount() const;
    // The pages shown; null before the first sheet.
    const PageLayout* pageLayout() const { return m_layout.get(); }

    QComboBox* sheetBox() const { return m_sheets; }
    // Box size and pinyin band, offered while a writing-grid sheet is shown.
    GridStyleBar* gridStyleBar() const { return m_gridStyle; }
    // The choices that make the sheet ready to hand out.
    HandOutBar* handOutBar() const { return m_handOut; }
    QPrintPreviewWidget* preview() const { return m_preview; }

    // Asks for a file name through the dialog seam, proposing a new name in the documents folder as the .docx
    // files get, and writes the shown sheet there as a PDF; a file chosen that exists is replaced only when the
    // teacher says so.
    void savePdf();
    // The system's print dialog, then the pages to the printer chosen. Without any printer it says so and
    // offers to save the sheet as a PDF instead.
    void print();

private:
    void showKind(int kind);
    void paint(QPrinter* printer);

    const PrintPreviewSource m_source;
    const TExportType m_model;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<Sheet> m_sheet;
    std::unique_ptr<PageLayout> m_layout;
    QComboBox* m_sheets = nullptr;
    GridStyleBar* m_gridStyle = nullptr;
    HandOutBar* m_handOut = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
};

// The "打印预览" button of an output group: opens the preview of the model's worksheets made from what
// `source` gives at the time, or says that there is nothing to print.
QToolButton* AddPrintPreviewButton(RibbonGroup* group, QWidget* window, TExportType model,
                                   std::function<PrintPreviewSource()> source);
