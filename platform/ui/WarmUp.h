#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Makes, once the main window `window` has been shown and a moment has passed, what the first opening
// of every window would otherwise make for itself once per process: the hourglass and text pointers (read
// from the pointer theme on disk), the standard pictures of the toolbars (the style decodes every size of
// each), and the kinds of control the windows are made of, painted once off screen (the fonts loaded,
// the letters drawn, the style's pictures read); then the reads added below, one call per piece. Each
// piece runs in an event of its own, after whatever the user did meanwhile: a key pressed during a
// piece is handled before the next piece, and after a key or a click the pieces wait a moment (the
// window it opens is made and painted without them). Nothing is made before the window is on screen unless
// warmUpNow() asks, so the start does not wait for it.
void warmUpWhenShown(QWidget* window);
// Starts the pieces of the main window made last at once, before it is on screen: for a time the
// program waits anyway (its splash), so that the first window opened finds them made. The pointer is
// made once the window is on screen.
void warmUpNow();

// Adds to the warm-up of every main window shown afterwards a read that the first opening of a big
// list would otherwise make from the file: `make` is called when the warm-up reaches it, and what it
// gives is called once per event until it returns false.
void addWarmUpRead(std::function<std::function<bool()>()> make);
// Adds to the warm-up of every main window shown afterwards what the first opening of a window would
// otherwise make for itself once per process (its pictures, a plan of its source): `step` is called
// once per event, after the kinds of control and before the reads, until it returns false. Each call
// must be short: a key pressed meanwhile waits for it.
void addWarmUpMaking(std::function<bool()> step);
// Adds the count of the record source `source` over the data file `file`, its parameters given by
// `params` when its turn comes (the current year, say): see db::CountWarmUp.
void addWarmUpCount(QString file, QString source, std::function<QVariantList()> params = {});
// Adds the rows of the statement `select` over the data file `file` likewise (see CountWarmUp::rows).
void addWarmUpRows(QString file, QString select, std::function<QVariantList()> params = {});

// Runs `run` once, in an event of its own, when the user has left the program alone a moment (a
// second with no key or click, counted from this call), unless `context` is gone by then.
void whenIdle(QObject* context, std::function<void()> run);

} // namespace ui
