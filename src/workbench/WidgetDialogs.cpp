/*
 * Backs the user-dialog interface with real Qt widgets: each call builds a QMessageBox,
 * QInputDialog or QFileDialog on the stack, parents it through parentWidget(), runs it modally
 * with exec() and turns the result into a bool or a string. The file dialogs take filters as
 * description|patterns pairs, which qtFilter rewrites into Qt's form. They start in the nearest
 * folder that exists, found by existingFolder, and the chosen name passes through
 * withDefaultSuffix. Cancelling gives false, the preset text, or an empty file or folder name.
 */
#include "workbench/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

// m_parent is a QPointer, so it reads null once that widget is destroyed, and parentWidget() then
// falls back to the active window.
WidgetDialogs::WidgetDialogs(QWidget* parent) : m_parent(parent) {}

QWidget* WidgetDialogs::parentWidget() const
{
    // A box opened while another modal dialog is up is parented to that dialog rather than to the
    // main window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

void WidgetDialogs::message(Kind kind, const QString& caption, const QString& text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    // Any kind other than Error or Warning gets the information icon.
    if (kind == Kind::Error)
        icon = QMessageBox::Critical;
    else if (kind == Kind::Warning)
        icon = QMessageBox::Warning;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parentWidget());
    box.setObjectName(QStringLiteral("msgBox"));
    box.exec();
}

bool WidgetDialogs::question(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.setObjectName(QStringLiteral("msgBox"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // Closing the box any other way (No, Escape or the close button) gives false.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString WidgetDialogs::inputBox(const QString& caption, const QString& prompt, const QString& preset)
{
    QInputDialog dialog(parentWidget());
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    // A cancelled dialog returns the preset unchanged, so the caller cannot tell cancelling from
    // accepting the preset as it was.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : preset;
}

QString WidgetDialogs::saveFileName(const QString& defaultSuffix, const QString& filter, const QString& suggested)
{
    QFileDialog dialog(parentWidget());
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A backup onto an existing archive replaces it: the teacher chose that name on purpose.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(qtFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    // Example: "/data/backups/week.zip" opens in existingFolder("/data/backups") with "week.zip"
    // filled in.
    if (!suggested.isEmpty()) {
        const QFileInfo proposed(suggested);
        dialog.setDirectory(existingFolder(proposed.absolutePath()));
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A desktop's own dialog may hand the name back as typed.
    return withDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

QString WidgetDialogs::openFileName(const QString& defaultSuffix, const QString& filter, const QString& startFolder)
{
    QFileDialog dialog(parentWidget());
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that names no file is accepted; the command that opens it reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    // With an empty start folder the dialog keeps Qt's own starting directory.
    if (!startFolder.isEmpty())
        dialog.setDirectory(existingFolder(startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

QString WidgetDialogs::folderName(const QString& caption, const QString& start)
{
    // The start folder is passed as given, not through existingFolder.
    QFileDialog dialog(parentWidget(), caption, start);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetDialogs::existingFolder(const QString& folder)
{
    // Example: for "/a/b/c" where only "/a" exists, the loop tries "/a/b/c", then "/a/b", and
    // stops at "/a". A relative folder is first made absolute against the current directory.
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        // At the root, path() returns the path itself, so the loop ends even when nothing on the
        // way exists.
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

QString WidgetDialogs::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Example: "Backups|*.zip;*.bak|All|*" gives "Backups (*.zip *.bak);;All (*)". A trailing
    // description with no patterns is dropped, and an empty filter yields an empty string.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString WidgetDialogs::withDefaultSuffix(const QString& fileName, const QString& defaultSuffix)
{
    if (fileName.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // Example: "notes" with "txt" or ".txt" becomes "notes.txt"; "notes.md" comes back unchanged.
    const QString suffix = defaultSuffix.startsWith(QLatin1Char('.')) ? defaultSuffix.mid(1) : defaultSuffix;
    return fileName + QLatin1Char('.') + suffix;
}
