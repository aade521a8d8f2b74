#pragma once

#include "platform/ui/TypeAhead.h"

#include <QString>
#include <QTableView>

#include <functional>
#include <optional>

class QComboBox;

namespace ui {

// A list that finds its rows by what is typed into it: the keys typed in quick succession (within the
// application's keyboard input interval) make one text, and each key hands the whole text so far to
// `find`, which makes current the first row, in the list's order, that starts with it. A pause starts
// a new text. Without `find` the keys find nothing.
class TypeToFindView : public QTableView {
public:
    using QTableView::QTableView;

    std::function<void(const QString& typed)> find;

    void keyboardSearch(const QString& search) override;

private:
    TypedText m_typed;
};

// The first row of the model whose text in `column` starts with `typed` (any case); invalid when none.
QModelIndex firstStartingWith(const QAbstractItemModel* model, int column, const QString& typed);

// A list given the focus without a current row makes its first row current, unselected: a row the
// user never reached, which Enter in a drop-down's open list would then take. After this call the
// list keeps no current row until the user reaches one (an arrow key, a typed text that finds one, a
// click) or its owner sets one. Calling it again on the same list does nothing more.
void currentOnlyWhenReached(QAbstractItemView* list);

// The entry of a drop-down box whose shown column starts with `typed` (any case), the first in the
// list's order; with `numberColumn`, a text that starts with a digit finds in that column instead.
// Invalid when none does. A name in a list over a record set (ui::RecordsetModel) is searched through
// the set (findFirst), which moves its current row to the entry found.
QModelIndex entryStartingWith(const QComboBox* box, const QString& typed, std::optional<int> numberColumn);

// Gives a drop-down list of several columns its open list: a table of the model's columns, a row
// chosen whole, no cell editable. The rows are in the order of the column the box shows (a list of
// names), so text typed in the open list makes current the first row whose shown column starts with
// it; with `numberColumn`, a text that starts with a digit finds in that column instead (a party's
// number beside its name). A row becomes current only when the user reaches it. The view belongs to
// the box; the caller sets its sizes.
TypeToFindView* showAsTypeToFindList(QComboBox* box, std::optional<int> numberColumn = std::nullopt);

// What a closed drop-down box does with the letters typed into it (typeToFindWhileClosed).
struct ClosedBoxTyping {
    // A text that starts with a digit finds in this column (a party's number) instead of the shown one.
    std::optional<int> numberColumn;
    // Letters that find no entry: dropped, so that the box only ever shows an entry (a pick-only
    // list), or typed as they are (a box that also takes a text of its own).
    bool freeText = false;
    // Runs before the first letter of a text is looked up: reads the rows afresh, the text shown kept.
    std::function<void()> beforeFinding;
    // Takes what the box shows, as choosing that row in the open list does: the row found, or -1 for
    // a text of its own (freeText) that names no row.
    std::function<void(int row)> take;
    // A pick-only box given Tab, Enter or a command key on a text that names no entry: nothing is
    // taken and the box shows again what it showed before; this runs after, with the text typed.
    std::function<void(const QString& typed)> noEntry;
    // For a box whose rows are read aside (beforeFinding may begin the read): runs `step` once the
    // rows being read are there, at once when none are being read. Meanwhile the letters typed are
    // found in the rows at hand (none, the first time) and found again in the rows read once they
    // come, as if typed then; Tab, Enter or a command key takes what the text finds in them, and the
    // keys typed into the box after Enter wait for it. Without it the rows are always there.
    std::function<void(std::function<void()> step)> whenRead;
};

// Lets a closed drop-down box take typed letters as its open list does: the letters typed make one
// text (in a pick-only box the first of them starts a new one whatever the box showed; with
// `freeText`, the text before the cursor or the part selected goes on), and the first entry that
// starts with it (its number, for a text that starts with a digit, with `numberColumn`) shows in the
// box, the part not typed selected; while no entry starts with it, the box shows the text typed and
// no entry. Backspace takes the last letter typed back, and only those: a pick-only box takes no key
// that would edit the entry it shows into a name no entry has (Backspace, Delete, cut, paste, undo).
// Tab, Enter or a command key takes what the box shows (`take`): an entry, or with `freeText` the
// text as it is; a pick-only box takes no text that names no entry (`noEntry`). Esc, a click
// elsewhere or opening the list gives the box back the text it showed before the first letter. The
// keys of an open list stay the list's. No letter is lost while the rows are read (`whenRead`).
void typeToFindWhileClosed(QComboBox* box, ClosedBoxTyping how);

// A drop-down box asked to open its list while it has no row (its rows are still being read): `open`
// opens it once the first rows are in its model, unless the user has gone on meanwhile (a key typed,
// the focus moved). Asked again while it waits, the same wait goes on.
void openWhenRowsCome(QComboBox* box, std::function<void()> open);

} // namespace ui
