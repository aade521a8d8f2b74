#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Makes, once the main window `window` has been shown and a moment has passed, what the first opening
// of every window would otherwise make for itself once per process: the standard pictures of the
// toolbars (the style decodes every size of each), the hourglass pointer (read from the pointer theme
// on disk), and the kinds of control the windows are made of, painted once off screen (the fonts
// loaded, the letters drawn, the style's pictures read). Each piece runs in an event of its own, so a
// key pressed meanwhile waits one piece at most; nothing is made before the window is on screen, so
// the start does not wait for it. Then the reads added below are made, one call per event.
void warmUpWhenShown(QWidget* window);

// Adds to the warm-up of every main window shown afterwards a read that the first opening of a big
// list would otherwise make from the file: `make` is called when the warm-up reaches it, and what it
// gives is called once per event until it returns false.
void addWarmUpRead(std::function<std::function<bool()>()> make);
// Adds the count of the record source `source` over the data file `file`, its parameters given by
// `params` when its turn comes (the current year, say): see db::CountWarmUp.
void addWarmUpCount(QString file, QString source, std::function<QVariantList()> params = {});
// Adds the rows of the statement `select` over the data file `file` likewise (see CountWarmUp::rows).
void addWarmUpRows(QString file, QString select, std::function<QVariantList()> params = {});

} // namespace ui
