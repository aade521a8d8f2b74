/*
 * Paints the program's pictures with QPainter at run time, so no image files are needed. The
 * splash picture and the window icon share one emblem routine, which scales to the box it is
 * given, while the bell and the clock are drawn with fixed coordinates for 16 by 16 pixels. Since
 * the results are pixmaps, the GUI application object must exist before any of these functions is
 * called.
 */
#include "Pictures.h"

#include "StartupRecords.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace shell {

namespace {

const QColor kDeepBlue(18, 52, 95);
const QColor kMidBlue(36, 99, 160);
const QColor kAmber(240, 176, 48);

// The emblem: a rounded square with a stylised "A" and an amber bar, drawn into `box`.
void drawEmblem(QPainter& p, const QRectF& box) {
    // Every measure, vertical ones included, is a fraction of the width, so the box has to be
    // square. The painter's pen and brush are left changed, and a caller sets its own afterwards.
    const qreal r = box.width() * 0.22;
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, kMidBlue);
    fill.setColorAt(1, kDeepBlue);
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
    p.setPen(QPen(kAmber, w * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.left() + w * 0.33, box.top() + w * 0.60),
               QPointF(box.left() + w * 0.67, box.top() + w * 0.60));
}

} // namespace

QPixmap splashPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, kMidBlue);
    sky.setColorAt(1, kDeepBlue);
    // This fill covers the whole picture, which matters because a new QPixmap starts with
    // undefined contents.
    p.fillRect(area, sky);

    // Soft light from the upper right and a band of gentle waves along the bottom.
    QRadialGradient glow(area.width() * 0.85, area.height() * 0.1, area.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(area, glow);
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        // Each wave starts lower and is a little more opaque than the last: at a height of 300 the
        // bases are 234, 252 and 270, with alpha 22, 32 and 42. All of them reach down to the
        // bottom edge, so the layers add up and the picture brightens downwards.
        const qreal base = area.height() * (0.78 + 0.06 * i);
        wave.moveTo(0, base);
        wave.cubicTo(area.width() * 0.3, base - 28 + 8 * i, area.width() * 0.6, base + 24 - 6 * i,
                     area.width(), base - 10);
        wave.lineTo(area.width(), area.height());
        wave.lineTo(0, area.height());
        wave.closeSubpath();
        p.fillPath(wave, QColor(255, 255, 255, 22 + 10 * i));
    }

    // The emblem spans 0.14 to 0.40 of the height, so the second title line, whose baseline is at
    // 0.40, stands level with its lower edge.
    const qreal emblem = area.height() * 0.26;
    drawEmblem(p, QRectF(area.width() * 0.08, area.height() * 0.14, emblem, emblem));

    const qreal textLeft = area.width() * 0.08 + emblem + area.width() * 0.05;
    QFont title(QStringLiteral("DejaVu Sans"));
    // Sizes are set in pixels, not points, so the text keeps its proportion to the picture at any
    // screen resolution.
    title.setPixelSize(int(area.height() * 0.13));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, area.height() * 0.26), QStringLiteral("Ambrevo"));
    p.setPen(kAmber);
    p.drawText(QPointF(textLeft, area.height() * 0.40), QStringLiteral("LINDRO 2"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(int(area.height() * 0.05));
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRectF(area.width() * 0.08, area.height() * 0.52, area.width() * 0.84, area.height() * 0.08),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Gestione aziendale e magazzino"));
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QRectF(area.width() * 0.08, area.height() * 0.60, area.width() * 0.84, area.height() * 0.08),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Versione %1").arg(kCurrentVersion));
    p.drawText(QRectF(area.width() * 0.08, area.height() * 0.86, area.width() * 0.84, area.height() * 0.1),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Caricamento in corso..."));

    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on pixel centres; on whole coordinates
    // antialiasing would smear the border over two pixels.
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel on each side: for side 16 the box runs from 0.5 to 15.5, which
        // keeps the antialiased edge inside the pixmap.
        drawEmblem(p, QRectF(0.5, 0.5, side - 1, side - 1));
        // Painting is ended before the icon takes the pixmap, so no painter is still active on it.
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
    // The two curves mirror each other about x = 8, the middle of the picture; a control point
    // moved on one side needs the same move on the other.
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
    // Both hands start at the centre of the face: the longer points to twelve, the shorter to just
    // before four.
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return pm;
}

} // namespace shell
