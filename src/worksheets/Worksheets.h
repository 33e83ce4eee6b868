#pragma once

#include "worksheets/SheetKind.h"
#include "worksheets/WordListParser.h"
#include "worksheets/WorksheetModel.h"

#include <QString>
#include <QStringView>

#include <span>

// The worksheets as the window's export commands and lumo-worksheet ask for them: the two models with their
// command-line names and kinds, the one rule for an entry text that is not exported, and the choice of the
// worksheet operation for a model.

class TExport_Word;

// An input model and the kinds of worksheet it has, numbered from 0 to highestKind (SheetKind.h).
struct WorksheetModel
{
    TExportType type;
    const char16_t* name; // on the command line
    int highestKind;
};

// Both models, in the order of TExportType: "words" (kinds 0 to 4) and "polyphonic" (kinds 0 and 1).
std::span<const WorksheetModel> WorksheetModels();
// The model with this command-line name, or nullptr.
const WorksheetModel* FindWorksheetModel(QStringView name);
// Whether the model has a worksheet of this number.
bool IsWorksheetKind(const WorksheetModel& model, int kind);
// Whether the kind is one of the writing-grid sheets (看拼音写词语, 生字描红), which take a GridStyle.
bool IsGridSheet(TExportType model, int kind);

// What the model's worksheets make of an entry text, counted by the parser without building its list.
WordListParser::Count CountWorksheetWords(QStringView entryText, TExportType model);
// An entry text that holds no word for the model (empty, or blanks, separators and line breaks alone) is refused.
bool NothingToExport(QStringView entryText, TExportType model);
// The warning shown for a refused entry text.
QString NothingToExportText();

// Writes one worksheet with the operation of the exporter's model: ExportCiYu for the word model, ExportDuoYinZ
// for the polyphonic one. The kind goes to the operation as it is, unchecked, just as an export command hands
// on the Tag of its action.
void RunWorksheet(TExport_Word& exporter, int kind);
