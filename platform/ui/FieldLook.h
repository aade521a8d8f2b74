#pragma once

#include "platform/ui/KeyFilterValidator.h"

#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// The field colours of every window: pale yellow while a field has the focus, grey otherwise.
inline const QColor focusedFieldColour{0xFF, 0xFF, 0xC0};
inline const QColor restingFieldColour{0xC0, 0xC0, 0xC0};
// A field that shows a value but takes no typing (read-only or disabled): light grey, dark text.
inline const QColor readOnlyFieldColour{0xE0, 0xE0, 0xE0};

// Gives every text field inside the window (line and text edits, editable combo boxes, spin boxes)
// the field look: the resting colour now, the focus colour on entering, the resting colour again on
// leaving. Entering a field also clears the clipboard, as the program always did; entering a box
// that takes at most five characters selects its text, so that typing replaces it. A line edit
// without a key filter gets the free one, so that no one-line field takes a control character or a
// line break; a multi-line box keeps its line breaks and tabs but no other control character.
// Called once per window after its controls are built; calling it again only adds
// fields created since.
void applyFieldLook(QWidget* window);

// Leaves one field out of the field look: it keeps the resting colour with or without the focus and
// entering it keeps the clipboard. Called before applyFieldLook reaches the field.
void keepRestingColour(QWidget* field);

// Leaves a field that shows a value but takes no typing out of the field look: it keeps the read-only
// colour with or without the focus. Called before applyFieldLook reaches the field.
void keepReadOnlyColour(QWidget* field);

// Paints a field's background (its palette's Base colour); disabled, the field keeps the read-only
// colour with dark text, so its value stays readable.
void paintField(QWidget* field, const QColor& colour);

// `characters` characters of ordinary text as a firm writes its names, streets and descriptions: in
// capitals, with spaces, accents and signs. Grids and fields measure their fields' lengths on it.
QString ordinaryText(int characters);
// The width a line edit needs to show `characters` characters of ordinary text whole, in its own
// font, with its frame, margins and caret.
int ordinaryFieldWidth(const QLineEdit* edit, int characters);

} // namespace ui
