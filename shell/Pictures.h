#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace shell {

// The program's own pictures, drawn rather than loaded: the splash picture and the window icon.
QPixmap splashPicture(const QSize& size);
QIcon programIcon();
// The 16 x 16 pictures of the status bar: a bell beside the date, a clock beside the time.
QPixmap bellPicture();
QPixmap clockPicture();

} // namespace shell
