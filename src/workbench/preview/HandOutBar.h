#pragma once

#include "worksheets/HandOut.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QSpinBox;

// The print preview's choices that make a sheet ready to hand out (HandOut.h). All are off when the dialog
// opens and none is remembered. The subtitle is offered only for a text that came from a saved entry, the
// answers only for a sheet that has an answer sheet; the order number is drawn anew when the order is first
// asked for, and can be typed or drawn again.
class HandOutBar : public QWidget
{
    Q_OBJECT
public:
    // `entryTitle`: the title of the saved entry the text came from; empty when it came from none.
    explicit HandOutBar(const QString& entryTitle, QWidget* parent = nullptr);

    HandOutOptions options() const;
    // Whether the sheet shown has an answer sheet; the choice is greyed out where it has none.
    void setAnswersAvailable(bool available);

    QCheckBox* nameLineBox() const { return m_nameLine; }
    QCheckBox* subtitleBox() const { return m_subtitle; }
    QCheckBox* shuffleBox() const { return m_shuffle; }
    QSpinBox* seedBox() const { return m_seed; }
    QPushButton* newOrderButton() const { return m_newOrder; }
    QCheckBox* answersBox() const { return m_answers; }

signals:
    // Something the sheet shows has changed.
    void changed();

private:
    void drawSeed();

    const QString m_entryTitle;
    QCheckBox* const m_nameLine;
    QCheckBox* const m_subtitle;
    QCheckBox* const m_shuffle;
    QSpinBox* const m_seed;
    QPushButton* const m_newOrder;
    QCheckBox* const m_answers;
    bool m_seedDrawn = false;
};
