/*
 * Keeps the documents-folder setting and reports saved worksheets in the status bar. A chosen
 * folder goes through WorksheetOutput, is stored as the setting and shown as the backstage
 * button's tooltip. After an export, documentSaved puts the path and a folder link in the status
 * line, then hands the file to the opener. When the opener fails, openerFailed offers the
 * containing folder, or shows an error if the path was already a folder.
 */
#include "workbench/uLumo_Main.h"

#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "workbench/ribbon/BackstageView.h"
#include "worksheets/DocumentOpener.h"
#include "worksheets/WorksheetOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

// Where the worksheets are saved, and what the teacher learns about it: the folder setting, the status bar line
// after each export, and an opener that could not show the document.

namespace {
const QString SavedText = QStringLiteral("已保存到 %1");
const QString FolderText = QStringLiteral("练习卷将保存到 %1");
const QString OpenFolderLink = QStringLiteral("打开文件夹");
const QString ChooseFolderCaption = QStringLiteral("选择保存练习卷的文件夹");
const QString OpenerFailedText =
    QStringLiteral("练习卷已保存为“%1”，但无法用默认程序打开它。\n要打开它所在的文件夹吗?");
const QString FolderOpenFailedText = QStringLiteral("无法打开文件夹“%1”，请在文件管理器中打开它。");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

void TfrmLumo_Main::setDocumentsFolder(const QString& folder)
{
    // The tooltip shows the folder that folderFor resolves from the setting, not the raw setting
    // itself.
    m_documentsFolder = folder;
    bgViewMain->documentsFolderButton()->setToolTip(native(WorksheetOutput::folderFor(folder)));
}

void TfrmLumo_Main::btnDocumentsFolderClick()
{
    RunGuarded([this] {
        const QString chosen =
            UserDialogs().folderName(ChooseFolderCaption, WorksheetOutput::folderFor(m_documentsFolder));
        if (chosen.isEmpty())
            return;
        // A folder that cannot be written is refused now, not at the next export.
        const QString folder = WorksheetOutput::documentsFolder(chosen);
        // settingFor turns the checked folder back into the form kept in the settings. The signal
        // carries that stored form, while the status line shows the resolved folder.
        setDocumentsFolder(WorksheetOutput::settingFor(folder));
        emit documentsFolderChanged(m_documentsFolder);
        showDocumentsFolder(FolderText, folder);
    });
}

void TfrmLumo_Main::documentSaved(const QString& path)
{
    // An empty path gets no status line, and nothing is opened.
    if (path.isEmpty())
        return;
    showSaved(path);
    m_opener->open(path);
}

void TfrmLumo_Main::showSaved(const QString& path)
{
    showDocumentsFolder(SavedText, path);
}

void TfrmLumo_Main::showDocumentsFolder(const QString& text, const QString& path)
{
    // This serves both callers: a folder path links to itself, and a file path such as …/卷.docx
    // links to the folder it sits in.
    const QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
    // The path is HTML-escaped because the label shows rich text with a link. The link's URL is
    // fully encoded.
    lblDocumentSaved->setText(text.arg(native(path).toHtmlEscaped()) + QStringLiteral("　<a href=\"%1\">%2</a>")
                                                                      .arg(QUrl::fromLocalFile(folder).toString(
                                                                               QUrl::FullyEncoded),
                                                                           OpenFolderLink));
}

void TfrmLumo_Main::openerFailed(const QString& path)
{
    RunGuarded([this, path] {
        // A folder that cannot be opened has no further fallback, so only an error is shown. For a
        // document, the teacher may open its folder instead.
        if (QFileInfo(path).isDir()) {
            ErrorBox(FolderOpenFailedText.arg(native(path)));
            return;
        }
        if (QuestionBox(OpenerFailedText.arg(native(path))))
            m_opener->open(QFileInfo(path).absolutePath());
    });
}
