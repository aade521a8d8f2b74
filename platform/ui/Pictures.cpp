#include "platform/ui/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

void drawEmblem(QPainter& p, const QRectF& box) {
    const qreal r = box.width() * 0.22;
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, emblemMidBlue);
    fill.setColorAt(1, emblemDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);

    const qreal w = box.width();
    QPainterPath letter;
    letter.moveTo(box.left() + w * 0.20, box.top() + w * 0.80);
    letter.lineTo(box.left() + w * 0.50, box.top() + w * 0.18);
    letter.lineTo(box.left() + w * 0.80, box.top() + w * 0.80);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, w * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(letter);
    p.setPen(QPen(emblemAmber, w * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.left() + w * 0.33, box.top() + w * 0.60),
               QPointF(box.left() + w * 0.67, box.top() + w * 0.60));
}

QIcon programIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        drawEmblem(p, QRectF(0.5, 0.5, side - 1, side - 1));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap bellPicture() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 85, 10), 1));
    p.setBrush(QColor(235, 190, 40));
    QPainterPath bell;
    bell.moveTo(3, 12);
    bell.cubicTo(5, 11, 4, 3, 8, 3);
    bell.cubicTo(12, 3, 11, 11, 13, 12);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(8, 13.5), 1.5, 1.5);
    p.drawEllipse(QPointF(8, 2), 1, 1);
    return pm;
}

QPixmap clockPicture() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(QColor(30, 30, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return pm;
}

QIcon pencilIcon() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(12, 12);
    p.rotate(45);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0xF2, 0xC1, 0x2E));
    p.drawRect(QRectF(-2.5, -9, 5, 13));
    p.setBrush(QColor(0xE8, 0x8A, 0x8A));
    p.drawRect(QRectF(-2.5, -11, 5, 2));
    QPainterPath tip;
    tip.moveTo(-2.5, 4);
    tip.lineTo(2.5, 4);
    tip.lineTo(0, 10);
    tip.closeSubpath();
    p.setBrush(QColor(0xF5, 0xDE, 0xB3));
    p.drawPath(tip);
    return QIcon(picture);
}

} // namespace ui
