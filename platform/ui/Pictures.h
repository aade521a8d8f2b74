#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <functional>

class QPainter;

namespace ui {

// The program's own pictures, drawn rather than loaded.
inline const QColor emblemDeepBlue{18, 52, 95};
inline const QColor emblemMidBlue{36, 99, 160};
inline const QColor emblemAmber{240, 176, 48};

// A picture drawn by `draw` on a transparent canvas of that size, with an antialiased painter.
QPixmap paintedPicture(const QSize& size, const std::function<void(QPainter&)>& draw);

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
