#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace ui {

// The years a year list offers: "1998" to the year after the current one.
QStringList yearList();

// The months as the windows name them: "Gennaio" to "Dicembre".
const QStringList& monthNames();

// A year list `Combo1`: the years above, the current year chosen; typed characters are discarded
// (the list is not editable), so the year changes only by choosing an item.
QComboBox* createYearCombo(QWidget* parent);

} // namespace ui
