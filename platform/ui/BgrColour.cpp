/*
 * Unpacks and packs colours byte by byte: 0x00FF8000 is red 0, green 128, blue 255; alpha is
 * dropped.
 */
#include "platform/ui/BgrColour.h"

namespace ui {

QColor colourFromBgr(qint64 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 bgrFromColour(const QColor& colour) {
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

} // namespace ui
