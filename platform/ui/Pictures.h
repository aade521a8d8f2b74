#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace ui {

// The program's own pictures, drawn rather than loaded.
inline const QColor emblemDeepBlue{18, 52, 95};
inline const QColor emblemMidBlue{36, 99, 160};
inline const QColor emblemAmber{240, 176, 48};

// The emblem: a rounded square with a stylised "A" and an amber bar, drawn into `box`.
void drawEmblem(QPainter& p, const QRectF& box);
// The window icon of the program and of every window in it.
QIcon programIcon();
// The 16 x 16 pictures of the status bar: a bell beside the date, a clock beside the time.
QPixmap bellPicture();
QPixmap clockPicture();
// The pencil of a Modify button; the style offers no such picture.
QIcon pencilIcon();

} // namespace ui
