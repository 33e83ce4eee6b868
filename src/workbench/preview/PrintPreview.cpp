#include "workbench/preview/PrintPreview.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "document/pages/PageLayout.h"
#include "document/pages/PdfWriter.h"
#include "workbench/preview/GridStyleBar.h"
#include "workbench/preview/HandOutBar.h"
#include "workbench/ribbon/GlyphIcon.h"
#include "workbench/ribbon/RibbonGroup.h"
#include "worksheets/SheetRequest.h"
#include "worksheets/WorksheetOutput.h"
#include "worksheets/Worksheets.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString PdfFilter = QStringLiteral("PDF 文件|*.pdf");
const QString PdfSuffix = QStringLiteral(".pdf");
const QString ReplaceText = QStringLiteral("文件“%1”已经存在。\n要用这张练习卷替换它吗？");
const QString NoPrinterText =
    QStringLiteral("这台电脑上没有可用的打印机，无法打印。\n要把这张练习卷保存为 PDF 文件吗？");
} // namespace

PrintPreviewDialog::PrintPreviewDialog(PrintPreviewSource source, TExportType model, QWidget* parent)
    : QDialog(parent), m_source(std::move(source)), m_model(model), m_printer(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("dlgPrintPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

    m_sheets = new QComboBox(this);
    m_sheets->setObjectName(QStringLiteral("cbxSheet"));
    bool gridSheets = false;
    for (const SheetKindInfo& sheet : SheetKinds()) {
        if (sheet.model != model)
            continue;
        m_sheets->addItem(SheetTitle(sheet.kind), sheet.number);
        gridSheets = gridSheets || IsGridSheet(sheet.kind);
    }

    auto* printButton = new QPushButton(QStringLiteral("打印…"), this);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    auto* pdfButton = new QPushButton(QStringLiteral("保存为 PDF…"), this);
    pdfButton->setObjectName(QStringLiteral("btnSavePdf"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("练习卷："), this));
    bar->addWidget(m_sheets);
    m_gridStyle = new GridStyleBar(m_source.gridStyle, this);
    m_gridStyle->setVisible(gridSheets);
    bar->addWidget(m_gridStyle);
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_handOut = new HandOutBar(m_source.entryTitle, this);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("pvwSheet"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_handOut);
    layout->addWidget(m_preview, 1);
    resize(720, 900);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::paint);
    connect(m_sheets, &QComboBox::currentIndexChanged, this,
            [this](int index) { RunGuarded([this, index] { showKind(m_sheets->itemData(index).toInt()); }); });
    connect(m_gridStyle, &GridStyleBar::styleChanged, this, [this](const GridStyle& style) {
        RunGuarded([this, style] {
            if (m_source.gridStyleChosen)
                m_source.gridStyleChosen(style);
            showKind(kind());
        });
    });
    connect(m_handOut, &HandOutBar::changed, this, [this] { RunGuarded([this] { showKind(kind()); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { print(); }); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { savePdf(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // A dialog makes its first push button the default one, which Return presses: Return in the sheet choice or
    // the order number must not print or write anything.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    showKind(0);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::kind() const
{
    return m_sheets->currentData().toInt();
}

void PrintPreviewDialog::setKind(int kind)
{
    m_sheets->setCurrentIndex(m_sheets->findData(kind));
}

int PrintPreviewDialog::pageCount() const
{
    return m_layout ? static_cast<int>(m_layout->pages().size()) : 0;
}

void PrintPreviewDialog::showKind(int kind)
{
    // The pages come from the same request as the .docx, the sheet kept in memory instead of written.
    const std::optional<SheetKind> sheetKind = FindSheetKind(m_model, kind);
    if (!sheetKind)
        return;
    m_handOut->setAnswersAvailable(HasAnswerSheet(*sheetKind));
    m_gridStyle->setEnabled(IsGridSheet(*sheetKind));
    SheetRequest request;
    request.entryText = m_source.entryText;
    request.kind = *sheetKind;
    request.corrections = &m_source.corrections;
    request.gridStyle = m_gridStyle->style();
    request.handOut = m_handOut->options();
    request.format = DocumentFormat::InMemory;
    auto sheet = std::make_unique<Sheet>(makeSheet(request));
    m_layout = std::make_unique<PageLayout>(sheet->document());
    m_sheet = std::move(sheet);
    m_preview->updatePreview();
}

void PrintPreviewDialog::paint(QPrinter* printer)
{
    if (!m_layout)
        return;
    QPainter painter(printer);
    PagePainter pages(*m_layout);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        pages.paint(painter, i);
    }
}

void PrintPreviewDialog::print()
{
    // Qt's print dialog without a printer offers only a file it names itself, and writes it unasked.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        if (QuestionBox(NoPrinterText))
            savePdf();
        return;
    }
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted)
        paint(m_printer.get());
}

void PrintPreviewDialog::savePdf()
{
    if (!m_sheet)
        return;
    const QString title = m_sheets->currentText();
    // Made when missing, as an export makes it; where it cannot be, the dialog starts in the nearest one above.
    const QString folder = WorksheetOutput::folderFor(m_source.documentsFolder);
    QDir().mkpath(folder);
    const QString path =
        UserDialogs().saveFileName(QStringLiteral("pdf"), PdfFilter,
                                   WorksheetOutput::freePath(folder, title, QDateTime::currentDateTime(), PdfSuffix));
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    if ((chosen.exists() || chosen.isSymLink()) && !QuestionBox(ReplaceText.arg(QDir::toNativeSeparators(path))))
        return;
    WorksheetOutput::writeTo(path, m_sheet->fileBytes(DocumentFormat::Pdf));
    if (m_source.pdfSaved)
        m_source.pdfSaved(path);
}

QToolButton* AddPrintPreviewButton(RibbonGroup* group, QWidget* window, TExportType model,
                                   std::function<PrintPreviewSource()> source)
{
    auto* action = new QAction(QStringLiteral("打印预览"), window);
    action->setObjectName(model == etCiYu ? QStringLiteral("actCiYu_PrintPreview")
                                          : QStringLiteral("actDuoYinZ_PrintPreview"));
    action->setIcon(GlyphIcon(QStringLiteral("印"), QColor(0x2b, 0x57, 0x9a)));
    action->setIconText(QStringLiteral("打印\n预览"));
    QObject::connect(action, &QAction::triggered, window, [window, model, source = std::move(source)] {
        RunGuarded([&] {
            PrintPreviewSource made = source();
            if (NothingToExport(made.entryText, model)) {
                WarningBox(NothingToExportText());
                return;
            }
            PrintPreviewDialog dialog(std::move(made), model, window);
            dialog.exec();
        });
    });
    return group->addLargeButton(model == etCiYu ? QStringLiteral("btnPrintPreview_CiYu")
                                                 : QStringLiteral("btnPrintPreview_DuoYinZ"),
                                 action, 68);
}
