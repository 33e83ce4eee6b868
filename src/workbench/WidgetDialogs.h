#pragma once

#include "base/UserDialogs.h"

#include <QPointer>

class QWidget;

// The dialog seam on real widgets: message boxes with the program's captions and icons, the
// one-line input box and the file dialogs.
class WidgetDialogs : public IUserDialogs
{
public:
    // Boxes are centred on `parent`, or on the active window when there is none.
    explicit WidgetDialogs(QWidget* parent = nullptr);


    void message(Kind kind, const QString& caption, const QString& text) override;
    bool question(const QString& caption, const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& preset) override;
    QString saveFileName(const QString& defaultSuffix, const QString& filter, const QString& suggested) override;
    QString openFileName(const QString& defaultSuffix, const QString& filter, const QString& startFolder) override;
    QString folderName(const QString& caption, const QString& start) override;

    // "备份文件|*.zip" (description|patterns, pairs repeated, patterns split by ';') as Qt writes
    // it: "备份文件 (*.zip)".
    static QString qtFilter(const QString& filter);
    // The name with ".suffix" added when it has none.
    static QString withDefaultSuffix(const QString& fileName, const QString& defaultSuffix);
    // The folder, or the nearest folder above it that exists (a dialog shows nothing in a missing one).
    static QString existingFolder(const QString& folder);

private:
    QWidget* parentWidget() const;

    QPointer<QWidget> m_parent;
};
