#pragma once

#include <QString>

class IniFile;

// The program's settings, kept in memory for the whole run and stored in "Lumo_Config.ini".
// The skin, the window caption and the documents folder are used; the other keys are carried so that they
// survive a run.
class TIniOptions
{
public:
    TIniOptions() = default;

    // The theme file that a first start uses.
    static const QString& DefaultSkin();

    // Read the keys from ini, each falling back to its default; nothing happens for a null ini.
    void LoadSettings(IniFile* ini);
    // Write the keys to ini (in memory until ini->updateFile()); nothing happens for a null ini.
    // Stops at, and rethrows, the first key that cannot be written. The documents and backup folders are written
    // only when set or already in the file, so that a file of a teacher who never used them stays as it was.
    void SaveSettings(IniFile* ini);

    void LoadFromFile(const QString& FileName);
    // Throws IniFile::Error when the file cannot be written; the file on disk is then unchanged.
    void SaveToFile(const QString& FileName);

    const QString& SystemSkin() const { return FSystemSkin; }
    void setSystemSkin(const QString& value) { FSystemSkin = value; }
    const QString& SystemApplicationName() const { return FSystemApplicationName; }
    void setSystemApplicationName(const QString& value) { FSystemApplicationName = value; }
    const QString& SystemselJieGous() const { return FSystemselJieGous; }
    void setSystemselJieGous(const QString& value) { FSystemselJieGous = value; }
    qint32 ConstNianJi() const { return FConstNianJi; }
    void setConstNianJi(qint32 value) { FConstNianJi = value; }
    const QString& ConstXueQi() const { return FConstXueQi; }
    void setConstXueQi(const QString& value) { FConstXueQi = value; }
    const QString& ConstlastMuLuID() const { return FConstlastMuLuID; }
    void setConstlastMuLuID(const QString& value) { FConstlastMuLuID = value; }
    // Where worksheets are saved; empty means the default folder.
    const QString& SystemDocumentsFolder() const { return FSystemDocumentsFolder; }
    void setSystemDocumentsFolder(const QString& value) { FSystemDocumentsFolder = value; }
    // The folder of the last backup, where the restore dialog starts; empty until the first backup.
    const QString& SystemBackupFolder() const { return FSystemBackupFolder; }
    void setSystemBackupFolder(const QString& value) { FSystemBackupFolder = value; }
    // The writing grids' box size ("12", "15", "18") and pinyin band ("plain", "lines") as last chosen in the
    // print preview, kept as the text in the file: the exporter reads them, taking its default for any other
    // text. Empty until chosen; written only once chosen or already in the file.
    const QString& SystemGridBoxSize() const { return FSystemGridBoxSize; }
    void setSystemGridBoxSize(const QString& value) { FSystemGridBoxSize = value; }
    const QString& SystemGridPinyinBand() const { return FSystemGridPinyinBand; }
    void setSystemGridPinyinBand(const QString& value) { FSystemGridPinyinBand = value; }
    const QString& SystemGridGuides() const { return FSystemGridGuides; }
    void setSystemGridGuides(const QString& value) { FSystemGridGuides = value; }
    // 生字描红's grey copies ("1" to "6"), kept like the box size.
    const QString& SystemGridTracingCopies() const { return FSystemGridTracingCopies; }
    void setSystemGridTracingCopies(const QString& value) { FSystemGridTracingCopies = value; }

private:
    QString FSystemSkin;
    QString FSystemApplicationName;
    QString FSystemselJieGous;
    qint32 FConstNianJi = 0;
    QString FConstXueQi;
    QString FConstlastMuLuID;
    QString FSystemDocumentsFolder;
    QString FSystemBackupFolder;
    QString FSystemGridBoxSize;
    QString FSystemGridPinyinBand;
    QString FSystemGridGuides;
    QString FSystemGridTracingCopies;
};
