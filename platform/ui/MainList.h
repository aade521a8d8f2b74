#pragma once

class QAbstractItemView;

namespace ui {

// Makes `list` the main content of its window, the control the keys are in:
// - the window opens with the focus in the list, on its current row (the first row when it has
//   none), so that the arrow keys move at once, and in the column its rows are ordered by where the
//   list shows it (the names of a list by name), so that letters typed find there;
// - the list takes the focus by Tab and gives it up to Tab and Shift+Tab (the arrows move inside
//   it), so that Tab from any control of the window comes round to it.
// The list window patterns (the customer and supplier lists, the lookup tables, the task windows of
// the products and the accounts, the other lists) call it for their list.
void makeMainList(QAbstractItemView* list);

} // namespace ui
