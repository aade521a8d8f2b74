#include "platform/ui/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

QPixmap paintedPicture(const QSize& size, const std::function<void(QPainter&)>& draw) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return picture;
}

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
        icon.addPixmap(paintedPicture(
            QSize(side, side), [side](QPainter& p) { drawEmblem(p, QRectF(0.5, 0.5, side - 1, side - 1)); }));
    }
    return icon;
}

QPixmap bellPicture() {
    return ui::paintedPicture(QSize(16, 16), [](QPainter& p) {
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
    });
}

QPixmap clockPicture() {
    return ui::paintedPicture(QSize(16, 16), [](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(QColor(30, 30, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    });
}

QIcon pencilIcon() {
    return QIcon(ui::paintedPicture(QSize(24, 24), [](QPainter& p) {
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
    }));
}

} // namespace ui
