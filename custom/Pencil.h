#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The pencil that the splash picture and the icon share, drawn with its point at `tip`.
struct PencilShape
{
    qreal length; // of the body
    qreal thickness;
    qreal cone; // of the sharpened wood
    qreal ferrule;
    qreal eraser;
    bool shadow;
};

void drawPencil(QPainter& p, const QPointF& tip, qreal angleDegrees, const PencilShape& shape, const QColor& ink);
