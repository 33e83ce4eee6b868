#include "worksheets/Worksheets.h"

#include "worksheets/uCLS_Export.h"

namespace {
constexpr WorksheetModel kModels[] = {
    {etCiYu, u"words", HighestSheetNumber(etCiYu)},
    {etDuoYinZ, u"polyphonic", HighestSheetNumber(etDuoYinZ)},
};
static_assert(kModels[etCiYu].type == etCiYu && kModels[etDuoYinZ].type == etDuoYinZ);
} // namespace

std::span<const WorksheetModel> WorksheetModels()
{
    return kModels;
}

const WorksheetModel* FindWorksheetModel(QStringView name)
{
    for (const WorksheetModel& model : kModels) {
        if (name == QStringView(model.name))
            return &model;
    }
    return nullptr;
}

bool IsWorksheetKind(const WorksheetModel& model, int kind)
{
    return FindSheetKind(model.type, kind).has_value();
}

bool IsGridSheet(TExportType model, int kind)
{
    const std::optional<SheetKind> sheet = FindSheetKind(model, kind);
    return sheet && IsGridSheet(*sheet);
}

WordListParser::Count CountWorksheetWords(QStringView entryText, TExportType model)
{
    return model == etDuoYinZ ? WordListParser::countDuoYinZ(entryText) : WordListParser::countCiYu(entryText);
}

bool NothingToExport(QStringView entryText, TExportType model)
{
    return CountWorksheetWords(entryText, model).holdsNoWord();
}

QString NothingToExportText()
{
    return QStringLiteral("没有要输出的内容！");
}

void RunWorksheet(TExport_Word& exporter, int kind)
{
    if (exporter.MyExportType() == etDuoYinZ)
        exporter.ExportDuoYinZ(kind);
    else
        exporter.ExportCiYu(kind);
}
