/*
 * Supplies the accessibility interfaces through which a screen reader walks the tabs of a tab bar
 * and the headings and cells of a lines grid, none of which are widgets.
 * installAccessibleInterfaces gives programInterface to Qt, which calls it to make a
 * TabBarInterface or a GridInterface for a matching object. Those two make their parts when first
 * asked for them, register them with Qt and keep the ids. A part holds a position and reads its
 * text, place and state from the live widget or model. Qt's registry owns the parts, so the
 * container deletes them by id when it goes, and a grid also when its model changes.
 */
#include "platform/ui/Accessibility.h"

#include "platform/ui/LinesGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTabBar>

namespace ui {

namespace {

// A caption as read aloud: "&Dettagli" is "Dettagli", "&&" an ampersand.
QString withoutAccessKey(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // "Uno && Due" becomes "Uno & Due": the first ampersand writes one out, and the step
            // below moves on to the second, which is then not written again.
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&') out += u'&';
            ++i;
            // After a single ampersand the letter is kept, so "&Dettagli" gives "Dettagli". An
            // ampersand at the very end has nothing after it and is dropped; the range check keeps
            // at() within the string.
            if (i < caption.size() && caption.at(i) != u'&') out += caption.at(i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

// Deletes the interfaces of `ids` from Qt's registry, which owns them once registered.
void deleteInterfaces(const QList<QAccessible::Id>& ids) {
    // An id whose interface is already gone from the registry looks up as null and is skipped, so
    // the list may hold ids that are no longer registered.
    for (QAccessible::Id id : ids)
        if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
}

// An interface that is not a widget of its own: a page tab, a grid's cell or heading. Its window and
// the parts it has none of are its parent's.
class PartInterface : public QAccessibleInterface {
public:
    // With no QObject behind it, a part cannot be found by Qt from an object, nor does it go away
    // with one. Whoever makes it must register it, keep its id and delete it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* up = parent();
        return up ? up->window() : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};

// ---- Tab bars ----

class PageTab : public PartInterface, public QAccessibleActionInterface {
public:
    PageTab(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // The pointer turns null when the bar is destroyed, and the index falls out of range when tabs
    // are removed. The part stands for a position, not for a particular tab: if the tabs are
    // reordered, it describes whichever is now at m_index.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QAccessibleInterface* parent() const override {
        return m_bar ? QAccessible::queryAccessibleInterface(m_bar.data()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
            return withoutAccessKey(m_bar->tabText(m_index));
        case QAccessible::Description:
            return m_bar->tabToolTip(m_index);
        case QAccessible::Help:
            return m_bar->tabWhatsThis(m_index);
        default:
            return {};
        }
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = m_bar->tabRect(m_index);
        // tabRect is in the bar's coordinates, while accessibility rectangles are in screen
        // coordinates.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = m_index == m_bar->currentIndex();
        s.selectable = true;
        s.selected = current;
        s.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        // The current tab has the focus only when its bar has the keys, not when a field of its
        // page (or anything else) has them.
        s.focused = current && m_bar->hasFocus();
        s.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        // A tab scrolled out of a crowded bar is still visible to Qt, but its rectangle lies
        // outside the bar's, so it counts as offscreen.
        s.offscreen = s.invisible || !m_bar->rect().intersects(m_bar->tabRect(m_index));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller gets a void pointer and treats it as the action interface. With two base
        // classes that base has an address of its own within the object, so the cast must be made
        // here, while the type is still known.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Press is the one action offered. Another name, a tab that no longer exists or a disabled
        // tab leaves the bar as it is.
        if (name == pressAction() && isValid() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A tab bar: its page tabs, then its own child widgets (the scroll arrows).
class TabBarInterface : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The page tabs have no object whose end would remove them from the registry, so they are
    // deleted here along with their bar's interface.
    ~TabBarInterface() override { deleteInterfaces(m_tabs); }

    // Tabs come first and child widgets after them, so widget numbers are shifted by the tab
    // count. With 4 tabs, child 5 is widget child 1, and indexOfChild turns widget child 1 back
    // into 5. Both methods must keep the same order.
    int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        if (index < bar()->count()) return tab(index);
        return QAccessibleWidget::child(index - bar()->count());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // Just the tabs made so far are searched, since one not yet made cannot be the interface
        // passed in. The list may be longer than the bar after tabs were removed, hence the second
        // bound.
        for (int i = 0; i < m_tabs.size() && i < bar()->count(); ++i)
            if (QAccessible::accessibleInterface(m_tabs.at(i)) == child) return i;
        // The -1 for an unknown child must be caught before the shift, or it would come out as the
        // number of the last tab.
        const int widget = QAccessibleWidget::indexOfChild(child);
        return widget < 0 ? -1 : bar()->count() + widget;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // tabAt gives -1 for a point on no tab; the bar's child widgets are then tried.
        const int at = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        if (at >= 0) return tab(at);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    QAccessibleInterface* tab(int index) const {
        // Fills the list up to the index, so that a place in the list is also the tab's index.
        // With one entry present, asking for tab 3 makes tabs 1, 2 and 3. Entries stay when the
        // bar loses tabs and serve again when it grows.
        while (m_tabs.size() <= index)
            m_tabs.append(QAccessible::registerAccessibleInterface(new PageTab(bar(), int(m_tabs.size()))));
        return QAccessible::accessibleInterface(m_tabs.at(index));
    }

    mutable QList<QAccessible::Id> m_tabs; // by tab index
};

// ---- Lines grids ----
//
// The grid's children are laid out as rows of (columns + 1): the first row is the corner and the
// column headings, every row after it a row heading and the row's cells; the open cell editor, when
// there is one, comes last.

enum class Part { Cell, ColumnHeading, RowHeading };

// Identifies one part of a grid in GridInterface::m_parts. The kind belongs to the key along with
// the numbers, and the unused number must be -1 each time, or the same heading would be stored
// under two keys.
struct PartKey {
    Part kind;
    int row;    // -1 for a column heading, and for the corner
    int column; // -1 for a row heading, and for the corner
    bool operator==(const PartKey&) const = default;
};

// QHash finds this overload through the namespace of PartKey, so the two must stay together. It
// covers the same three fields as the comparison, as equal keys must hash alike.
size_t qHash(const PartKey& key, size_t seed = 0) {
    return qHashMulti(seed, int(key.kind), key.row, key.column);
}

class GridHeading : public PartInterface {
public:
    // section -1 with Qt::Vertical is the corner above the row headings.
    GridHeading(QTableView* view, Qt::Orientation orientation, int section)
        : m_view(view), m_orientation(orientation), m_section(section) {}

    bool isValid() const override {
        if (!m_view || !m_view->model()) return false;
        // The corner has no section in the model, so it is valid for as long as the view has a
        // model.
        if (m_section < 0) return true;
        return m_section < (m_orientation == Qt::Horizontal ? m_view->model()->columnCount()
                                                            : m_view->model()->rowCount());
    }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || m_section < 0) return {};
        const int role = t == QAccessible::Name          ? Qt::DisplayRole
                         : t == QAccessible::Description ? Qt::ToolTipRole
                                                         : -1;
        // Texts other than name and description have no model role here and are empty.
        if (role < 0) return {};
        return m_view->model()->headerData(m_section, m_orientation, role).toString();
    }
    QRect rect() const override {
        if (!isValid()) return {};
        QHeaderView* header = this->header();
        if (m_section < 0) {
            // The corner starts just inside the view's frame and is as wide as the row headings
            // and as high as the column headings.
            const QPoint corner = m_view->mapToGlobal(QPoint(m_view->frameWidth(), m_view->frameWidth()));
            return QRect(corner,
                         QSize(m_view->verticalHeader()->width(), m_view->horizontalHeader()->height()));
        }
        // The position is relative to the header's viewport and already takes scrolling into
        // account, so it is mapped to the screen through that viewport and not through the grid.
        const int at = header->sectionViewportPosition(m_section);
        const int size = header->sectionSize(m_section);
        const QRect local = m_orientation == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                            : QRect(0, at, header->width(), size);
        return QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QHeaderView* header = this->header();
        // The section is tested first because the corner's -1 is no section to ask the header
        // about.
        s.invisible = !header->isVisible() || (m_section >= 0 && header->isSectionHidden(m_section));
        if (m_section < 0) s.invisible = s.invisible || !m_view->horizontalHeader()->isVisible();
        // rect() answers in screen coordinates, so its corner is mapped back into the header's
        // viewport before the two are compared.
        s.offscreen = s.invisible || !header->viewport()->rect().intersects(QRect(
                                         header->viewport()->mapFromGlobal(rect().topLeft()), rect().size()));
        return s;
    }

private:
    QHeaderView* header() const {
        return m_orientation == Qt::Horizontal ? m_view->horizontalHeader() : m_view->verticalHeader();
    }

    QPointer<QTableView> m_view;
    Qt::Orientation m_orientation;
    int m_section;
};

// One cell, known by row and column and not by a model index. After rows move, the same numbers
// would name other data, which is why GridInterface drops its cells on a model change.
class GridCell : public PartInterface, public QAccessibleTableCellInterface {
public:
    GridCell(QTableView* view, int row, int column) : m_view(view), m_row(row), m_column(column) {}

    bool isValid() const override {
        // Checks the upper bounds only; negative numbers are kept out by GridInterface before a
        // cell is made.
        return m_view && m_view->model() && m_row < m_view->model()->rowCount() &&
               m_column < m_view->model()->columnCount();
    }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
            return index().data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return index().data(Qt::ToolTipRole).toString();
        default:
            return {};
        }
    }
    QRect rect() const override {
        if (!isValid()) return {};
        // Empty for a hidden cell. When just the column is hidden, the fallback below takes its
        // place: a column position of -40 is raised to 0, and with a row height of 20 the result
        // is 0 wide and 20 high at the row's own position.
        QRect r = m_view->visualRect(index());
        // A cell of a hidden column has no width but keeps its row's place, so that a reader finds
        // the rows on screen from any column.
        if (r.isEmpty() && !m_view->isRowHidden(m_row))
            r = QRect(qMax(0, m_view->columnViewportPosition(m_column)), m_view->rowViewportPosition(m_row),
                      0, m_view->rowHeight(m_row));
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex cell = index();
        const Qt::ItemFlags flags = cell.flags();
        s.selectable = flags.testFlag(Qt::ItemIsSelectable);
        s.selected = isSelected();
        s.focusable = true;
        // The current cell has the focus while the grid itself has the keys; while its editor has
        // them, the editor is the one focused.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == cell;
        s.disabled = !flags.testFlag(Qt::ItemIsEnabled) || !m_view->isEnabled();
        s.editable = flags.testFlag(Qt::ItemIsEditable);
        s.readOnly = !s.editable;
        s.invisible = !m_view->isVisible() || m_view->isRowHidden(m_row) || m_view->isColumnHidden(m_column);
        // A cell scrolled out of view remains a child of the grid and is marked offscreen, so a
        // reader can still reach it.
        s.offscreen = s.invisible || !m_view->viewport()->rect().intersects(m_view->visualRect(cell));
        const QVariant check = cell.data(Qt::CheckStateRole);
        // A cell counts as checkable only if the model returns a check state for it. A partially
        // checked one is reported as mixed and not as checked.
        if (check.isValid()) {
            s.checkable = true;
            s.checked = check.toInt() == Qt::Checked;
            s.checkStateMixed = check.toInt() == Qt::PartiallyChecked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override {
        return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Needs a live view with a model, so callers test isValid() first.
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }

    QPointer<QTableView> m_view;
    int m_row;
    int m_column;
};

// The grid as a reader sees it: both a numbered list of children and a table addressed by row and
// column. Both ways end in part(), so a given cell or heading is the same interface however it was
// reached, until forgetParts() runs.
class GridInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridInterface(LinesGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridInterface() override { forgetParts(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // With 2 rows and 3 columns there are 3 * 4 = 12 parts, and 13 children while an editor is
    // open. Without a model the corner alone is left.
    int childCount() const override { return (rows() + 1) * (columns() + 1) + (editor() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        // The extra one for the row heading also keeps the divisor below from being zero when the
        // grid has no columns.
        const int perRow = columns() + 1;
        const int parts = (rows() + 1) * perRow;
        if (index < 0) return nullptr;
        // The editor's number is the one just past the parts, 12 in a grid of 2 rows and 3
        // columns. Anything beyond it, or that number with no editor open, is no child.
        if (index >= parts) {
            QWidget* open = editor();
            return index == parts && open ? QAccessible::queryAccessibleInterface(open) : nullptr;
        }
        // Taking one off each makes the heading row and the heading column -1. With 3 columns,
        // child 6 is row 6 / 4 - 1 = 0 and column 6 % 4 - 1 = 1; child 4 is row 0, column -1, the
        // heading of the first row.
        const int row = index / perRow - 1;
        const int column = index % perRow - 1;
        if (row < 0) return heading(Qt::Horizontal, column);
        if (column < 0) return heading(Qt::Vertical, row);
        return cell(row, column);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const int perRow = columns() + 1;
        // The editor is a real widget and is recognised by its object. The parts return null
        // there, so they cannot be mistaken for it.
        if (QWidget* open = editor(); open && child->object() == open) return (rows() + 1) * perRow;
        // Searches the parts made so far by their registered interface; the key then gives the
        // number without asking the part.
        for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) != child) continue;
            const auto [kind, row, column] = it.key();
            // The reverse of child(): with 3 columns, row 0 and column 1 give 1 * 4 + 1 + 1 = 6. A
            // change to the layout must be made in both methods and in childCount().
            if (kind == Part::Cell) return (row + 1) * perRow + column + 1;
            if (kind == Part::ColumnHeading) return column + 1;
            return (row + 1) * perRow; // a row heading, or the corner (row -1)
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint global(x, y);
        // The editor lies over the cells, so it is tried first; otherwise the cell beneath it
        // would be reported.
        if (QWidget* open = editor(); open && open->isVisible() &&
                                      QRect(open->mapToGlobal(QPoint(0, 0)), open->size()).contains(global))
            return QAccessible::queryAccessibleInterface(open);
        const QPoint inViewport = view()->viewport()->mapFromGlobal(global);
        if (view()->viewport()->rect().contains(inViewport)) {
            const QModelIndex at = view()->indexAt(inViewport);
            // A point in the viewport but past the last row or column hits no cell.
            return at.isValid() ? cell(at.row(), at.column()) : nullptr;
        }
        QHeaderView* top = view()->horizontalHeader();
        if (top->isVisible() && top->rect().contains(top->mapFromGlobal(global))) {
            const int column = top->logicalIndexAt(top->mapFromGlobal(global));
            return column >= 0 ? heading(Qt::Horizontal, column) : nullptr;
        }
        QHeaderView* side = view()->verticalHeader();
        if (side->isVisible() && side->rect().contains(side->mapFromGlobal(global))) {
            const int row = side->logicalIndexAt(side->mapFromGlobal(global));
            return row >= 0 ? heading(Qt::Vertical, row) : nullptr;
        }
        return nullptr;
    }

    // The table itself.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The check comes before cell() because part() makes and registers an interface for
        // whatever numbers it is given, and GridCell::isValid() does not turn down negative ones.
        if (row < 0 || column < 0 || row >= rows() || column >= columns()) return nullptr;
        return cell(row, column);
    }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (const QModelIndex& index : selectedIndexes())
            out << cell(index.row(), index.column());
        return out;
    }
    QString columnDescription(int column) const override {
        return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        return model() ? model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // Lists just the columns selected over all their rows. A few selected cells of a column appear
    // in selectedCells() but not here; selectedRows() works the same way for rows.
    QList<int> selectedColumns() const override {
        QList<int> out;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& index : s->selectedColumns())
                out << index.column();
        return out;
    }
    QList<int> selectedRows() const override {
        QList<int> out;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& index : s->selectedRows())
                out << index.row();
        return out;
    }
    bool isColumnSelected(int column) const override {
        QItemSelectionModel* s = view()->selectionModel();
        return s && s->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override {
        QItemSelectionModel* s = view()->selectionModel();
        return s && s->isRowSelected(row, view()->rootIndex());
    }
    // The -1 tells select() which direction is meant.
    bool selectRow(int row) override { return select(row, -1, true); }
    bool selectColumn(int column) override { return select(-1, column, true); }
    bool unselectRow(int row) override { return select(row, -1, false); }
    bool unselectColumn(int column) override { return select(-1, column, false); }
    // Rows or columns came or went: the cells and headings known so far are dropped, to be made
    // again for the rows as they now stand.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetParts(); }

    // Public because GridCell asks for its headings here. The number that does not apply is set to
    // -1, as PartKey requires.
    QAccessibleInterface* heading(Qt::Orientation orientation, int section) const {
        return part(orientation == Qt::Horizontal ? Part::ColumnHeading : Part::RowHeading,
                    orientation == Qt::Horizontal ? -1 : section,
                    orientation == Qt::Horizontal ? section : -1);
    }

private:
    // The constructor takes nothing but a LinesGrid, so the widget is known to be one.
    LinesGrid* view() const { return static_cast<LinesGrid*>(widget()); }
    QAbstractItemModel* model() const { return view()->model(); }
    int rows() const { return model() ? model()->rowCount(view()->rootIndex()) : 0; }
    int columns() const { return model() ? model()->columnCount(view()->rootIndex()) : 0; }
    QWidget* editor() const { return view()->cellEditor(); }
    QModelIndexList selectedIndexes() const {
        QItemSelectionModel* s = view()->selectionModel();
        return s ? s->selectedIndexes() : QModelIndexList();
    }
    QAccessibleInterface* cell(int row, int column) const { return part(Part::Cell, row, column); }
    // Returns the interface for a key, making and registering it on first use. Later calls look it
    // up by id, so a reader that asks twice gets the same object. Being made on demand, the parts
    // of a large grid cost nothing until someone asks for them.
    QAccessibleInterface* part(Part kind, int row, int column) const {
        const PartKey key{kind, row, column};
        auto it = m_parts.constFind(key);
        if (it == m_parts.cend()) {
            QAccessibleInterface* made = nullptr;
            if (kind == Part::Cell)
                made = new GridCell(view(), row, column);
            else if (kind == Part::ColumnHeading)
                made = new GridHeading(view(), Qt::Horizontal, column);
            else
                made = new GridHeading(view(), Qt::Vertical, row);
            // From here on Qt's registry owns the new interface, and the map keeps the id by which
            // it can be found and deleted.
            it = m_parts.insert(key, QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(it.value());
    }
    void forgetParts() {
        // The interfaces are deleted before the map is cleared, since the ids needed for it are in
        // the map. Pointers handed out earlier by part() are dead afterwards and must not be kept
        // across a model change.
        deleteInterfaces(m_parts.values());
        m_parts.clear();
    }
    // Selects or deselects a whole row when row is 0 or more, otherwise a whole column. The result
    // says whether the request was passed on to the selection model.
    bool select(int row, int column, bool on) {
        QItemSelectionModel* s = view()->selectionModel();
        // The selection model does not apply the view's selection mode, so a grid that allows no
        // selection has to be respected here.
        if (!s || !model() || view()->selectionMode() == QAbstractItemView::NoSelection) return false;
        const bool wholeRow = row >= 0;
        // One cell is enough to name the line, as the Rows or Columns flag widens it: selectRow(2)
        // uses the cell at row 2, column 0. The first cell of the line must therefore exist, so a
        // column cannot be selected in a grid without rows.
        const QModelIndex index =
            model()->index(wholeRow ? row : 0, wholeRow ? 0 : column, view()->rootIndex());
        // Also stops selectRow(-1), which arrives as row -1 and column -1.
        if (!index.isValid()) return false;
        QItemSelectionModel::SelectionFlags flags =
            wholeRow ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
        // In single selection mode the new line replaces the old selection; in the other modes it
        // is added to it.
        if (!on)
            flags |= QItemSelectionModel::Deselect;
        else if (view()->selectionMode() == QAbstractItemView::SingleSelection)
            flags |= QItemSelectionModel::ClearAndSelect;
        else
            flags |= QItemSelectionModel::Select;
        s->select(index, flags);
        return true;
    }

    // Filled from const methods such as child(), hence mutable.
    mutable QHash<PartKey, QAccessible::Id> m_parts;
};

// Defined down here because it needs GridInterface complete. A hidden header yields no heading
// cells, even though the headings remain children of the grid.
QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
    if (!isValid() || !m_view->horizontalHeader()->isVisible()) return {};
    // The cast relies on programInterface giving a LinesGrid a GridInterface, and on cells being
    // made only by GridInterface for its own grid. Making a GridCell for another table view would
    // break it.
    auto* grid = static_cast<GridInterface*>(QAccessible::queryAccessibleInterface(m_view.data()));
    return {grid->heading(Qt::Horizontal, m_column)};
}

QList<QAccessibleInterface*> GridCell::rowHeaderCells() const {
    if (!isValid() || !m_view->verticalHeader()->isVisible()) return {};
    auto* grid = static_cast<GridInterface*>(QAccessible::queryAccessibleInterface(m_view.data()));
    return {grid->heading(Qt::Vertical, m_row)};
}

// Qt calls this with the name of the object's class and then, while it gets null, with the names
// of its base classes. A class derived from QTabBar or LinesGrid is thus matched when its base
// comes up.
QAccessibleInterface* programInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("QTabBar")) {
        if (auto* bar = qobject_cast<QTabBar*>(object)) return new TabBarInterface(bar);
    }
    // The name is taken from the meta-object, so it includes the namespace and follows the class
    // if it is renamed.
    if (className == QLatin1String(LinesGrid::staticMetaObject.className())) {
        if (auto* grid = qobject_cast<LinesGrid*>(object)) return new GridInterface(grid);
    }
    // Null leaves the object to the other factories.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // The initialiser of a static local runs once, at the first call. Qt asks the factory
    // installed last before earlier ones, and keeps an interface once made for an object, so
    // widgets already queried before this point keep the one they have.
    static const bool installed = [] {
        QAccessible::installFactory(&programInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
