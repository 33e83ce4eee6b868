#pragma once

#include "worksheets/uCLS_Export.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class BackstageView;
struct PrintPreviewSource;
class DocumentOpener;
class EntryDraft;
class EntryGridView;
class PageBrowser;
class PinyinCorrections;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class RibbonBar;
class RibbonGroup;
class TdmMain;
class EntryStore;
class TypingAidBar;

// The program's working window. The active ribbon tab is the mode: 词语 (0), 多音字 (1) and the
// companion pages (2). In the first two the entry box stands beside the list of the entries saved
// in that mode. Every command runs guarded: a failure is shown and the window keeps working.
class TfrmLumo_Main : public QMainWindow
{
    Q_OBJECT
public:
    // The window works on the entries of `dataModule`, which outlives it.
    TfrmLumo_Main(TdmMain& dataModule, const QString& applicationName, QWidget* parent = nullptr);
    ~TfrmLumo_Main() override;

    // Loads the list for the current mode: every entry, latest date first, the mode's rows shown.
    void GetData();
    // The content of the entry in the list's current row, read from the database each time.
    QString GetNeiRong();

    // The fixed texts of the backup and restore dialogs.
    static const QString BackupSuffix;
    static const QString BackupFilter;

    // The index of the active ribbon tab.
    int modeIndex() const;
    // The entry box's text, lines joined by CR LF.
    QString entryText() const;
    // The teacher's remembered readings, as every sheet of this window reads them.
    PinyinCorrections rememberedReadings() const;

    // Runs one export: the entry text, the model and the kind (the action's Tag), and gives the path of
    // the saved document. The default creates the exporter for this one command, writing into the
    // documents folder; tests may put their own in its place.
    using ExportRunner = std::function<QString(const QString& entryText, TExportType model, int kind)>;
    static QString RunExporter(const QString& entryText, TExportType model, int kind,
                               const QString& documentsFolder = QString(),
                               const PinyinCorrections* corrections = nullptr, const GridStyle& gridStyle = {});
    void setExportRunner(ExportRunner runner);

    // The teacher's documents folder as kept in the settings: empty means the default one.
    QString documentsFolder() const { return m_documentsFolder; }
    void setDocumentsFolder(const QString& folder);
    // The folder of the last backup, where the restore dialog starts; empty: none yet.
    QString backupFolder() const { return m_backupFolder; }
    void setBackupFolder(const QString& folder) { m_backupFolder = folder; }
    // The writing grids' box size and pinyin band as last chosen in the print preview, for every grid sheet.
    GridStyle gridStyle() const { return m_gridStyle; }
    void setGridStyle(const GridStyle& style) { m_gridStyle = style; }

signals:
    // The teacher chose another documents folder, for the settings to keep.
    void documentsFolderChanged(const QString& folder);
    // A backup went into another folder, for the settings to keep.
    void backupFolderChanged(const QString& folder);
    // Another box size or pinyin band was chosen in the print preview, for the settings to keep.
    void gridStyleChanged(const GridStyle& style);

public slots:
    void rbnMainTabChanged();
    void actClearDataExecute(QObject* sender);
    void actSaveDataExecute(QObject* sender);
    // Button 0 opens the row's entry into the entry box, button 1 appends it.
    void grdColOpenPropertiesButtonClick(QObject* sender, int buttonIndex);
    // Button 0 deletes the row's entry after asking, button 1 edits it.
    void grdColDelPropertiesButtonClick(QObject* sender, int buttonIndex);
    // Fills the preview before it drops down; false when reading failed (nothing drops down).
    bool grdColNeiRongPreviewPropertiesPopup(QObject* sender);
    void actCiYu_Export_Juan_HanZiExecute(QObject* sender);
    void actDuoYinZ_Export_JuanExecute(QObject* sender);
    // Opens the pinyin review of the entry text for the current mode.
    void actReviewPinyinExecute();
    // Backup, restore and compaction.
    void btnBackupClick();
    void btnRestoreClick();
    void btn8Click();
    // The six companion-page buttons: the sender's Tag picks the page of CompanionLinks.
    void btnIntroduction_QuilmetClick(QObject* sender);
    // Lets the teacher choose the folder worksheets are saved in (uLumo_Main_Documents.cpp).
    void btnDocumentsFolderClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PrintPreviewSource printPreviewSource();
    void FormCreate(const QString& applicationName);
    void FormShow();
    void FormDestroy();
    // Puts the two browsers in their places and sends them to their first pages.
    void LoadPages();

    void buildRibbon();
    void buildPages();
    QAction* makeAction(const QString& name, const QString& caption, int tag, const QString& glyph, const QColor& tile);
    void showBackstage(bool show);
    EntryStore& entries() const;
    void makeRowCurrent(int row);
    void dropDownPreview(int row);
    void runExport(QObject* sender, TExportType model);
    // After an export: says in the status bar where the document is, and hands it to the desktop.
    void documentSaved(const QString& path);
    // Says in the status bar where a document or PDF was saved, with a link to its folder.
    void showSaved(const QString& path);
    void openerFailed(const QString& path);
    void showDocumentsFolder(const QString& text, const QString& folder);

    // The ribbon, its tabs, groups and actions.
    RibbonBar* rbnMain = nullptr;
    QWidget* rbnTabCiYu = nullptr;
    QWidget* rbnTabDuoYinZ = nullptr;
    QWidget* rbnTabZiLiao_Quilmet = nullptr;
    RibbonGroup* barExport_CiYu = nullptr;
    RibbonGroup* barData_Operate_CiYu = nullptr;
    RibbonGroup* barExport_DuoYinZ = nullptr;
    RibbonGroup* barDataOperate_DuoYinZ = nullptr;
    RibbonGroup* barHome = nullptr;
    QAction* actCiYu_Export_Juan_HanZi = nullptr;
    QAction* actCiYu_Export_Juan_PinYin = nullptr;
    QAction* actCiYu_Export_ZiLiao = nullptr;
    QAction* actCiYu_Export_TianZiGe = nullptr;
    QAction* actCiYu_Export_MiaoHong = nullptr;
    QAction* actDuoYinZ_Export_Juan = nullptr;
    QAction* actDuoYinZ_Export_ZiLiao = nullptr;
    QAction* actClearData = nullptr;
    QAction* actSaveData = nullptr;
    QAction* actReviewPinyin = nullptr;
    QToolButton* btn8 = nullptr;
    BackstageView* bgViewMain = nullptr;

    // The body: the page control and its sheets.
    QStackedWidget* m_body = nullptr;
    QStackedWidget* pcMain = nullptr;
    QWidget* tsLuRu = nullptr;
    QWidget* tsQuilmet = nullptr;
    QWidget* tsInvisible = nullptr;
    QWidget* wbQuilmetHost = nullptr;
    // The browsers of the companion pages and of the help tab (uLumo_Main_Pages.cpp).
    QPointer<PageBrowser> wbQuilmet;
    QPointer<PageBrowser> wbHelp;
    QSplitter* split1 = nullptr;
    QGroupBox* grpMain = nullptr;
    QPlainTextEdit* mmoMain = nullptr;
    // Under the entry box: the row count and the typing slips; and the box's text kept as a draft.
    TypingAidBar* m_typingAid = nullptr;
    EntryDraft* m_draft = nullptr;
    EntryGridView* grdLumo = nullptr;
    QFrame* m_popup = nullptr;
    QPlainTextEdit* mmoPopup = nullptr;
    QStatusBar* rbnStatusMain = nullptr;
    QLabel* lblDocumentSaved = nullptr;
    DocumentOpener* m_opener = nullptr;
    QString m_documentsFolder;
    QString m_backupFolder;
    GridStyle m_gridStyle;
    // The title of the saved entry the entry box's text came from (opened or just saved); empty when none.
    QString m_entryTitle;

    TdmMain& m_dm;
    ExportRunner m_exportRunner;
};
