#pragma once

#include <functional>

#include <QString>
#include <array>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QColor;
class QWidget;

namespace db {
class Recordset;
}

// What the article windows share: the searches by code and by description, and the description
// field of their entry dialogs.
namespace products {

// The like pattern of what the user typed: it matches the text literally, except that an apostrophe
// stands for any one character (so a stored apostrophe is found whatever its form).
QString typedPattern(const QString& typed);

// Asks a code with the code box and moves `articles` to the first article whose code begins with it;
// "Articolo con questo Codice non presente in archivio !" when none does. A cancel does nothing.
void findByCode(db::Recordset& articles);

// Asks a text to look for in the descriptions; the empty text when cancelled.
QString askDescription();

// Moves `articles` to the first article whose description is like `pattern`;
// "Articolo non presente in archivio !" when none is.
void findByDescription(db::Recordset& articles, const QString& pattern);

// Re-reads `articles` as every article whose description holds `pattern` anywhere, in code order,
// aside (ui::ListReadAside), then runs `then`.
void filterByDescription(db::Recordset& articles, const QString& pattern, std::function<void()> then = {});

// A description field: several lines with a vertical scroll bar, Tab moves on, at most 250 characters.
QPlainTextEdit* createDescriptionField(QWidget* parent);

// The entry dialogs' body: the frame of fields above, the confirm and cancel buttons at the lower
// right ("Conferma la memorizzazione (Alt-O)", "Annulla e esce (Alt-X)"; cancel closes the dialog)
// and the hidden mode box `Text2`. The dialog keeps its size.
struct EntryParts {
    std::array<QPushButton*, 2> bottone{};
    QLineEdit* Text2 = nullptr;
};
EntryParts layOutEntryDialog(QDialog* dialog, QWidget* frame);

// A field's background, enabled or disabled; a disabled field's text stays readable.
void paintField(QWidget* field, const QColor& colour);

} // namespace products
