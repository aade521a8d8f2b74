#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace ui {

// The years a year list offers: "1998" to the year after the current one.
QStringList yearList();

// The months as the windows name them: "Gennaio" to "Dicembre".
const QStringList& monthNames();

// Makes a list that is not editable discard the characters typed into it, closed or open (a combo
// box would choose the first item that starts with them, its open list would make that item current),
// so that its value changes only by the arrows, the paging keys, Return and the mouse. The list's view
// is the one it has now.
void discardTypedCharacters(QComboBox* list);

// A year list `Combo1`: the years above, the current year chosen; typed characters are discarded
// (discardTypedCharacters), so the year changes only by choosing an item.
QComboBox* createYearCombo(QWidget* parent);

} // namespace ui
