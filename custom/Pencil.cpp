/*
 * Draws a pencil in a frame moved to the tip and rotated, so the point sits at the origin and the
 * pencil runs along positive x. The pieces go down back to front: optional shadow, wood cone,
 * graphite, three body facets, ferrule, eraser.
 */
#include "Pencil.h"

#include <QPainter>
#include <QPainterPath>

void drawPencil(QPainter& p, const QPointF& tip, qreal angleDegrees, const PencilShape& shape, const QColor& ink)
{
    const qreal length = shape.length, thickness = shape.thickness, cone = shape.cone;
    // save and restore keep the translation, rotation, pen and brush from reaching the caller.
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    p.setPen(Qt::NoPen);
    if (shape.shadow) {
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(QRectF(cone, -thickness / 2 + 6, length, thickness), 3, 3);
    }
    // Wood cone and graphite point.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(cone, -thickness / 2);
    wood.lineTo(cone, thickness / 2);
    wood.closeSubpath();
    p.setBrush(QColor(0xf2, 0xd3, 0xa2));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(0, 0);
    // The graphite is the wood triangle at 35%: length cone * 0.35, half-width thickness * 0.175.
    lead.lineTo(cone * 0.35, -thickness * 0.175);
    lead.lineTo(cone * 0.35, thickness * 0.175);
    lead.closeSubpath();
    p.setBrush(ink);
    p.drawPath(lead);
    // Body in three facets.
    const QColor body(0xf0, 0xa8, 0x30);
    p.setBrush(body.lighter(115));
    // Three strips, each a third of the thickness, lighter on one side and darker on the other;
    // the ferrule and eraser then follow from x = cone + length.
    p.drawRect(QRectF(cone, -thickness / 2, length, thickness / 3));
    p.setBrush(body);
    p.drawRect(QRectF(cone, -thickness / 6, length, thickness / 3));
    p.setBrush(body.darker(115));
    p.drawRect(QRectF(cone, thickness / 6, length, thickness / 3));
    // Ferrule and eraser.
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRect(QRectF(cone + length, -thickness / 2, shape.ferrule, thickness));
    p.setBrush(QColor(0xe8, 0x8a, 0x94));
    p.drawRoundedRect(QRectF(cone + length + shape.ferrule, -thickness / 2, shape.eraser, thickness), 4, 4);
    p.restore();
}
