/*
 * Draws five small pictures in code, so no image files are loaded. Each function starts from a
 * transparent canvas made by blank, paints on it in pixel coordinates and returns the pixmap by
 * value. No picture is kept between calls, and a QGuiApplication must exist before the first one.
 */
#include "update/program/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pictures {

namespace {

QPixmap blank(int w, int h) {
    QPixmap pixmap(w, h);
    // A new QPixmap holds undefined pixels; the fill clears them and adds an alpha channel, so
    // unpainted corners stay see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

const QColor kGreen(0, 128, 96);
const QColor kBlue(30, 80, 160);

} // namespace

QPixmap globe() {
    QPixmap pixmap = blank(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the disc's centre (16, 16), so the globe looks lit
    // from there; beyond radius 18 the colour stays kBlue.
    QRadialGradient sea(QPointF(12, 11), 18);
    sea.setColorAt(0, QColor(120, 180, 240));
    sea.setColorAt(1, kBlue);
    p.setBrush(sea);
    p.setPen(QPen(kBlue.darker(140), 1));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(9, 2, 14, 28));
    p.drawLine(QPointF(2, 16), QPointF(30, 16));
    p.drawLine(QPointF(16, 2), QPointF(16, 30));
    return pixmap;
}

QPixmap logo() {
    QPixmap pixmap = blank(27, 34);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    drop.moveTo(13.5, 2);
    drop.cubicTo(24, 14, 26, 20, 26, 24);
    drop.cubicTo(26, 30, 20, 33, 13.5, 33);
    drop.cubicTo(7, 33, 1, 30, 1, 24);
    // Ends at the starting point (13.5, 2), which closes the drop's outline.
    drop.cubicTo(1, 20, 3, 14, 13.5, 2);
    p.fillPath(drop, kGreen);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(8, 22), QPointF(19, 22));
    p.drawLine(QPointF(13.5, 22), QPointF(13.5, 30));
    return pixmap;
}

QPixmap stripe() {
    QPixmap pixmap = blank(340, 20);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 340, 0);
    // Alpha runs from 0 to 180, so the band fades in from left to right.
    g.setColorAt(0, QColor(0, 128, 96, 0));
    g.setColorAt(1, QColor(0, 128, 96, 180));
    p.fillRect(QRect(0, 8, 340, 4), g);
    return pixmap;
}

QPixmap lettering() {
    QPixmap pixmap = blank(83, 20);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    p.setFont(font);
    p.setPen(kGreen);
    p.drawText(QRect(0, 0, 83, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("TALMEX"));
    return pixmap;
}

QPixmap warning() {
    QPixmap pixmap = blank(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF triangle({QPointF(16, 2), QPointF(30, 29), QPointF(2, 29)});
    p.setBrush(QColor(250, 200, 30));
    p.setPen(QPen(QColor(120, 90, 0), 1.5));
    p.drawPolygon(triangle);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 20));
    p.drawPoint(QPointF(16, 25));
    return pixmap;
}

} // namespace pictures
