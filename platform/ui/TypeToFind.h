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

// Gives a drop-down list of several columns its open list: a table of the model's columns, a row
// chosen whole, no cell editable. The rows are in the order of the column the box shows (a list of
// names), so text typed in the open list makes current the first row whose shown column starts with
// it; with `numberColumn`, a text that starts with a digit finds in that column instead (a party's
// number beside its name). A row becomes current only when the user reaches it. The view belongs to
// the box; the caller sets its sizes.
TypeToFindView* showAsTypeToFindList(QComboBox* box, std::optional<int> numberColumn = std::nullopt);

} // namespace ui
