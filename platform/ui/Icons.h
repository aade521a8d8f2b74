#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// A toolbar or button picture by name: the resource ":/icons/<name>.png" when the program carries
// one, else the fitting standard picture of the style (new, save, delete, find, previous, next,
// first, last, preview, print, exit, ok, cancel, open, refresh, help, up, down, calendar). An empty
// icon for a name with neither.
QIcon icon(const QString& name);
// The names above that are standard pictures: the ones whose first making costs most.
QStringList standardPictureNames();
// The icon theme of the program's pictures: the desktop's own, or Adwaita where the desktop names
// none (the platform then gives "hicolor", a theme of application icons only, whose large index
// would be read on every start before Adwaita is looked at). Adwaita is the fallback either way.
void chooseIconTheme();
// The desktop theme's picture of that name, else what `fallback` makes (made only then).
QIcon themeIconOr(const QString& themeName, const std::function<QIcon()>& fallback);

} // namespace ui
