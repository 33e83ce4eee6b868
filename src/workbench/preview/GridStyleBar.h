#pragma once

#include "worksheets/GridStyle.h"

#include <QWidget>

class QComboBox;

// The print preview's choice of box size, guide lines, pinyin band and 生字描红's grey copies for the writing-grid
// sheets.
class GridStyleBar : public QWidget
{
    Q_OBJECT
public:
    explicit GridStyleBar(const GridStyle& style, QWidget* parent = nullptr);

    GridStyle style() const;
    QComboBox* boxChoice() const { return m_box; }
    QComboBox* guideChoice() const { return m_guide; }
    QComboBox* bandChoice() const { return m_band; }
    QComboBox* copiesChoice() const { return m_copies; }

signals:
    void styleChanged(const GridStyle& style);

private:
    QComboBox* const m_box;
    QComboBox* const m_guide;
    QComboBox* const m_band;
    QComboBox* const m_copies;
};
