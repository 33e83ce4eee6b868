#include "base/uIniOptions.h"

#include "base/IniFile.h"

namespace {

const QString SectionSystem = QStringLiteral("System");
const QString SectionConst = QStringLiteral("Const");

const QString KeySkin = QStringLiteral("Skin");
const QString KeyApplicationName = QStringLiteral("ApplicationName");
const QString KeySelJieGous = QStringLiteral("selJieGous");
const QString KeyNianJi = QStringLiteral("NianJi");
const QString KeyXueQi = QStringLiteral("XueQi");
const QString KeyLastMuLuID = QStringLiteral("lastMuLuID");
const QString KeyDocumentsFolder = QStringLiteral("DocumentsFolder");
const QString KeyBackupFolder = QStringLiteral("BackupFolder");
const QString KeyGridBoxSize = QStringLiteral("GridBoxSize");
const QString KeyGridPinyinBand = QStringLiteral("GridPinyinBand");
const QString KeyGridGuides = QStringLiteral("GridGuides");
const QString KeyGridTracingCopies = QStringLiteral("GridTracingCopies");

// U+FF0D FULLWIDTH HYPHEN-MINUS between the words, not "-".
const QString DefaultApplicationName = QStringLiteral("Pavex\uFF0DLumotek");
const QString DefaultEntryID = QStringLiteral("20130208142522573E1069699E25A4");
constexpr qint32 DefaultNianJi = 2;
const QString DefaultXueQi = QStringLiteral("上");

// A key of something a teacher may never use is written once it has a value or is in the file already.
void writeOnceUsed(IniFile* ini, const QString& key, const QString& value)
{
    if (!value.isEmpty() || ini->hasKey(SectionSystem, key))
        ini->writeString(SectionSystem, key, value);
}

} // namespace

void TIniOptions::LoadSettings(IniFile* ini)
{
    if (!ini)
        return;
    FSystemSkin = ini->readString(SectionSystem, KeySkin, DefaultSkin());
    FSystemApplicationName = ini->readString(SectionSystem, KeyApplicationName, DefaultApplicationName);
    FSystemselJieGous = ini->readString(SectionSystem, KeySelJieGous, DefaultEntryID);
    FConstNianJi = ini->readInteger(SectionConst, KeyNianJi, DefaultNianJi);
    FConstXueQi = ini->readString(SectionConst, KeyXueQi, DefaultXueQi);
    FConstlastMuLuID = ini->readString(SectionConst, KeyLastMuLuID, DefaultEntryID);
    FSystemDocumentsFolder = ini->readString(SectionSystem, KeyDocumentsFolder, QString()).trimmed();
    FSystemBackupFolder = ini->readString(SectionSystem, KeyBackupFolder, QString()).trimmed();
    FSystemGridBoxSize = ini->readString(SectionSystem, KeyGridBoxSize, QString()).trimmed();
    FSystemGridPinyinBand = ini->readString(SectionSystem, KeyGridPinyinBand, QString()).trimmed();
    FSystemGridGuides = ini->readString(SectionSystem, KeyGridGuides, QString()).trimmed();
    FSystemGridTracingCopies = ini->readString(SectionSystem, KeyGridTracingCopies, QString()).trimmed();
}

void TIniOptions::SaveSettings(IniFile* ini)
{
    if (!ini)
        return;
    ini->writeString(SectionSystem, KeySkin, FSystemSkin);
    ini->writeString(SectionSystem, KeyApplicationName, FSystemApplicationName);
    ini->writeString(SectionSystem, KeySelJieGous, FSystemselJieGous);
    ini->writeInteger(SectionConst, KeyNianJi, FConstNianJi);
    ini->writeString(SectionConst, KeyXueQi, FConstXueQi);
    ini->writeString(SectionConst, KeyLastMuLuID, FConstlastMuLuID);
    writeOnceUsed(ini, KeyDocumentsFolder, FSystemDocumentsFolder);
    writeOnceUsed(ini, KeyBackupFolder, FSystemBackupFolder);
    writeOnceUsed(ini, KeyGridBoxSize, FSystemGridBoxSize);
    writeOnceUsed(ini, KeyGridPinyinBand, FSystemGridPinyinBand);
    writeOnceUsed(ini, KeyGridGuides, FSystemGridGuides);
    writeOnceUsed(ini, KeyGridTracingCopies, FSystemGridTracingCopies);
}

void TIniOptions::LoadFromFile(const QString& FileName)
{
    IniFile ini(FileName);
    LoadSettings(&ini);
}

void TIniOptions::SaveToFile(const QString& FileName)
{
    // One parse, the edits in memory, one write: the file is replaced whole or not at all.
    IniFile ini(FileName);
    SaveSettings(&ini);
    ini.updateFile();
}

const QString& TIniOptions::DefaultSkin()
{
    static const QString name = QStringLiteral("Office2010Silver.skinres");
    return name;
}
