#include "platform/ui/Pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace ui {

QPixmap paintedPicture(const QSize& size, const std::function<void(QPainter&)>& draw) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return picture;
}

namespace {

// The emblem's square, shaded from mid blue at the top left to deep blue at the bottom right, on a
// transparent canvas of that size. The shade is worked out per pixel from the square's antialiased
// coverage: the painter's own gradient fill hands its spans to a pool of threads, whose starting costs
// the program's start several milliseconds, five times what the pictures themselves take.
QImage shadedSquare(const QSize& canvas, const QRectF& box, qreal radius) {
    QImage square(canvas, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter coverage(&square);
        coverage.setRenderHint(QPainter::Antialiasing);
        coverage.setPen(Qt::NoPen);
        coverage.setBrush(Qt::white);
        coverage.drawRoundedRect(box, radius, radius);
    }
    const QPointF from = box.topLeft();
    const QPointF axis = box.bottomRight() - from;
    const qreal length2 = QPointF::dotProduct(axis, axis);
    for (int y = 0; y < square.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(square.scanLine(y));
        for (int x = 0; x < square.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0) continue;
            const qreal t =
                std::clamp(QPointF::dotProduct(QPointF(x + 0.5, y + 0.5) - from, axis) / length2, 0.0, 1.0);
            const auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
            line[x] = qPremultiply(qRgba(mix(emblemMidBlue.red(), emblemDeepBlue.red()),
                                         mix(emblemMidBlue.green(), emblemDeepBlue.green()),
                                         mix(emblemMidBlue.blue(), emblemDeepBlue.blue()), alpha));
        }
    }
    return square;
}

} // namespace

void drawEmblem(QPainter& p, const QRectF& box) {
    const qreal r = box.width() * 0.22;
    // The square is shaded on a canvas of its own, the size it takes on the device, and laid on the picture.
    const QTransform toDevice = p.worldTransform();
    const QRectF onDevice = toDevice.mapRect(box);
    const QRect canvas = onDevice.toAlignedRect();
    if (!canvas.isEmpty()) {
        // Shaded at the device's own resolution, so that a high-density screen shows it sharp.
        const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
        const qreal scale = onDevice.width() / box.width() * dpr;
        const QRectF inCanvas = onDevice.translated(-canvas.topLeft());
        QImage square = shadedSquare((QSizeF(canvas.size()) * dpr).toSize(),
                                     QRectF(inCanvas.topLeft() * dpr, inCanvas.size() * dpr), r * scale);
        square.setDevicePixelRatio(dpr);
        p.save();
        p.resetTransform();
        p.drawImage(canvas.topLeft(), square);
        p.restore();
    }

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
    // Drawn once: the application, the main window and the splash all show it. Kept until the process
    // ends, never destroyed after the application object.
    static const QIcon* const icon = new QIcon([] {
        QIcon sizes;
        for (int side : {16, 24, 32, 48, 64}) {
            sizes.addPixmap(paintedPicture(QSize(side, side), [side](QPainter& p) {
                drawEmblem(p, QRectF(0.5, 0.5, side - 1, side - 1));
            }));
        }
        return sizes;
    }());
    return *icon;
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
