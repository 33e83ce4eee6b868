#include "worksheets/SheetRequest.h"

#include "pinyin/PinyinCorrections.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

Sheet::Sheet(std::unique_ptr<TExport_Word> exporter) : m_exporter(std::move(exporter)) {}
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;
Sheet::~Sheet() = default;

const WordDocument& Sheet::document() const
{
    return m_exporter->document();
}

QString Sheet::path() const
{
    return m_exporter->documentPath();
}

QByteArray Sheet::fileBytes(DocumentFormat format) const
{
    return m_exporter->fileBytes(format);
}

Sheet makeSheet(const SheetRequest& request)
{
    const SheetKindInfo& sheet = SheetInfo(request.kind);
    const PinyinCorrections none;
    // The exporter reads the pinyin only in its one worksheet operation, below; the finished Sheet no more.
    CorrectedPinyinSource pinyin(defaultPinyinSource(), request.corrections ? *request.corrections : none);
    auto exporter = std::make_unique<TExport_Word>(request.entryText, sheet.model, &pinyin, request.outputPath);
    exporter->setDocumentsFolder(request.documentsFolder);
    exporter->setDocumentFormat(request.format);
    exporter->setGridStyle(request.gridStyle);
    exporter->setHandOut(request.handOut);
    RunWorksheet(*exporter, sheet.number);
    return Sheet(std::move(exporter));
}
