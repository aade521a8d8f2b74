#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace shell {

// The program's own pictures, drawn rather than loaded: the splash picture and the window icon.
QPixmap splashPicture(const QSize& size);
QIcon programIcon();

} // namespace shell
