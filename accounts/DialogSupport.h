#pragma once

#include <QString>
#include <array>

class QDialog;
class QToolButton;
class QWidget;

// What the entry dialogs of the registers, the cash book, the accounts and the bills share.
namespace accounts {

// A refusal: the message ("Attenzione", or the application's title), then the focus in the field to
// correct (none: the focus stays where it was).
void refuseAt(QWidget* field, const QString& text, bool applicationTitle = false);

// The dialog centres itself, its picture buttons take no focus, and closing it brings the main
// window to the front.
void finishDialog(QDialog* dialog);

// The save and cancel picture buttons `Command3d1(1)` and `Command3d1(0)`, pressed with Alt+O and
// Alt+X; index 1 saves, index 0 cancels.
std::array<QToolButton*, 2> createCommandButtons(QDialog* dialog, const QString& saveTooltip);

} // namespace accounts
