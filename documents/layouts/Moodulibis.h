#pragma once

#include <QDialog>
#include <QList>
#include <QRectF>

namespace layouts {

struct LayoutDocument;

// Where an A4 sheet and its boxes fall in a window whose client area is `clientHeight` high: the
// sheet fills the height less a margin of 5 % of the sheet above and below, starts 11 % of its
// height from the left edge, and keeps the proportions of 21 by 29.7 cm.
struct SheetGeometry {
    double height = 0; // H = S / 1.1
    double margin = 0; // M = 0.05 H
    double left = 0;   // L = 2.2 M
    double width = 0;  // W = H × 21 / 29.7
    double perCm = 0;  // k = H / 29.7

    static SheetGeometry forClientHeight(double clientHeight);
    QRectF sheet() const;
    // The box from (xs, ys) to (xd, yd) cm, drawn between the same corners whatever their order.
    QRectF box(double xs, double xd, double ys, double yd) const;
};

// The layout preview "Vedi Modulo impostato": the stored boxes of a layout drawn as outlines on a
// white A4 sheet scaled to the window. The rows are read each time the window becomes active and
// drawn again whenever it is repainted.
class Moodulibis : public QDialog {
    Q_OBJECT
public:
    explicit Moodulibis(const LayoutDocument& document, QWidget* parent = nullptr);

    int exec() override;
    const QList<QRectF>& boxes() const { return m_boxes; } // cm: (xs, ys) to (xd, yd)

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void readBoxes();

    const LayoutDocument& m_document;
    QList<QRectF> m_boxes;
};

} // namespace layouts
