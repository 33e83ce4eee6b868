#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

// The page the application button opens over the whole window: the backup and restore commands
// and the help tab.
class BackstageView : public QWidget
{
    Q_OBJECT
public:
    explicit BackstageView(QWidget* parent = nullptr);

    QPushButton* backupButton() const { return m_backup; }
    QPushButton* restoreButton() const { return m_restore; }
    // Chooses the folder the worksheets are saved in.
    QPushButton* documentsFolderButton() const { return m_documentsFolder; }
    // The tab sheet "使用说明" and the place its help page goes.
    QWidget* helpTab() const { return m_helpTab; }
    QWidget* helpHost() const { return m_helpHost; }

signals:
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* const m_back;
    QPushButton* const m_backup;
    QPushButton* const m_restore;
    QPushButton* const m_documentsFolder;
    QToolButton* const m_helpTabButton;
    QWidget* const m_helpTab;
    QWidget* const m_helpHost;
};
