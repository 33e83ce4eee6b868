#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "编辑存档": the title and content of one saved entry, bound to the data module's edit query.
// OK writes what changed; Cancel and the close box drop it. Enter and Esc never close it.
class TfrmNeiRong_Edit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNeiRong_Edit(QWidget* parent = nullptr);

    // The ID of the entry to edit, set by the opener before showing.
    QString id;

    // Loads the entry into the edit query; the boxes follow it.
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
    // Query to boxes, and boxes to query as the user types.
    void showFields();
    void titleEdited();
    void contentEdited();

    QWidget* const layoutGrpRoot;
    QLineEdit* const txtEdtBiaoTi;
    QPlainTextEdit* const mmoNeiRong;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;
    // Set while the boxes are being filled from the query, so filling them is no edit.
    bool m_showing = false;
    // Set while a box writes to the query, so the query's echo does not refill that box.
    bool m_writing = false;
};
