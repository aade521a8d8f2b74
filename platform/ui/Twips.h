#pragma once

namespace ui {

// Window designs are measured in twips, 15 to a pixel on the screens the program was drawn for.
constexpr int twipsPerPixel = 15;

// A length in twips as whole pixels, rounded to the nearest.
constexpr int twips(int length) {
    return (length + twipsPerPixel / 2) / twipsPerPixel;
}

} // namespace ui
