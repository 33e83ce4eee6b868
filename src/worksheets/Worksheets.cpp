#include "worksheets/Worksheets.h"

namespace {
constexpr WorksheetModel kModels[] = {
    {etCiYu, u"words", 4},
    {etDuoYinZ, u"polyphonic", 1},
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
    return kind >= 0 && kind <= model.highestKind;
}

bool IsGridSheet(TExportType model, int kind)
{
    return model == etCiYu && (kind == 3 || kind == 4);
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
