#pragma once

#include "workbench/entry/TypingAid.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The lines under the entry box: how many rows the worksheets of the current mode will print, and a warning
// for each slip the text holds, with a mend button where the text can be mended. It reads the box once per turn
// of the event loop after a change, so a paste or a mend counts once; it changes the box only when a mend button
// is pressed.
class TypingAidBar : public QWidget
{
    Q_OBJECT
public:
    TypingAidBar(QPlainTextEdit* box, QWidget* parent = nullptr);

    // The model of the current mode: the count and the slips depend on it.
    void setModel(TExportType model);
    TExportType model() const { return m_model; }

    // Reads the box now, without waiting for the event loop.
    void refresh();
    const TypingAid::Analysis& analysis() const { return m_analysis; }

    // Rewrites the box's text with the slip mended, as one step that Undo takes back.
    void mend(TypingAid::Slip slip);

private:
    struct SlipRow
    {
        QWidget* row = nullptr;
        QLabel* text = nullptr;
        QPushButton* button = nullptr; // none for a slip without a mend
    };

    void display(const TypingAid::Analysis& analysis);

    QPlainTextEdit* m_box;
    TExportType m_model = etCiYu;
    TypingAid::Analysis m_analysis;
    QTimer m_pending;
    QLabel* lblTypingCount = nullptr;
    std::array<SlipRow, 4> m_rows;
};
