#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>

namespace db {
class Recordset;
}

namespace ui {

class ColumnRoom;

// One column of an editable lines grid.
struct LineColumn {
    QString field; // field of the record set
    QString title; // heading
    int width = 0; // pixels; 0 leaves the default
    bool hidden = false;
    bool readOnly = false;
    QString accepted;  // the characters a cell may hold; empty: any
    // The lengths are measured on the cell's text as a typed key would leave it (a selected text is
    // replaced by the key), so a full cell whose text is selected can be typed over.
    int maxLength = 0; // no key passes that would make the cell longer than this; 0: no limit
    // No digit passes that would make the cell longer than this, while the other accepted characters
    // (the comma, the minus sign) pass at any length; 0: no limit.
    int digitLimit = 0;
    QString format;               // how a stored number is shown ("#########0.00"); empty: as stored
    Qt::Alignment alignment = {}; // default: left
    bool fills = false;           // takes the width the other columns leave (the description)
};

// The row being edited: the cells as texts, by field (lower case), and whether it is the add-new row.
struct LineRow {
    int row = -1;
    bool isNew = false;
    QHash<QString, QString> cells;
    QHash<QString, QString> before; // the cells when the row was entered
    QString text(const QString& field) const { return cells.value(field.toLower()); }
    void set(const QString& field, const QString& value) { cells.insert(field.toLower(), value); }
};

// An editable grid bound to a record set, as the document editors use it for their lines: the
// stored rows, then an empty add-new row. Edits are buffered per row: entering a row starts its
// buffer, leaving it (or commitPending()) stores it through the set with one edit/update (addNew for
// the add-new row). Each cell's text is held to its column's characters and length as typed or
// pasted. A locked grid shows the rows only.
//
// At the keyboard it is a datasheet: Tab and Shift+Tab move from cell to cell over the editable
// columns; Tab or Enter on the last one, or Down, leaves the row (the add-new row is stored and a
// fresh one opens with the cursor in its first cell). Esc undoes the cell being typed, a second Esc
// the whole row. Typing always goes into the current cell; a click below the rows makes the add-new
// row current.
//
// A cell being typed when a command takes the keys (commitPending() stores its row first: a print,
// a picker, a prompt) keeps its text and caret: when the keys come back to the grid on that cell,
// its editor opens again as it was, so the next key goes on with the text.
//
// Hooks: afterEdit runs after the user typed into a cell and left it (the row's cells may be changed
// by it; it returns false to refuse the text, which then stays in its cell with the cursor until it
// is corrected or undone: the row cannot be stored or left meanwhile); beforeStore runs before a row
// is written (it may set hidden cells; false keeps the row unstored). The raw stored value of a cell
// is in RawRole.
class LinesGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit LinesGrid(QWidget* parent = nullptr);

    void setRecordset(db::Recordset* rs);
    db::Recordset* recordset() const { return m_rs; }
    void setColumns(const QList<LineColumn>& columns);
    const QList<LineColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    void setLocked(bool locked);
    bool locked() const { return m_locked; }

    std::function<bool(LineRow& row, const QString& field)> afterEdit;
    std::function<bool(LineRow& row)> beforeStore;

    // Stores the row being edited, the open cell editor first. False when the row was refused (it
    // stays pending, the message shown) or a cell holds refused text (the cursor goes back to it).
    bool commitPending();
    // Drops the row being edited.
    void discardPending();
    // The cell whose editor commitPending() closed while the keys were away, as the rows now stand;
    // invalid when there is none (the user moved on, its row is gone).
    QModelIndex typingCell() const;
    // Gives the grid the keys: the cell being typed when a command took them, under the cursor, opens
    // again with its text and caret; otherwise the grid itself takes them.
    void takeKeys();
    bool hasPending() const { return m_pending.row >= 0; }
    // The editor of the cell being typed; null when no cell editor is open.
    QWidget* cellEditor() const { return m_editor; }
    // A cell of the row being edited holds text its rule refused.
    bool hasRefusal() const { return m_refused >= 0; }
    // Makes the refused cell current again, its editor open on the text typed.
    void focusRefusal();
    // Re-reads the record set and the grid.
    void requery();
    // With no current cell, the cursor goes on the add-new row's first cell, never on a stored line
    // (a locked grid has no add-new row: nothing changes). Entering the grid does it too.
    void placeCursor();
    // Rows stored (the add-new row not counted).
    int storedRows() const;

    // Sets a cell as the user would: the row is entered and afterEdit runs (a refused text stays in
    // the cell). False when the cell cannot take it (locked, no such cell, the row being edited
    // cannot be stored).
    bool editCell(int row, const QString& field, const QString& text);

signals:
    void rowStored(int row);
    // A heading was clicked: the owner re-queries in that field's order.
    void sortRequested(const QString& field);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString&) override {} // a typed key never jumps to another row

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;
    enum class Move { Next, Previous, Down, Up };

    QVariant cellValue(int row, int column, int role) const;
    QString storedText(int row, const QString& field) const;
    bool setCell(int row, int column, const QString& text);
    bool commitText(int row, int column, const QString& text, bool typed, bool again);
    bool commitEditor(bool again);
    void closeCellEditor();
    void enterRow(int row);
    bool storePending();
    void clearRefusal();
    // Reopens the editor of the cell being typed when a command took the keys, as it was; true when
    // it did (the cursor is on that cell).
    bool resumeTyping();
    void keepTyping(); // the open editor's cell, text and caret, for resumeTyping()
    void reloadRows(); // the open cell editor closed first
    // Keys of the open cell editor and of the grid: true when handled.
    bool navigationKey(QKeyEvent* event);
    bool acceptsKey(const QKeyEvent* event, const QString& textAfterKey, int column) const;
    void move(Move step);
    void escape();
    void goTo(int row, int column);
    int editableColumn(int from, int step) const; // the next editable column from `from` (excluded)
    int addNewRow() const;                        // -1 when locked

    db::Recordset* m_rs = nullptr;
    QList<LineColumn> m_columns;
    ColumnRoom* m_room = nullptr; // shares the width out, every column as wide as its texts
    Model* m_model = nullptr;
    Delegate* m_delegate = nullptr;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editorIndex;
    QString m_cellUndo; // the text of the cell being typed when its editor opened
    LineRow m_pending;
    int m_refused = -1;    // the column of the pending row whose text was refused
    QString m_refusedText; // that text
    QString m_refusedUndo; // the cell's text before it
    // The cell being typed when commitPending() closed its editor: its row by the record set's row
    // id (-1: the add-new row), its field, and the editor's text and caret.
    struct Typing {
        qint64 rowId = -1;
        int row = -1;
        QString field;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    std::optional<Typing> m_typing;
    bool m_locked = false;
    bool m_storing = false;
    bool m_committing = false;
    bool m_closingEditor = false;
};

} // namespace ui
