#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Runs a modal window of another subsystem, registered with ui::Windows, by its class name: `prepare`
// sets its controls (found by objectName) once it is built and before it shows; `collect` reads them
// when it has closed, with the dialog's result (QDialog::Accepted or Rejected), before it is
// destroyed. Returns false, doing nothing, when no window of that name is registered.
bool execByName(const QString& className, const std::function<void(QWidget&)>& prepare,
                const std::function<void(QWidget&, int result)>& collect = {});

} // namespace ui

namespace ui {

// The program's two input boxes, opened by name: the text box `boxinputta` with its caption, prompt
// and longest text, and the code (bar-code) box `boxinputta2`. Each returns the confirmed text of
// its field `testo`, or the empty text when cancelled (callers then do nothing).
QString inputText(const QString& caption, const QString& prompt, int maxLength);
QString inputCode();

} // namespace ui
