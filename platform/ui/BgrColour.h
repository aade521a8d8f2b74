#pragma once

#include <QColor>

namespace ui {

// Colours are stored as 32-bit values &H00BBGGRR: red in the lowest byte, blue in the third.
QColor colourFromBgr(qint64 value);
qint64 bgrFromColour(const QColor& colour);

} // namespace ui
