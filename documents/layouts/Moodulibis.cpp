/*
 * Shows a modal preview of a stored layout, with each voice's box outlined on a scaled A4 sheet.
 * When the window is shown, event has readBoxes load the rows in centimetres into m_boxes, and
 * paintEvent converts them to pixels through SheetGeometry at each repaint. The printer offsets
 * are not applied.
 */
#include "documents/layouts/Moodulibis.h"

#include "documents/layouts/LayoutDocuments.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QEvent>
#include <QPainter>

namespace layouts {

namespace {

constexpr double SheetWidthCm = 21.0;
constexpr double SheetHeightCm = 29.7;
constexpr double MarginShare = 0.05;
constexpr double LeftMargins = 2.2;
// The window's design: 5070 by 5610 twips.
constexpr int WindowWidth = 5070 / 15;
constexpr int WindowHeight = 5610 / 15;

} // namespace

SheetGeometry SheetGeometry::forClientHeight(double clientHeight) {
    SheetGeometry g;
    g.height = clientHeight / (1 + MarginShare * 2);
    g.margin = MarginShare * g.height;
    g.left = g.margin * LeftMargins;
    g.width = g.height * SheetWidthCm / SheetHeightCm;
    g.perCm = g.height / SheetHeightCm;
    return g;
}

QRectF SheetGeometry::sheet() const {
    return QRectF(QPointF(left, margin), QPointF(left + width, margin + height));
}

// Normalising turns a box stored with swapped edges into the same rectangle with a positive size.
QRectF SheetGeometry::box(double xs, double xd, double ys, double yd) const {
    return QRectF(QPointF(left + perCm * xs, margin + perCm * ys),
                  QPointF(left + perCm * xd, margin + perCm * yd))
        .normalized();
}

Moodulibis::Moodulibis(const LayoutDocument& document, QWidget* parent)
    : QDialog(parent), m_document(document) {
    setObjectName(QStringLiteral("Moodulibis"));
    setWindowTitle(QStringLiteral("Vedi Modulo impostato"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(WindowWidth, WindowHeight);
}

int Moodulibis::exec() {
    ui::centreOnScreen(this);
    return QDialog::exec();
}

// The layout is read when the window shows. Being modal, it is never left for another window of the
// program; the message a bad layout file shows is no return to it either (it would come back at once).
bool Moodulibis::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        readBoxes();
        update();
    }
    return QDialog::event(event);
}

void Moodulibis::readBoxes() {
    // Cleared first, so that showing the window again does not add the boxes twice.
    m_boxes.clear();
    try {
        db::Recordset rows(db::Database::open(schema::kFormatiFile), m_document.layoutTable);
        for (; !rows.eof(); rows.moveNext()) {
            // A row with an empty coordinate has no box to draw.
            const char* fields[] = {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd"};
            bool whole = true;
            for (const char* f : fields)
                whole = whole && !rows.isNull(QString::fromLatin1(f));
            if (!whole) continue;
            m_boxes << QRectF(
                QPointF(rows.number(QStringLiteral("ascissaxs")), rows.number(QStringLiteral("ordinatays"))),
                QPointF(rows.number(QStringLiteral("ascissaxd")), rows.number(QStringLiteral("ordinatayd"))));
        }
    } catch (const db::DbError& e) {
        // Boxes read before the error stay in the list and are drawn.
        ui::Messages::refuse(QStringLiteral("Errore nel file %1: %2").arg(schema::kFormatiFile, e.text()));
    }
}

void Moodulibis::paintEvent(QPaintEvent*) {
    // Without boxes not even the empty sheet is drawn.
    if (m_boxes.isEmpty()) return;
    const SheetGeometry g = SheetGeometry::forClientHeight(height());
    QPainter painter(this);
    // Width 0 gives a cosmetic pen, one pixel wide at any scale.
    const QPen outline(palette().color(QPalette::ButtonText), 0);
    painter.fillRect(g.sheet(), Qt::white);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(g.sheet());
    for (const QRectF& b : m_boxes)
        painter.drawRect(g.box(b.left(), b.right(), b.top(), b.bottom()));
}

} // namespace layouts
