/*
 * Draws the start-up splash once into a pixmap and then only copies that pixmap to the screen. The
 * constructor renders the picture while initialising m_picture and takes the fixed window size
 * from it, so the size given there is the only one to change. Positions and font sizes are
 * fractions of that size, while wave bends and pen widths are in pixels. Later drawing covers
 * earlier drawing, so the order of the steps matters.
 */
#include "Form1.h"

#include "StartupRecords.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace shell {

namespace {

// The splash picture: the emblem, the program's name and version on a deep blue sky.
QPixmap splashPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, ui::emblemMidBlue);
    sky.setColorAt(1, ui::emblemDeepBlue);
    // A new QPixmap has undefined contents, so this fill has to cover the whole area before
    // anything translucent is blended over it.
    p.fillRect(area, sky);

    // Soft light from the upper right and a band of gentle waves along the bottom.
    QRadialGradient glow(area.width() * 0.85, area.height() * 0.1, area.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(area, glow);
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        // At height 320 the waves start at y 249.6, 268.8 and 288. Each is closed down to the
        // bottom edge, so the lower bands overlap and look lighter.
        const qreal base = area.height() * (0.78 + 0.06 * i);
        wave.moveTo(0, base);
        wave.cubicTo(area.width() * 0.3, base - 28 + 8 * i, area.width() * 0.6, base + 24 - 6 * i,
                     area.width(), base - 10);
        wave.lineTo(area.width(), area.height());
        wave.lineTo(0, area.height());
        wave.closeSubpath();
        p.fillPath(wave, QColor(255, 255, 255, 22 + 10 * i));
    }

    const qreal emblem = area.height() * 0.26;
    ui::drawEmblem(p, QRectF(area.width() * 0.08, area.height() * 0.14, emblem, emblem));

    // At 480 x 320 this is 38.4 + 83.2 + 24 = 145.6, just right of the emblem.
    const qreal textLeft = area.width() * 0.08 + emblem + area.width() * 0.05;
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(int(area.height() * 0.13));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // With a point, drawText takes y as the baseline; the rectangle calls below align inside a box
    // instead.
    p.drawText(QPointF(textLeft, area.height() * 0.26), QStringLiteral("Ambrevo"));
    p.setPen(ui::emblemAmber);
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
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels; without it
    // antialiasing would blur the frame and clip half of it.
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(splashPicture(QSize(480, 320))) {
    setObjectName(QStringLiteral("Form1"));
    // Showing the splash leaves the keyboard focus where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Fixed before centring, so the window already has its final size then.
    setFixedSize(m_picture.size());
    setWindowIcon(ui::programIcon());
    ui::centreOnScreen(this);
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace shell
