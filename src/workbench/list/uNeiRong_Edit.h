#pragma once

#include <QDialog>

class EntryStore;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "编辑存档": the title and content of one saved entry, bound to the store's edit record.
// OK writes what changed; Cancel, Esc and the close box drop it. Enter never closes it (it belongs to the
// boxes: a new line in the content).
class TfrmNeiRong_Edit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNeiRong_Edit(EntryStore& entries, QWidget* parent = nullptr);

    // The ID of the entry to edit, set by the opener before showing.
    QString id;

    // Loads the entry into the edit record; the boxes follow it.
    void GetData();

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // Record to boxes when it is loaded or dropped; the boxes write to it as the user types.
    void showFields();

    QWidget* const layoutGrpRoot;
    QLineEdit* const txtEdtBiaoTi;
    QPlainTextEdit* const mmoNeiRong;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;
    EntryStore& m_entries;
};
