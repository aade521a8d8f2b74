#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// A toolbar or button picture by name: the resource ":/icons/<name>.png" when the program carries
// one, else the fitting standard picture of the style (new, save, delete, find, previous, next,
// first, last, preview, print, exit, ok, cancel, open, refresh, help, up, down, calendar). An empty
// icon for a name with neither.
QIcon icon(const QString& name);

} // namespace ui
