#include "platform/ui/LinesGrid.h"
#include "platform/ui/CellDelegate.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>

namespace ui {

namespace {

// Keeps a cell to one line (control characters and line breaks are dropped, as in every one-line
// field) and holds its whole text to its column's characters; a text that grows by more than one key at
// once (a paste) is also held to the column's lengths, which the key filter applies to typed keys.
class CellValidator : public QValidator {
public:
    CellValidator(const LineColumn& column, QLineEdit* edit) : QValidator(edit), m_column(column) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
    }
    State validate(QString& input, int& pos) const override {
        keepToOneLine(input, pos);
        if (!m_column.accepted.isEmpty())
            for (const QChar c : input)
                if (!m_column.accepted.contains(c)) return Invalid;
        if (input.size() <= m_last.size() + 1) return Acceptable;
        if (m_column.maxLength > 0 && input.size() > m_column.maxLength) return Invalid;
        if (m_column.digitLimit > 0)
            for (int i = m_column.digitLimit; i < input.size(); ++i)
                if (input[i].isDigit()) return Invalid;
        return Acceptable;
    }

private:
    LineColumn m_column;
    QString m_last;
};

// The editor's text as a typed key leaves it: the key replaces the selection, or goes in at the cursor.
QString typedInto(const QLineEdit& edit, const QString& key) {
    QString text = edit.text();
    if (edit.hasSelectedText())
        text.replace(edit.selectionStart(), edit.selectedText().size(), key);
    else
        text.insert(edit.cursorPosition(), key);
    return text;
}

// The window the grid is in, as the user sees it: its frame inside the main window, or its own window.
QWidget* frameOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) return w;
    return widget;
}

} // namespace

class LinesGrid::Model : public QAbstractTableModel {
public:
    explicit Model(LinesGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || m_readFailed) return {};
        try {
            return m_grid->cellValue(index.row(), index.column(), role);
        } catch (const db::DbError& e) {
            // Lines that cannot be read are said once, not at every painting, until a reload.
            m_readFailed = true;
            reportDataError(e);
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_grid->m_columns.size())
            return m_grid->m_columns[section].title;
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section < m_grid->storedRows() ? QVariant(QString()) : QVariant(QStringLiteral("*"));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!m_grid->m_locked && !m_grid->m_columns[index.column()].readOnly) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        return m_grid->setCell(index.row(), index.column(), value.toString());
    }
    void reload() {
        m_readFailed = false;
        const int rows = shownRows(); // read before the reset: a failed read leaves the view whole
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // The add-new row became a stored row: a new add-new row follows it.
    void appended(int row) {
        const int rows = shownRows();
        beginInsertRows({}, row + 1, row + 1);
        m_rows = rows;
        endInsertRows();
        rowChanged(row);
    }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

private:
    int shownRows() const { return m_grid->storedRows() + (m_grid->m_locked ? 0 : 1); }
    LinesGrid* m_grid;
    int m_rows = 0;
    mutable bool m_readFailed = false;
};

class LinesGrid::Delegate : public CellDelegate {
public:
    explicit Delegate(LinesGrid* grid) : CellDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setValidator(new CellValidator(m_grid->m_columns[index.column()], edit));
        // A text the validator trims (a paste losing its line breaks) empties the editor's undo
        // history and with it the modified flag; whatever the user edits is still a typed text.
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
        m_grid->m_editor = edit;
        m_grid->m_editorIndex = index;
        m_grid->m_cellUndo = index.data(Qt::EditRole).toString();
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (!edit->isModified()) edit->setText(index.data(Qt::EditRole).toString());
    }
    // The view's own commits (another cell clicked): what was typed goes through the cell's rule.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        m_grid->commitText(index.row(), index.column(), edit->text(), edit->isModified(), false);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(object);
        if (!edit || edit != m_grid->m_editor) return QStyledItemDelegate::eventFilter(object, event);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (m_grid->navigationKey(key)) return true;
            if (!m_grid->acceptsKey(key, typedInto(*edit, key->text()), m_grid->m_editorIndex.column()))
                return true;
            return false;
        }
        case QEvent::ShortcutOverride: {
            // The grid's keys are the cell's, not a window shortcut's.
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                event->accept();
                return true;
            }
            return QStyledItemDelegate::eventFilter(object, event);
        }
        case QEvent::FocusOut: {
            // Focus taken by a message box, or moved inside the grid (a click on another cell, which
            // the grid's current change handles): the editor stays as it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (m_grid->m_committing || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason || QApplication::activeModalWidget() ||
                QApplication::activePopupWidget())
                return false;
            // Focus taken by another window (a child window of the main window coming forward): the
            // editor keeps its text uncommitted, and the window gives the focus back to it on return.
            QWidget* to = QApplication::focusWidget();
            if (to && (to == m_grid || m_grid->isAncestorOf(to))) return false;
            QWidget* frame = frameOf(m_grid);
            if (!to || (to != frame && !frame->isAncestorOf(to))) return false;
            // Focus taken by a command of the window (its access key moves the focus onto it): the
            // text goes into the row, and the cell goes on being typed when the keys come back.
            m_grid->keepTyping();
            m_grid->commitEditor(false);
            return false;
        }
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    LinesGrid* m_grid;
};

LinesGrid::LinesGrid(QWidget* parent) : QTableView(parent) {
    m_model = new Model(this);
    m_delegate = new Delegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < m_columns.size() && commitPending()) emit sortRequested(m_columns[section].field);
    });
}

void LinesGrid::reloadRows() {
    closeCellEditor();
    m_model->reload();
}

void LinesGrid::setRecordset(db::Recordset* rs) {
    closeCellEditor();
    m_pending = {};
    clearRefusal();
    m_rs = rs;
    m_model->reload();
}

void LinesGrid::setColumns(const QList<LineColumn>& columns) {
    reloadRows();
    m_columns = columns;
    m_model->reload();
    QList<ColumnClaim> claims;
    for (int i = 0; i < m_columns.size(); ++i) {
        setColumnHidden(i, m_columns[i].hidden);
        if (m_columns[i].width > 0) setColumnWidth(i, m_columns[i].width);
        claims << ColumnClaim{.own = m_columns[i].width, .fills = m_columns[i].fills};
    }
    // Each column at least as wide as the texts of the rows it shows; a filling one takes the rest.
    if (!m_room) m_room = new ColumnRoom(this);
    m_room->setClaims(claims);
}

int LinesGrid::columnOf(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void LinesGrid::setLocked(bool locked) {
    if (locked) discardPending();
    m_locked = locked;
    reloadRows();
}

int LinesGrid::storedRows() const {
    return m_rs && m_rs->isOpen() ? m_rs->recordCount() : 0;
}

int LinesGrid::addNewRow() const {
    return m_locked ? -1 : storedRows();
}

QString LinesGrid::storedText(int row, const QString& field) const {
    const int fieldIndex = m_rs->fieldIndex(field);
    if (fieldIndex < 0) return {};
    const int column = columnOf(field);
    return RecordsetModel::displayText(m_rs->valueAt(row, fieldIndex),
                                       column >= 0 ? m_columns[column].format : QString());
}

QVariant LinesGrid::cellValue(int row, int column, int role) const {
    const LineColumn& c = m_columns[column];
    if (role == Qt::TextAlignmentRole)
        return QVariant(c.alignment ? c.alignment : (Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != RawRole) return {};
    if (m_pending.row == row && role != RawRole) return m_pending.text(c.field);
    if (row >= storedRows()) return role == RawRole ? QVariant() : QVariant(QString());
    if (role == RawRole) {
        const int fieldIndex = m_rs->fieldIndex(c.field);
        return fieldIndex < 0 ? QVariant() : m_rs->valueAt(row, fieldIndex);
    }
    return storedText(row, c.field);
}

void LinesGrid::enterRow(int row) {
    if (m_pending.row == row) return;
    LineRow entered;
    entered.row = row;
    entered.isNew = row >= storedRows();
    if (m_rs && m_rs->isOpen())
        for (const QString& name : m_rs->fieldNames())
            entered.set(name, entered.isNew ? QString() : storedText(row, name));
    for (const LineColumn& c : m_columns)
        if (!entered.cells.contains(c.field.toLower())) entered.set(c.field, QString());
    entered.before = entered.cells;
    m_pending = entered;
}

void LinesGrid::clearRefusal() {
    m_refused = -1;
    m_refusedText.clear();
    m_refusedUndo.clear();
}

bool LinesGrid::setCell(int row, int column, const QString& text) {
    if (m_locked || !m_rs) return false;
    if (m_pending.row >= 0 && m_pending.row != row && (hasRefusal() || !storePending())) return false;
    enterRow(row);
    const QString field = m_columns[column].field;
    const QString previous = m_pending.text(field);
    m_pending.set(field, text);
    bool accepted = true;
    if (afterEdit) {
        m_committing = true;
        accepted = afterEdit(m_pending, field);
        m_committing = false;
    }
    if (accepted) {
        if (m_refused == column) clearRefusal();
    } else {
        // The refused text stays in its cell; undoing it gives back what the cell held before.
        m_pending.set(field, text);
        if (m_refused != column) m_refusedUndo = previous;
        m_refused = column;
        m_refusedText = text;
    }
    m_model->rowChanged(row);
    return true;
}

bool LinesGrid::commitText(int row, int column, const QString& text, bool typed, bool again) {
    const bool refusedCell = m_refused == column && m_pending.row == row;
    if (!typed && !refusedCell) return true; // nothing typed: the cell is left as it was
    // The same refused text is told only when the user asks to leave the cell again.
    if (refusedCell && text == m_refusedText && !again) return false;
    if (!setCell(row, column, text)) return false;
    return !hasRefusal();
}

bool LinesGrid::editCell(int row, const QString& field, const QString& text) {
    const int column = columnOf(field);
    if (column < 0 || row < 0 || row >= m_model->rowCount()) return false;
    return setCell(row, column, text);
}

bool LinesGrid::commitEditor(bool again) {
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    if (!edit) return !hasRefusal();
    if (!m_editorIndex.isValid()) {
        closeCellEditor();
        return !hasRefusal();
    }
    if (!commitText(m_editorIndex.row(), m_editorIndex.column(), edit->text(), edit->isModified(), again)) {
        edit->setFocus();
        return false;
    }
    closeCellEditor();
    return true;
}

void LinesGrid::closeCellEditor() {
    QWidget* editor = m_editor;
    m_editor = nullptr;
    m_editorIndex = QPersistentModelIndex();
    // The focus the closing editor hands to the grid is no coming back of the keys.
    const QScopedValueRollback closing(m_closingEditor, true);
    if (editor) QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void LinesGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    // The grid moves its cursor itself: the delegate's hints to edit the next cell are not followed.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
}

bool LinesGrid::storePending() {
    if (m_pending.row < 0 || m_storing) return true;
    if (hasRefusal()) return false;
    if (m_pending.cells == m_pending.before) {
        m_pending = {};
        return true;
    }
    if (beforeStore && !beforeStore(m_pending)) return false;
    m_storing = true;
    const LineRow row = m_pending;
    try {
        if (!row.isNew) m_rs->setAbsolutePosition(row.row);
        db::RowEdit edit(*m_rs, row.isNew ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
        for (const QString& name : m_rs->fieldNames()) {
            const QString key = name.toLower();
            if (!row.cells.contains(key)) continue;
            if (!row.isNew && row.cells.value(key) == row.before.value(key)) continue;
            if (row.isNew && row.cells.value(key).isEmpty()) continue;
            m_rs->setField(name, row.cells.value(key));
        }
        edit.commit();
    } catch (const db::DbError& e) {
        m_storing = false;
        Messages::refuse(e.text());
        return false;
    }
    m_storing = false;
    m_pending = {};
    // The add-new row being typed is a stored row now: the cell is found again by its row id.
    if (m_typing && m_typing->rowId < 0 && m_typing->row == row.row) m_typing->rowId = m_rs->lastModified();
    if (row.isNew && !m_locked)
        m_model->appended(row.row);
    else
        m_model->rowChanged(row.row);
    emit rowStored(row.row);
    return true;
}

bool LinesGrid::commitPending() {
    // A command stores the row: the cell being typed goes on when the keys come back from it.
    keepTyping();
    if (!commitEditor(false) || hasRefusal()) {
        focusRefusal();
        return false;
    }
    return storePending();
}

void LinesGrid::keepTyping() {
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    if (!edit || !m_editorIndex.isValid()) return;
    const int row = m_editorIndex.row();
    m_typing = Typing{.rowId = row < storedRows() ? m_rs->rowIdAt(row) : -1,
                      .row = row,
                      .field = m_columns[m_editorIndex.column()].field,
                      .text = edit->text(),
                      .cursor = edit->cursorPosition(),
                      .selectionStart = edit->selectionStart(),
                      .selectionLength = int(edit->selectedText().size())};
}

QModelIndex LinesGrid::typingCell() const {
    if (!m_typing || m_locked) return {};
    const int column = columnOf(m_typing->field);
    if (column < 0) return {};
    const int stored = storedRows();
    int row = -1;
    if (m_typing->rowId < 0)
        row = m_typing->row == addNewRow() ? m_typing->row : -1; // the add-new row, still unstored
    else if (m_typing->row < stored && m_rs->rowIdAt(m_typing->row) == m_typing->rowId)
        row = m_typing->row;
    else
        for (int r = 0; r < stored && row < 0; ++r)
            if (m_rs->rowIdAt(r) == m_typing->rowId) row = r;
    return row >= 0 && row < m_model->rowCount() ? m_model->index(row, column) : QModelIndex();
}

void LinesGrid::takeKeys() {
    if (!resumeTyping()) setFocus(Qt::OtherFocusReason);
}

bool LinesGrid::resumeTyping() {
    if (m_closingEditor || m_editor || !isVisible()) return false;
    const QModelIndex cell = typingCell();
    if (!cell.isValid() || cell != currentIndex()) return false;
    const Typing typing = *std::exchange(m_typing, std::nullopt);
    edit(cell);
    auto* box = qobject_cast<QLineEdit*>(m_editor.data());
    if (!box) return false;
    box->setText(typing.text);
    // A text the cell shows otherwise once stored ("12," as "12,00000") is still the one typed.
    box->setModified(typing.text != cell.data(Qt::EditRole).toString());
    if (typing.selectionLength <= 0)
        box->setCursorPosition(typing.cursor);
    else if (typing.cursor == typing.selectionStart) // selected leftwards: the caret at its start
        box->setSelection(typing.selectionStart + typing.selectionLength, -typing.selectionLength);
    else
        box->setSelection(typing.selectionStart, typing.selectionLength);
    box->setFocus(Qt::OtherFocusReason);
    return true;
}

void LinesGrid::focusRefusal() {
    if (!hasRefusal() || m_pending.row < 0) return;
    const QModelIndex cell = m_model->index(m_pending.row, m_refused);
    if (currentIndex() != cell) setCurrentIndex(cell);
    if (m_editor && m_editorIndex == cell) {
        m_editor->setFocus();
        return;
    }
    closeCellEditor();
    edit(cell);
}

void LinesGrid::discardPending() {
    closeCellEditor();
    const int row = m_pending.row;
    m_pending = {};
    clearRefusal();
    if (row >= 0 && row < m_model->rowCount()) m_model->rowChanged(row);
}

void LinesGrid::requery() {
    discardPending();
    if (m_rs && m_rs->isOpen()) m_rs->refresh();
    m_model->reload();
}

void LinesGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The view commits an open editor through the delegate and closes it first.
    QTableView::currentChanged(current, previous);
    // The cursor gone to another cell: the text typed there stays what its row stored.
    if (m_typing && current.isValid() && current != typingCell()) m_typing.reset();
    if (m_pending.row >= 0 && current.isValid()) {
        // A refused text keeps the cursor in its cell; a row that cannot be stored keeps it in the row.
        if (hasRefusal() && (current.row() != m_pending.row || current.column() != m_refused)) {
            focusRefusal();
            return;
        }
        if (current.row() != m_pending.row) {
            const int back = m_pending.row;
            if (!storePending()) {
                setCurrentIndex(
                    m_model->index(back, previous.isValid() ? previous.column() : current.column()));
                return;
            }
        }
    }
    if (m_rs && current.isValid() && current.row() < storedRows()) m_rs->setAbsolutePosition(current.row());
}

// ---------------------------------------------------------------------------------------------
// The keyboard

int LinesGrid::editableColumn(int from, int step) const {
    for (int c = from + step; c >= 0 && c < m_columns.size(); c += step)
        if (!m_columns[c].hidden && !m_columns[c].readOnly && !isColumnHidden(c)) return c;
    return -1;
}

bool LinesGrid::acceptsKey(const QKeyEvent* event, const QString& textAfterKey, int column) const {
    if (column < 0 || column >= m_columns.size()) return true;
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    const LineColumn& c = m_columns[column];
    const QChar key = typed.at(0);
    if (!c.accepted.isEmpty() && !c.accepted.contains(key)) return false;
    // The lengths are measured on the cell as the key leaves it: a selected text is typed over.
    if (c.maxLength > 0 && textAfterKey.size() > c.maxLength) return false;
    if (c.digitLimit > 0 && key.isDigit() && textAfterKey.size() > c.digitLimit) return false;
    return true;
}

bool LinesGrid::navigationKey(QKeyEvent* event) {
    if (m_locked || m_columns.isEmpty()) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Tab:
        move(mods & Qt::ShiftModifier ? Move::Previous : Move::Next);
        return true;
    case Qt::Key_Backtab:
        move(Move::Previous);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move(Move::Next);
        return true;
    case Qt::Key_Down:
        move(Move::Down);
        return true;
    case Qt::Key_Up:
        move(Move::Up);
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    default:
        return false;
    }
}

void LinesGrid::goTo(int row, int column) {
    if (row < 0 || column < 0 || row >= m_model->rowCount()) return;
    const QModelIndex target = m_model->index(row, column);
    setCurrentIndex(target);
    if (currentIndex() != target) return; // the row being edited could not be left
    scrollTo(target);
    if (!m_editor) edit(target);
}

void LinesGrid::move(Move step) {
    const QModelIndex at = currentIndex();
    const int first = editableColumn(-1, 1);
    if (!at.isValid()) {
        goTo(addNewRow(), first);
        return;
    }
    if (!commitEditor(true)) return; // refused: the cursor stays in the cell
    const int row = at.row();
    const int column = at.column();
    switch (step) {
    case Move::Next:
        if (const int next = editableColumn(column, 1); next >= 0) {
            goTo(row, next);
            return;
        }
        break;
    case Move::Previous:
        if (const int before = editableColumn(column, -1); before >= 0)
            goTo(row, before);
        else if (row > 0)
            goTo(row - 1, editableColumn(int(m_columns.size()), -1));
        else
            goTo(row, column);
        return;
    case Move::Up:
        goTo(row > 0 ? row - 1 : row, column);
        return;
    case Move::Down:
        break;
    }
    // Past the row: a stored row gives way to the following one; the add-new row is stored and a
    // fresh add-new row takes the cursor.
    if (row < storedRows()) {
        goTo(row + 1, step == Move::Down ? column : first);
        return;
    }
    if (m_pending.row == row && !storePending()) {
        goTo(row, column);
        return;
    }
    goTo(addNewRow(), first);
}

void LinesGrid::escape() {
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    const bool refusedHere =
        edit && hasRefusal() && m_editorIndex.row() == m_pending.row && m_editorIndex.column() == m_refused;
    if (edit && (edit->isModified() || refusedHere)) {
        // First Esc: the cell goes back to what it held.
        const QString undo = refusedHere ? m_refusedUndo : m_cellUndo;
        if (refusedHere) {
            m_pending.set(m_columns[m_refused].field, undo);
            clearRefusal();
            m_model->rowChanged(m_pending.row);
        }
        edit->setText(undo);
        edit->setModified(false);
        edit->selectAll();
        return;
    }
    // Next Esc: the row's changes are dropped (a half-typed add-new row is empty again).
    m_typing.reset();
    const QModelIndex at = currentIndex();
    discardPending();
    setFocus();
    if (at.isValid())
        setCurrentIndex(m_model->index(std::min(at.row(), m_model->rowCount() - 1), at.column()));
}

void LinesGrid::keyPressEvent(QKeyEvent* event) {
    if (navigationKey(event)) return;
    if (!m_locked && !event->text().isEmpty() && event->text().at(0).isPrint() && !m_columns.isEmpty()) {
        // Typing with no current cell starts the add-new row; typing on a cell that takes no text
        // goes nowhere.
        if (!currentIndex().isValid()) setCurrentIndex(m_model->index(addNewRow(), editableColumn(-1, 1)));
        if (!(m_model->flags(currentIndex()) & Qt::ItemIsEditable)) return;
        // The cell editor opens with the cell's whole text selected: the key takes its place.
        if (!acceptsKey(event, event->text(), currentIndex().column())) return;
    }
    QTableView::keyPressEvent(event);
}

bool LinesGrid::focusNextPrevChild(bool next) {
    if (m_locked || m_columns.isEmpty() || !hasFocus()) return QTableView::focusNextPrevChild(next);
    move(next ? Move::Next : Move::Previous);
    return true;
}

void LinesGrid::focusInEvent(QFocusEvent* event) {
    // The focus given to the grid while a cell is being typed goes on into that cell, its text and
    // caret as they were: the next key lands in it (a command's key, the lines tab's key, a window
    // coming back never strand it in the grid, where it would open no editor).
    if (m_editor && m_editor->isVisible() && m_editorIndex.isValid()) {
        QTableView::focusInEvent(event);
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    placeCursor();
    QTableView::focusInEvent(event);
    // The keys come back from a command that stored the row being typed: the cell goes on being typed.
    resumeTyping();
}

void LinesGrid::placeCursor() {
    if (!currentIndex().isValid() && !m_locked && !m_columns.isEmpty() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(addNewRow(), editableColumn(-1, 1)));
}

void LinesGrid::mousePressEvent(QMouseEvent* event) {
    m_typing.reset(); // a click chooses the cell afresh
    const QPoint at = event->position().toPoint();
    if (hasRefusal() && m_pending.row >= 0 && indexAt(at) != m_model->index(m_pending.row, m_refused)) {
        // Editing stays in the refused cell: no other cell is selected or drawn as current.
        focusRefusal();
        return;
    }
    if (!indexAt(at).isValid() && !m_locked && !m_columns.isEmpty() && rowAt(at.y()) < 0 && at.y() > 0 &&
        m_model->rowCount() > 0) {
        // A click below the rows: the add-new row becomes the current one.
        setFocus(Qt::MouseFocusReason);
        if (!commitEditor(false)) return;
        setCurrentIndex(m_model->index(addNewRow(), editableColumn(-1, 1)));
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace ui
