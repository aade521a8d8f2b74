#pragma once

#include <QPixmap>

// The update program's own pictures, drawn when first needed.
namespace pictures {
QPixmap globe();     // 32 x 32
QPixmap logo();      // 27 x 34
QPixmap stripe();    // 340 x 20, stretched along the bottom
QPixmap lettering(); // 83 x 20
QPixmap warning();   // 32 x 32
} // namespace pictures
