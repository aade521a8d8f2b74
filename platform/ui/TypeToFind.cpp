#include "platform/ui/TypeToFind.h"

#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace ui {

void TypeToFindView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    const QString typed = m_typed.add(search);
    if (find) find(typed);
}

namespace {

// Lets the list take its focus, then drops the current row the focus gave a list that had none.
class NoRowUntilReached : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* list = static_cast<QAbstractItemView*>(watched);
        if (event->type() != QEvent::FocusIn || list->currentIndex().isValid()) return false;
        static_cast<QObject*>(list)->event(event); // straight to the list, past the filters
        if (list->currentIndex().isValid() && list->selectionModel())
            list->selectionModel()->clearCurrentIndex();
        return true;
    }
};

} // namespace

void currentOnlyWhenReached(QAbstractItemView* list) {
    const QString name = QStringLiteral("noRowUntilReached");
    if (list->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new NoRowUntilReached(list);
    filter->setObjectName(name);
    list->installEventFilter(filter);
}

QModelIndex firstStartingWith(const QAbstractItemModel* model, int column, const QString& typed) {
    if (!model || model->rowCount() == 0) return {};
    const QModelIndexList found =
        model->match(model->index(0, column), Qt::DisplayRole, typed, 1, Qt::MatchStartsWith);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QModelIndex entryStartingWith(const QComboBox* box, const QString& typed, std::optional<int> numberColumn) {
    if (typed.isEmpty()) return {};
    const bool byNumber = numberColumn && typed.at(0).isDigit();
    const int column = byNumber ? *numberColumn : box->modelColumn();
    // A list over a record set finds the entry through the data layer, as its full-window lists do:
    // the set's own search, in its order, on the column's index (a name by what was typed, taken
    // literally; a number by its digits), instead of reading its rows one by one.
    if (const auto* rows = qobject_cast<const RecordsetModel*>(box->model());
        rows && column >= 0 && column < rows->columns().size()) {
        db::Recordset* set = rows->recordset();
        const GridColumn& shown = rows->columns()[column];
        if (!findStartingWith(*set, shown.field, typed, shown.format)) return {};
        return rows->index(set->absolutePosition(), column);
    }
    return firstStartingWith(box->model(), column, typed);
}

TypeToFindView* showAsTypeToFindList(QComboBox* box, std::optional<int> numberColumn) {
    auto* table = new TypeToFindView(box);
    table->find = [table, box, numberColumn](const QString& typed) {
        const QModelIndex found = entryStartingWith(box, typed, numberColumn);
        if (found.isValid()) table->setCurrentIndex(found);
    };
    currentOnlyWhenReached(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    box->setView(table);
    return table;
}

namespace {

// The letters typed into a closed box, from the first one until the text is taken or given up.
class ClosedBoxTyper : public QObject {
public:
    ClosedBoxTyper(QComboBox* box, ClosedBoxTyping how) : QObject(box), m_box(box), m_how(std::move(how)) {
        // The box's own completion would complete in the shown column only, and over this one.
        if (box->lineEdit()) box->setCompleter(nullptr);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box) {
            // While a text is being typed: a click anywhere but in the box gives it up (not one
            // after Tab or Enter: the text taken stands, to be found once the rows are read).
            if (event->type() == QEvent::MouseButtonPress && m_takeWhenRead == Take::None) {
                auto* on = qobject_cast<QWidget*>(watched);
                if (on && on != m_box && !m_box->isAncestorOf(on) && !m_box->view()->isAncestorOf(on))
                    giveUp();
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason: // a command key: the command sees what the box shows
                take(true);
                break;
            case Qt::ActiveWindowFocusReason: // another window over this one: the text stays
                break;
            default:
                if (m_takeWhenRead == Take::None) giveUp();
                break;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Tab, Enter or a command key given while the rows are read: taken once they are there.
    enum class Take { None, Staying, Leaving };

    bool keyPressed(const QKeyEvent& key) {
        if (m_takeWhenRead != Take::None) {
            // Enter waits for the rows: the keys after it are the box's once it has taken the text.
            m_keysAfterTake.append({key.key(), key.modifiers(), key.text()});
            return true;
        }
        if (m_box->view()->isVisible()) return false;
        const bool plain = (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_typing || !plain) return false;
            take();
            return true;
        case Qt::Key_Escape:
            if (!m_typing) return false;
            giveUp();
            return true;
        case Qt::Key_Backspace:
            if (m_typing) return takeBack();
            break;
        default:
            break;
        }
        // A pick-only box shows an entry, or nothing: its letters are never edited into a name that
        // no entry has, only typed anew.
        if (!m_how.freeText && !m_typing && editsTheText(key)) return true;
        const QString text = key.text();
        if (!plain || text.isEmpty() || !text.at(0).isPrint()) return false;
        return m_how.freeText ? typedFree(text) : typedEntry(text);
    }

    static bool editsTheText(const QKeyEvent& key) {
        if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) return true;
        for (QKeySequence::StandardKey edit :
             {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
              QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
              QKeySequence::DeleteCompleteLine})
            if (key.matches(edit)) return true;
        return false;
    }

    // A pick-only box: the letters make a text of their own, the first one a new one whatever the
    // box showed. The box shows the first entry that starts with the whole text or, while none does,
    // the text itself and no entry: a letter is never dropped, so a name that is not there never
    // shows another one.
    bool typedEntry(const QString& letter) {
        if (!m_typing) begin();
        const bool noneBefore = !m_typed.isEmpty() && m_row < 0;
        m_typed += letter;
        // A longer text finds nothing where its start found nothing.
        find(!noneBefore);
        return true;
    }

    // A box that takes a text of its own: the text typed is what stands before the part selected,
    // so a letter typed over the whole text selected (a name just taken, a box reached with Tab)
    // starts a new text, and one typed at its end goes on with it.
    bool typedFree(const QString& letter) {
        QLineEdit* edit = m_box->lineEdit();
        if (!edit || edit->isReadOnly()) return false;
        const QString shown = edit->text();
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int stop = edit->hasSelectedText() ? edit->selectionEnd() : start;
        if (!m_typing) begin();
        if (stop != shown.size()) return false; // typed inside the text: as it is
        m_typed = typedBefore(shown, start) + letter;
        find();
        return true;
    }

    // Backspace while a text is typed takes its last letter back and finds again; taking back the
    // only letter gives the box back what it showed before. In a box of free text, a key that does
    // not stand at the end of the text typed is the line's own.
    bool takeBack() {
        if (m_how.freeText) {
            QLineEdit* edit = m_box->lineEdit();
            if (!edit) return false;
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int stop = edit->hasSelectedText() ? edit->selectionEnd() : start;
            if (stop != edit->text().size()) return false;
            m_typed = typedBefore(edit->text(), start);
        }
        m_typed.chop(1);
        if (m_typed.isEmpty())
            giveUp();
        else
            find();
        return true;
    }

    // In a box of free text, the text before the cursor (or the part selected): the letters as the
    // user typed them where it is the start of the entry found from them.
    QString typedBefore(const QString& shown, int start) const {
        const QString before = shown.left(start);
        return before.compare(m_typed, Qt::CaseInsensitive) == 0 ? m_typed : before;
    }

    // Shows the entry the text typed finds in the rows at hand (none when `lookUp` is false). While
    // the rows are being read, the text is found again in them once they are there.
    void find(bool lookUp = true) {
        if (!m_waiting && m_how.whenRead) {
            m_waiting = true;
            m_how.whenRead([typer = QPointer<ClosedBoxTyper>(this)] {
                if (typer) typer->rowsRead();
            });
            if (!m_waiting) return; // the rows were there: found in them already
        }
        showTyped(lookUp ? entryStartingWith(m_box, m_typed, m_how.numberColumn) : QModelIndex());
    }

    // The rows are there: the text typed meanwhile finds its entry in them, as if typed now, and a
    // Tab or Enter given meanwhile takes it; the keys typed after the Enter follow.
    void rowsRead() {
        if (!m_waiting) return;
        m_waiting = false;
        if (!m_typing) return;
        showTyped(entryStartingWith(m_box, m_typed, m_how.numberColumn));
        const Take pending = std::exchange(m_takeWhenRead, Take::None);
        if (pending == Take::None) return;
        const QList<HeldKey> after = std::exchange(m_keysAfterTake, {});
        take(pending == Take::Leaving);
        const QPointer<QComboBox> box = m_box;
        for (const HeldKey& held : after) {
            if (!box) return;
            QKeyEvent press(QEvent::KeyPress, held.key, held.modifiers, held.text);
            QCoreApplication::sendEvent(box, &press);
        }
    }

    // The entry found, or the text typed itself when none starts with it.
    void showTyped(const QModelIndex& found) {
        if (found.isValid()) {
            show(found);
            return;
        }
        m_row = -1;
        m_box->setEditText(m_typed);
        if (QLineEdit* edit = m_box->lineEdit()) edit->setCursorPosition(int(m_typed.size()));
    }

    // The entry found shows in the box, the part not typed selected (all of it when found by number).
    void show(const QModelIndex& found) {
        if (!found.isValid()) return;
        m_row = found.row();
        const QString text = m_box->model()->index(m_row, m_box->modelColumn()).data().toString();
        m_box->setEditText(text);
        QLineEdit* edit = m_box->lineEdit();
        if (!edit) return;
        const bool byName = found.column() == m_box->modelColumn();
        const int typed = byName ? std::min(int(m_typed.size()), int(text.size())) : 0;
        edit->setSelection(int(text.size()), typed - int(text.size()));
    }

    void begin() {
        m_before = m_box->currentText();
        m_typing = true;
        m_typed.clear();
        m_row = -1;
        if (m_how.beforeFinding) m_how.beforeFinding();
        qApp->installEventFilter(this);
    }

    void end() {
        m_typing = false;
        m_waiting = false;
        m_takeWhenRead = Take::None;
        m_typed.clear();
        qApp->removeEventFilter(this);
    }

    // A text that names no entry, in a pick-only box, takes nothing: the box gives back what it
    // showed before the first letter, and `noEntry` says so where the box has it (once the focus
    // has moved, when the box is being left: no message box opens in the middle of a focus change).
    void take(bool leaving = false) {
        if (!m_typing) return;
        if (m_waiting) {
            m_takeWhenRead = leaving ? Take::Leaving : Take::Staying;
            return;
        }
        const int row = m_how.freeText ? m_box->findText(m_box->currentText()) : m_row;
        const QString typed = m_typed;
        end();
        if (QLineEdit* edit = m_box->lineEdit()) edit->deselect();
        if (row < 0 && !m_how.freeText) {
            m_box->setEditText(m_before);
            if (!m_how.noEntry) return;
            if (leaving)
                QMetaObject::invokeMethod(
                    this, [this, typed] { m_how.noEntry(typed); }, Qt::QueuedConnection);
            else
                m_how.noEntry(typed);
            return;
        }
        if (m_how.take) m_how.take(row);
    }

    void giveUp() {
        if (!m_typing) return;
        end();
        m_box->setEditText(m_before);
    }

    QComboBox* m_box;
    ClosedBoxTyping m_how;
    bool m_typing = false;
    QString m_typed;  // the letters typed, for a pick-only box; the text before the completion otherwise
    QString m_before; // what the box showed before the first letter
    int m_row = -1;   // the row shown, when found
    bool m_waiting = false; // the rows the text is found in are being read
    Take m_takeWhenRead = Take::None;
    struct HeldKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<HeldKey> m_keysAfterTake; // typed into the box after an Enter that waits for the rows
};

} // namespace

void typeToFindWhileClosed(QComboBox* box, ClosedBoxTyping how) {
    new ClosedBoxTyper(box, std::move(how));
}

namespace {

// A list to open once its rows come; it goes once it has opened the list or the user has gone on.
class OpenWhenRowsCome : public QObject {
public:
    OpenWhenRowsCome(QComboBox* box, std::function<void()> open)
        : QObject(box), m_box(box), m_open(std::move(open)) {
        setObjectName(QStringLiteral("openWhenRowsCome"));
        // Looked at once the rows are in: a model filled row by row is not opened on its first row.
        const auto look = [this] {
            QMetaObject::invokeMethod(
                this, [this] { rowsCame(); }, Qt::QueuedConnection);
        };
        connect(box->model(), &QAbstractItemModel::rowsInserted, this, look);
        connect(box->model(), &QAbstractItemModel::modelReset, this, look);
        box->installEventFilter(this);
    }

    void setOpen(std::function<void()> open) { m_open = std::move(open); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress ||
            (event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason))
            deleteLater();
        return false;
    }

private:
    void rowsCame() {
        if (m_box->count() == 0) return;
        deleteLater();
        m_box->removeEventFilter(this);
        if (m_box->isVisible() && m_box->hasFocus() && !m_box->view()->isVisible()) m_open();
    }

    QComboBox* m_box;
    std::function<void()> m_open;
};

} // namespace

void openWhenRowsCome(QComboBox* box, std::function<void()> open) {
    auto* waiting =
        box->findChild<OpenWhenRowsCome*>(QStringLiteral("openWhenRowsCome"), Qt::FindDirectChildrenOnly);
    if (waiting)
        waiting->setOpen(std::move(open));
    else
        new OpenWhenRowsCome(box, std::move(open));
}

} // namespace ui
