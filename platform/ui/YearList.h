#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace ui {

// The years a year list offers: "1998" to the year after the current one.
QStringList yearList();

// The months as the windows name them: "Gennaio" to "Dicembre".
const QStringList& monthNames();

// Makes a list that is not editable discard the characters typed into it while it is closed (a combo
// box would choose the first item that starts with them), so that its value changes only by choosing
// an item of the open list. The keys of the open list stay the list's.
void discardTypedCharacters(QComboBox* list);

// A year list `Combo1`: the years above, the current year chosen; typed characters are discarded
// (discardTypedCharacters), so the year changes only by choosing an item.
QComboBox* createYearCombo(QWidget* parent);

} // namespace ui
