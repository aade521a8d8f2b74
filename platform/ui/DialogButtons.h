#pragma once

#include <QString>
#include <array>

class QPushButton;
class QWidget;

namespace ui {

// The confirm and cancel picture buttons of a dialog, `bottone(0)` and `bottone(1)`, created as
// children of the dialog, named "bottone_0" and "bottone_1", pressed with Alt+O and Alt+X. The caller
// places them and wires their clicks. Empty tooltips give "Conferma (Alt-O)" and "Annulla (Alt-X)".
std::array<QPushButton*, 2> createDialogButtons(QWidget* dialog, const QString& confirmTooltip = {},
                                                const QString& cancelTooltip = {});

// Places a window at the centre of its screen's available area; dialogs call it when they load.
void centreOnScreen(QWidget* window);

} // namespace ui
