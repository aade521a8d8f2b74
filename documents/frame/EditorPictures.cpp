/*
 * Paints the document editors' icons and pixmaps and hands out copies from caches that live as
 * long as the process. A public picture function looks up its own static hash through kept(); a
 * miss runs the matching draw function, which paints on a canvas from ui::paintedPicture with the
 * shared sheet, badge and arrow helpers. Later shapes cover earlier ones, so the order of the
 * drawing calls is part of each picture. The hashes have no lock and hold pixmaps and icons, so
 * calls belong on the GUI thread once the application object exists.
 */
#include "documents/frame/EditorPictures.h"

#include "platform/ui/Pictures.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace docframe::pictures {

namespace {

// The badge is placed from this size, while the other shapes use literal coordinates laid out for
// 32. Changing it alone would pull the badge away from the rest.
constexpr int Side = 32;
const QColor Outline{60, 60, 60};

// A white sheet with a folded corner, the lines of its text.
void drawSheet(QPainter& p, const QRectF& r, const QColor& paper = Qt::white) {
    QPainterPath sheet;
    // The fold scales with the sheet's width. For a sheet at (2, 2) of 16 by 20 it is 4.8, so the
    // top edge stops at x 13.2 and the right edge starts at y 6.8.
    const qreal fold = r.width() * 0.3;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(140, 140, 140), 1));
    // The lines start below the fold so that none crosses the cut corner. On the 16 by 20 sheet at
    // (2, 2) they fall at y 8.8, 12.3, 15.8 and 19.3, before the limit of 20.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A big letter in a coloured badge at the lower right.
void drawBadge(QPainter& p, const QString& letter, const QColor& colour) {
    const QRectF badge(Side - 15, Side - 15, 14, 14);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawRoundedRect(badge, 3, 3);
    QFont f = p.font();
    f.setBold(true);
    // A size in pixels, not points, keeps the letter inside the 14 pixel badge whatever the
    // screen's resolution.
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, letter);
}

void drawDownArrow(QPainter& p, const QPointF& top, qreal length, const QColor& colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The length runs from `top` to the tip, and the barbs go back 4 up and 4 to either side. From
    // (23, 3) with length 14 the tip is (23, 17) and the barbs end at (19, 13) and (27, 13).
    const QPointF tip(top.x(), top.y() + length);
    p.drawLine(top, tip);
    p.drawLine(tip, QPointF(tip.x() - 4, tip.y() - 4));
    p.drawLine(tip, QPointF(tip.x() + 4, tip.y() - 4));
}

QIcon importFrom(const QString& letter, const QColor& colour) {
    return QIcon(ui::paintedPicture(QSize(Side, Side), [&](QPainter& p) {
        drawSheet(p, QRectF(2, 2, 16, 20));
        drawDownArrow(p, QPointF(23, 3), 14, QColor(30, 110, 40));
        // Drawn last: the badge starts at (17, 17), so it covers the sheet's lower right corner
        // and the rounded end of the arrow.
        drawBadge(p, letter, colour);
    }));
}

QIcon drawDocumentState(bool closed) {
    return QIcon(ui::paintedPicture(QSize(Side, Side), [closed](QPainter& p) {
        drawSheet(p, QRectF(3, 2, 18, 24), closed ? QColor(225, 225, 225) : QColor(Qt::white));
        const QColor lock = closed ? QColor(200, 40, 40) : QColor(40, 160, 60);
        const QRectF body(15, 17, 14, 12);
        // The shackle: shut into the body, or lifted and swung open to the right.
        p.setPen(QPen(QColor(90, 90, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        if (closed) {
            // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock, so
            // this is the upper half of the ellipse. It ends at mid-height, y 16, where the two
            // legs take over and run to 18, one pixel into the body that starts at 17.
            p.drawArc(QRectF(17.5, 9, 9, 14), 0, 180 * 16);
            p.drawLine(QPointF(17.5, 16), QPointF(17.5, 18));
            p.drawLine(QPointF(26.5, 16), QPointF(26.5, 18));
        } else {
            // The arc ends at x 22 and x 31, at y 11. A leg joins the left end to the body, and
            // the right end hangs free, which makes the lock read as open.
            p.drawArc(QRectF(22, 5, 9, 12), 0, 180 * 16);
            p.drawLine(QPointF(22, 11), QPointF(22, 18));
        }
        p.setPen(QPen(lock.darker(150), 1));
        p.setBrush(lock);
        // Painted after the shackle so that the body hides the ends of its legs.
        p.drawRoundedRect(body, 2, 2);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(body.center().x(), body.center().y() - 1), 1.8, 1.8);
        p.drawRect(QRectF(body.center().x() - 0.8, body.center().y(), 1.6, 3.5));
    }));
}

QPixmap drawCurrency(bool lire) {
    return ui::paintedPicture(QSize(56, 56), [lire](QPainter& p) {
        const QColor face = lire ? QColor(205, 160, 60) : QColor(30, 60, 150);
        p.setPen(QPen(face.darker(150), 2));
        p.setBrush(face);
        p.drawEllipse(QRectF(2, 2, 52, 52));
        p.setPen(QPen(lire ? QColor(250, 235, 190) : QColor(255, 204, 0), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7, 7, 42, 42));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(30);
        p.setFont(f);
        p.setPen(lire ? QColor(90, 55, 10) : QColor(255, 204, 0));
        p.drawText(QRectF(2, 2, 52, 52), Qt::AlignCenter, lire ? QStringLiteral("₤") : QStringLiteral("€"));
    });
}

QIcon drawLineButton(LineButton button) {
    switch (button) {
    case LineButton::FromQuote:
        return importFrom(QStringLiteral("P"), QColor(220, 120, 20));
    case LineButton::FromOrder:
        return importFrom(QStringLiteral("O"), QColor(120, 60, 170));
    case LineButton::FromDeliveryNote:
        return importFrom(QStringLiteral("D"), QColor(30, 90, 170));
    case LineButton::DeleteAll:
        return QIcon(ui::paintedPicture(QSize(Side, Side), [](QPainter& p) {
            // The rows of the grid, all struck through by a red cross.
            p.setPen(QPen(Outline, 1));
            for (int row = 0; row < 4; ++row) {
                p.setBrush(row % 2 ? QColor(235, 235, 235) : Qt::white);
                // Rows are 6 high and start at y 4, 10, 16 and 22, so neighbours share an edge and
                // the grid ends at 28.
                p.drawRect(QRectF(3, 4 + row * 6, 26, 6));
            }
            p.setPen(QPen(QColor(210, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 6), QPointF(26, 26));
            p.drawLine(QPointF(26, 6), QPointF(6, 26));
        }));
    // The null icon is cached under its key like a drawn one.
    default:
        return {};
    }
}

QIcon drawSortBy(bool description) {
    return QIcon(ui::paintedPicture(QSize(Side, Side), [description](QPainter& p) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(description ? QColor(30, 90, 170) : QColor(150, 70, 20));
        p.drawText(QRectF(1, 2, 20, 13), Qt::AlignCenter,
                   description ? QStringLiteral("A") : QStringLiteral("1"));
        p.drawText(QRectF(1, 17, 20, 13), Qt::AlignCenter,
                   description ? QStringLiteral("Z") : QStringLiteral("9"));
        drawDownArrow(p, QPointF(25, 4), 22, QColor(30, 110, 40));
    }));
}

// Each picture drawn once a process, when first asked for (or by the warm-up, see EditorWarmUp.h):
// it draws in fonts of its own, whose first loading costs more than the drawing. Kept in `made` by
// `key` until the process ends (never destroyed after the application object).
template <typename Picture, typename Draw>
Picture kept(QHash<int, Picture>* made, int key, const Draw& draw) {
    // The key needs to be unique within one hash alone, since each public function has its own: a
    // bool becomes 0 or 1, a button its enum number. The result is a copy, cheap because QIcon and
    // QPixmap share their data.
    const auto it = made->constFind(key);
    if (it != made->constEnd()) return *it;
    return *made->insert(key, draw());
}

} // namespace

QIcon documentState(bool closed) {
    static auto* const made = new QHash<int, QIcon>;
    return kept(made, closed, [closed] { return drawDocumentState(closed); });
}

QPixmap currency(bool lire) {
    static auto* const made = new QHash<int, QPixmap>;
    return kept(made, lire, [lire] { return drawCurrency(lire); });
}

QIcon lineButton(LineButton button) {
    static auto* const made = new QHash<int, QIcon>;
    return kept(made, int(button), [button] { return drawLineButton(button); });
}

QIcon sortBy(bool description) {
    static auto* const made = new QHash<int, QIcon>;
    return kept(made, description, [description] { return drawSortBy(description); });
}

QLabel* currencyLabel(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    // Larger than the 56 by 56 coin, and fixed, so the layout does not jump when the empty label
    // receives its picture.
    picture->setFixedSize(72, 64);
    return picture;
}

} // namespace docframe::pictures
