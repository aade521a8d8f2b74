#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace docframe {

class LineTarget;

// What the editors ask of the rest of the program without including it.
struct TextRequest {
    QString caption;
    QString prompt;
    int maxLength = 0;
    bool articleCode =
        false; // the program's bar-code box (codes and bar codes): caption and prompt are its own
};

// The input boxes: the program's code box for an article code, its text input box for any other text
// (ui::TextPrompt). A different way of asking may be installed in their place. Returns "" when the
// user cancels.
using AskText = std::function<QString(const TextRequest&)>;
void setAskText(AskText ask);
QString askText(const TextRequest& request);
// Asks "Ricerca per numero" in the text input box; the number the answer begins with (0 when it
// begins with none), nothing when the user typed nothing or cancelled.
std::optional<double> askNumber();

// The dialogs that write lines into a document (pickers, import dialogs) register here by class
// name; an editor's button opens the one registered, handing it the document as a line target.
// A button whose dialog is not registered does nothing.
using LineDialog = std::function<void(LineTarget& target)>;
void registerLineDialog(const QString& className, LineDialog open);
bool openLineDialog(const QString& className, LineTarget& target);

// Today's date as the editors see it (numbering year, closing date); tests may fix it.
QDate today();
void setToday(std::optional<QDate> date);

} // namespace docframe
