/*
 * Builds the header controls of a document editor from its kind's table of fields and moves values
 * between those controls and the stored row. buildTab() and buildLinesRow() make the controls and
 * bind() records them; show(), clear(), store() and differs() then walk the same table and find
 * them by name. Those walks cast by field kind without testing, so the controls of the fields they
 * visit have to be built first, with the widget types makeControl() chooses. show() and differs()
 * both go through shownText(), which keeps an untouched box from counting as changed.
 */
#include "documents/frame/HeaderBinding.h"

#include "documents/frame/EditorPictures.h"
#include "documents/frame/FrameServices.h"
#include "documents/frame/PartyList.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace docframe {

namespace {

QString dateNotice() {
    return QStringLiteral("Ricordiamo all'utente che, per legge, la\n"
                          "progressione numerica dei documenti\n"
                          "deve mantenere anche una progressione temporale.\n"
                          "Il programma segue automaticamente tale progressione\n"
                          "ma date le svariate possibilità di interazione con esso,\n"
                          "eventuali modifiche sulla data dovranno essere\n"
                          "controllate in proprio dall'utente stesso.\n");
}

} // namespace

HeaderBinding::HeaderBinding(const DocumentKind& kind, db::Database& db, QWidget* window)
    : m_kind(kind), m_db(db), m_window(window) {}

// ---------------------------------------------------------------------------------------------
// Building

void HeaderBinding::buildTab(int tab, QWidget* page) {
    auto* outer = new QHBoxLayout(page);
    QVBoxLayout* stacks[2] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* stack : stacks)
        outer->addLayout(stack, 1);
    QHash<QString, QGridLayout*> groups;
    QHBoxLayout* lastRow = nullptr;
    // The order of the kind's table is the order on the page. A group takes its place from its
    // first field, and fields without a group name share one plain holder.
    for (const HeaderField& f : m_kind.header) {
        if (f.tab != tab) continue;
        // A reference into the hash: a new group name inserts a null pointer, and the assignment
        // below fills that same entry for the group's later fields.
        QGridLayout*& grid = groups[f.group];
        if (!grid) {
            QWidget* holder = f.group.isEmpty() ? new QWidget(page) : new QGroupBox(f.group, page);
            grid = new QGridLayout(holder);
            grid->setColumnStretch(1, 1);
            // Out-of-range columns are clamped, so -1 goes to the left stack and 5 to the right.
            // The column of a group's later fields is not looked at.
            stacks[qBound(0, f.column, 1)]->addWidget(holder);
            lastRow = nullptr;
        }
        QWidget* parent = grid->parentWidget();
        QWidget* control = makeControl(f, parent);
        // The field joins the row opened last, so in the table it has to follow a field of its own
        // group. With no open row, as after a check box or at the start of a group, it gets a row
        // of its own.
        if (f.sameRow && lastRow) {
            if (!f.label.isEmpty()) lastRow->addWidget(new QLabel(f.label, parent));
            lastRow->addWidget(control, 1);
            continue;
        }
        // A new QGridLayout already counts one row, so a group's first field lands in row 1 and
        // row 0 stays empty.
        const int r = grid->rowCount();
        // These carry their own caption, so they take the whole width without a label and close
        // the row to sameRow fields.
        if (f.kind == ControlKind::Check || f.kind == ControlKind::Currency) {
            grid->addWidget(control, r, 0, 1, 3);
            lastRow = nullptr;
            continue;
        }
        grid->addWidget(new QLabel(f.label, parent), r, 0);
        lastRow = new QHBoxLayout;
        lastRow->addWidget(control, 2);
        grid->addLayout(lastRow, r, 1);
        if (f.kind == ControlKind::Party) {
            auto* byNumber = new QToolButton(parent);
            byNumber->setObjectName(QStringLiteral("ordinati_10"));
            byNumber->setIcon(ui::icon(QStringLiteral("find")));
            byNumber->setToolTip(QStringLiteral("Ricerca x numero (Alt-W)"));
            // The shortcut is derived from the tip's text, so rewording the tip can change the
            // key.
            byNumber->setShortcut(ui::ToolBar::shortcutOf(byNumber->toolTip()));
            ui::ToolBar::keepOffTabChain(byNumber);
            // The window is the context object, so the connection ends with it. The lambda holds
            // this binding, which must live as long as the button can be clicked.
            QObject::connect(byNumber, &QToolButton::clicked, m_window, [this] { partyByNumber(); });
            lastRow->addWidget(byNumber);
        }
    }
    for (QVBoxLayout* stack : stacks)
        stack->addStretch();
}

// The row of header fields placed on the lines tab, tab 1. Returns null when the kind has none, so
// the caller has to test the result before adding it to a layout.
QWidget* HeaderBinding::buildLinesRow(QWidget* page) {
    auto* extras = new QWidget(page);
    auto* row = new QHBoxLayout(extras);
    row->setContentsMargins(0, 0, 0, 0);
    bool any = false;
    for (const HeaderField& f : m_kind.header) {
        if (f.tab != 1) continue;
        row->addWidget(new QLabel(f.label, extras));
        QWidget* c = makeControl(f, extras);
        c->setMaximumWidth(110);
        row->addWidget(c);
        any = true;
    }
    row->addStretch();
    if (any) return extras;
    delete extras;
    return nullptr;
}

// Returns the widget to put in the layout, which may be a box around the control and its button.
// Party and currency fields return early because their own functions do the binding.
QWidget* HeaderBinding::makeControl(const HeaderField& f, QWidget* parent) {
    QWidget* made = nullptr;
    switch (f.kind) {
    case ControlKind::Check:
        made = new QCheckBox(f.label, parent);
        break;
    case ControlKind::Choice: {
        auto* choice = new QComboBox(parent);
        choice->addItems(f.items);
        // A combo box selects its first item when items are added, so the empty state has to be
        // set afterwards.
        choice->setCurrentIndex(-1);
        made = choice;
        break;
    }
    case ControlKind::Party:
        return makeParty(f, parent);
    case ControlKind::Currency:
        return makeCurrency(f, parent);
    case ControlKind::Line: {
        if (f.multiLine) {
            made = makeTextBox(f, parent);
            break;
        }
        auto* edit = new QLineEdit(parent);
        ui::setKeyFilter(edit, f.filter, f.maxLength);
        // A box shows its field's longest ordinary value whole: a date, a postcode, a name, a street.
        if (f.maxLength > 0) edit->setMinimumWidth(ui::ordinaryFieldWidth(edit, std::max(f.maxLength, 3)));
        if (!f.focusLook) ui::keepRestingColour(edit);
        if (f.disabled) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            ui::keepReadOnlyColour(edit);
        }
        if (f.selectAllOnEntry) edit->installEventFilter(m_window);
        made = edit;
        break;
    }
    }
    made->setObjectName(f.control);
    // Binds the control itself before it is wrapped: text() and setText() recognise edits, combos
    // and check boxes, and would find no value in the surrounding box.
    bind(f, made);
    return withFillButton(f, made, parent);
}

QWidget* HeaderBinding::makeParty(const HeaderField& f, QWidget* parent) {
    auto* party = new PartyList(m_kind.partyIdCaption, parent);
    // The rows are read when the list is about to open, not while the editor is being built.
    party->beforePopup = [this] { refreshPartyList(); };
    party->picked = [this](qint64 id) { partyPicked(id); };
    // show(), clear(), fill() and refreshPartyList() use this pointer directly, so fill() and
    // refreshPartyList() need a kind whose header has a party field.
    m_party = party;
    // The party's name shows whole at its field's length (a customer's or supplier's name, 50
    // characters), beside the box's arrow.
    constexpr int NameLength = 50;
    if (party->lineEdit())
        party->setMinimumWidth(
            ui::ordinaryFieldWidth(party->lineEdit(), f.maxLength > 0 ? f.maxLength : NameLength) +
            party->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, party));
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(party, 1);
    party->setObjectName(f.control);
    bind(f, party);
    return box;
}

QWidget* HeaderBinding::makeCurrency(const HeaderField& f, QWidget* parent) {
    m_currencyFrame = new QGroupBox(QStringLiteral("Valuta"), parent);
    m_currencyFrame->setObjectName(QStringLiteral("SSFrame1"));
    auto* row = new QHBoxLayout(m_currencyFrame);
    m_lire = new QRadioButton(QStringLiteral("  In LIRE"), m_currencyFrame);
    m_lire->setObjectName(QStringLiteral("opti_0"));
    m_euro = new QRadioButton(QStringLiteral("  In EURO"), m_currencyFrame);
    m_euro->setObjectName(QStringLiteral("opti_1"));
    (m_kind.clearedInLire ? m_lire : m_euro)->setChecked(true);
    m_lire->setEnabled(m_kind.lireChoosable); // the invoice: a new document is always in Euro
    row->addWidget(m_lire);
    row->addWidget(m_euro);
    // The pair starts locked; setCurrencyChoosable() opens it.
    m_currencyFrame->setEnabled(false);
    // The frame is what gets bound, and it has no value of its own. show(), store() and differs()
    // therefore work on the radio buttons, and textOf() on this field gives an empty text.
    bind(f, m_currencyFrame);
    // One connection is enough: the two buttons exclude each other, so a switch either way toggles
    // this one. It is made after the initial choice so that building does not call
    // currencyChanged().
    QObject::connect(m_lire, &QRadioButton::toggled, m_window, [this] { currencyChanged(); });
    if (m_kind.summary) return m_currencyFrame;
    // Without a summary tab the currency picture sits beside the pair.
    auto* box = new QWidget(parent);
    auto* pair = new QHBoxLayout(box);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(m_currencyFrame, 1);
    m_currencyPicture = pictures::currencyLabel(box);
    pair->addWidget(m_currencyPicture);
    return box;
}

// The date box has the button of the date notice; a box with a fill button fills it with today or
// the time, or clears it.
QWidget* HeaderBinding::withFillButton(const HeaderField& f, QWidget* made, QWidget* parent) {
    // A fill button takes precedence: a date field that has one gets no notice button. The date
    // field's name is compared without regard to case.
    if (f.fill == FillButton::None && f.field.compare(m_kind.dateField, Qt::CaseInsensitive) != 0)
        return made;

    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(made, 1);
    auto* button = new QPushButton(box);
    if (f.fill != FillButton::None) {
        button->setObjectName(f.fillButton);
        button->setText(f.fillCaption);
        button->setToolTip(f.fillTip);
        // The cast is unchecked, so a fill button may be given just to a one-line text field.
        auto* edit = static_cast<QLineEdit*>(made);
        const FillButton fill = f.fill;
        QObject::connect(button, &QPushButton::clicked, m_window, [edit, fill] {
            // One button does both: an empty box is filled, and a click on a filled box empties
            // it, whether the text was typed or put there by the button.
            if (!edit->text().isEmpty())
                edit->clear();
            else
                edit->setText(fill == FillButton::Today ? money::formatDate(today())
                                                        : money::formatTime(QTime::currentTime()));
        });
    } else {
        button->setObjectName(QStringLiteral("ladata"));
        button->setText(QStringLiteral("Data"));
        QObject::connect(button, &QPushButton::clicked, m_window, [] { ui::Messages::refuse(dateNotice()); });
    }
    row->addWidget(button);
    return box;
}

// A box of several lines with a vertical scroll bar, holding at most the field's length: typing past
// it is refused as in a one-line box.
QWidget* HeaderBinding::makeTextBox(const HeaderField& f, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    // Tab moves on to the next control, as in the one-line boxes, instead of typing a tab
    // character.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for three lines plus the frame and the document's margins above and below. With a line
    // spacing of 16, a frame of 1 and a margin of 4 that is 48 + 2 + 8 = 58 pixels.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 2 * box->frameWidth() +
                        int(box->document()->documentMargin() * 2));
    if (f.disabled) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    if (f.maxLength > 0)
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max = f.maxLength] {
            const QString all = box->toPlainText();
            const int over = int(all.size()) - max;
            if (over <= 0) return;
            // The excess is cut just before the cursor, where typed or pasted text ends. With a
            // limit of 10, pasting XYZ after the d of abcdefghij gives 13 characters with the
            // cursor at 7; characters 4 to 6 go, the old text is back and the cursor returns to 4.
            // The maximum keeps the start of the cut from going below zero.
            const int at = std::max(over, box->textCursor().position());
            // Setting the text would emit textChanged and enter this handler again. It also moves
            // the cursor to the start, hence the repositioning below.
            const QSignalBlocker quiet(box);
            box->setPlainText(all.left(at - over) + all.mid(at));
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(at - over);
            box->setTextCursor(cursor);
        });
    return box;
}

// The field's control, by objectName and by field (the first control of a field is its own).
void HeaderBinding::bind(const HeaderField& f, QWidget* control) {
    // Object names are matched with their case, field names without, so a kind may spell a field
    // differently from its table.
    m_controls.insert(f.control, control);
    if (!m_byField.contains(f.field.toLower())) m_byField.insert(f.field.toLower(), control);
}

// The party table as it is now; the rows read last while nothing has been written to the file since
// (a big firm's customers are read once, not at every opening of the list or letter typed).
void HeaderBinding::refreshPartyList() const {
    // Taken before the query: if something is written while the rows are being read, the state
    // noted is the older one and the next call reads again.
    const db::Database::FileState now = m_db.fileState();
    if (m_partyRowsRead == now) {
        m_party->keepRows();
        return;
    }
    QList<std::pair<qint64, QString>> rows;
    db::Statement st(m_db, db::Database::translate(
                               QStringLiteral("Select [%1], [%2] from [%3] order by [%2]")
                                   .arg(m_kind.partyIdField, m_kind.partyNameField, m_kind.partyTable)));
    while (st.next())
        rows.append({st.value(0).toLongLong(), st.value(1).toString()});
    m_party->setRows(std::move(rows));
    m_partyRowsRead = now;
}

// ---------------------------------------------------------------------------------------------
// Rows and controls

void HeaderBinding::show(const db::Recordset& rs) const {
    for (const HeaderField& f : m_kind.header) {
        QWidget* c = m_controls.value(f.control);
        switch (f.kind) {
        case ControlKind::Check:
            static_cast<QCheckBox*>(c)->setChecked(storedFlag(rs, f.field));
            break;
        case ControlKind::Currency:
            (storedFlag(rs, f.field) ? m_lire : m_euro)->setChecked(true);
            break;
        case ControlKind::Party:
            m_party->setEditText(shownText(f, rs));
            break;
        case ControlKind::Choice: {
            auto* choice = static_cast<QComboBox*>(c);
            // Signals are held back so that showing a stored row does not look like a choice made
            // by the user. A text missing from the list gives index -1, an empty box.
            const QSignalBlocker quiet(choice);
            choice->setCurrentIndex(choice->findText(shownText(f, rs)));
            break;
        }
        case ControlKind::Line:
            setText(c, shownText(f, rs));
            break;
        }
    }
}

void HeaderBinding::clear() const {
    for (const HeaderField& f : m_kind.header) {
        if (f.tab == 1) continue; // the lines tab's boxes keep what they show
        QWidget* c = m_controls.value(f.control);
        switch (f.kind) {
        case ControlKind::Check:
            static_cast<QCheckBox*>(c)->setChecked(false);
            break;
        case ControlKind::Currency:
            (m_kind.clearedInLire ? m_lire : m_euro)->setChecked(true);
            // Called outright because the toggled signal does not come when the pair already
            // stands on this side. When the side does change, currencyChanged() runs twice.
            currencyChanged();
            break;
        case ControlKind::Party:
            m_party->setEditText(QString());
            break;
        case ControlKind::Choice: {
            const QSignalBlocker quiet(c);
            static_cast<QComboBox*>(c)->setCurrentIndex(-1);
            break;
        }
        case ControlKind::Line:
            setText(c, QString());
            break;
        }
    }
}

void HeaderBinding::store(db::Recordset& rs, const Writes& writes) const {
    for (const HeaderField& f : m_kind.header) {
        // The caller's predicate decides which fields are written. Passing the same one to
        // differs() makes the question about changes cover exactly the fields that would be saved.
        if (!writes(f)) continue;
        QWidget* c = m_controls.value(f.control);
        switch (f.kind) {
        case ControlKind::Check:
            rs.setField(f.field, static_cast<QCheckBox*>(c)->isChecked() ? 1 : 0);
            break;
        case ControlKind::Currency:
            rs.setField(f.field, inLire() ? 1 : 0);
            break;
        case ControlKind::Party:
        case ControlKind::Choice:
        case ControlKind::Line:
            rs.setField(f.field, text(c));
            break;
        }
    }
}

// Each box is compared with what showing the row puts into it (the same Null texts, number and date
// forms): only what the user typed makes a difference.
bool HeaderBinding::differs(const db::Recordset& rs, const Writes& writes) const {
    for (const HeaderField& f : m_kind.header) {
        if (!writes(f)) continue;
        QWidget* c = m_controls.value(f.control);
        switch (f.kind) {
        case ControlKind::Check:
            if (static_cast<QCheckBox*>(c)->isChecked() != storedFlag(rs, f.field)) return true;
            break;
        case ControlKind::Currency:
            if (inLire() != storedFlag(rs, f.field)) return true;
            break;
        default: {
            const QString shown = text(c);
            const QString was = shownText(f, rs);
            if (shown == was) break;
            // Works in one direction: a stored empty value against a box holding the default is no
            // change. A stored default that the user has since cleared goes on to the number
            // comparison.
            if (was.isEmpty() && shown == f.emptyDefault) break; // what Save itself puts there
            const auto a = money::parseNumber(shown);
            const auto b = money::parseNumber(was);
            // The same number written in another form is no change. If either side does not parse
            // as a number, the differing texts count as a change.
            if (a && b && *a == *b) break;
            return true;
        }
        }
    }
    return false;
}

// Copies a picked party's data into the header. The keys of `party` have to be lower case, as both
// lookups convert the field names; a key that is not there is treated as Null.
void HeaderBinding::fill(const QHash<QString, QVariant>& party) const {
    m_party->setEditText(party.value(m_kind.partyNameField.toLower()).toString());
    for (const CopyField& c : m_kind.copy) {
        const QVariant v = party.value(c.partyField.toLower());
        const bool isNull = !v.isValid() || v.isNull() || (c.emptyIsNull && v.toString().isEmpty());
        // control() also searches the window, so a copy rule may name a box that is not in the
        // kind's header table.
        QWidget* box = control(c.control);
        if (auto* check = qobject_cast<QCheckBox*>(box)) {
            check->setChecked(!isNull && v.toLongLong() != 0);
            continue;
        }
        // The Null text is written too; skipping the box would leave the previous party's value in
        // it.
        setText(box, isNull ? c.nullText : ui::RecordsetModel::displayText(v));
    }
}

QString HeaderBinding::shownText(const HeaderField& f, const db::Recordset& rs) const {
    const QVariant v = rs.field(f.field);
    if (!v.isValid() || v.isNull()) return f.kind == ControlKind::Line ? f.nullText : QString();
    // A stored text outside the list counts as empty, because that is what the box shows. With
    // items A and B and a stored C, show() leaves the box empty, and differs() compares empty with
    // empty and sees no change.
    if (f.kind == ControlKind::Choice)
        return f.items.contains(rs.text(f.field)) ? rs.text(f.field) : QString();
    // Text lines go through the display form that show() puts in the box. Comparing the raw text
    // instead could report a date or number as changed though nobody touched it.
    return f.kind == ControlKind::Line ? ui::RecordsetModel::displayText(v) : rs.text(f.field);
}

bool HeaderBinding::storedFlag(const db::Recordset& rs, const QString& field) {
    // Null counts as not set, and any number other than zero as set.
    return !rs.isNull(field) && rs.number(field) != 0;
}

QWidget* HeaderBinding::control(const QString& objectName) const {
    // Bound controls come first; the recursive search of the window finds those made elsewhere.
    // Null when neither knows the name.
    if (QWidget* c = m_controls.value(objectName)) return c;
    return m_window->findChild<QWidget*>(objectName);
}

QWidget* HeaderBinding::controlOf(const QString& field) const {
    return m_byField.value(field.toLower());
}

// An unknown field gives an empty text, because controlOf() returns null and the casts in text()
// then fail. setTextOf() does nothing in that case.
QString HeaderBinding::textOf(const QString& field) const {
    return text(controlOf(field));
}

void HeaderBinding::setTextOf(const QString& field, const QString& value) const {
    setText(controlOf(field), value);
}

QString HeaderBinding::text(const QWidget* c) {
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(c)) return box->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(c)) return combo->currentText();
    if (auto* check = qobject_cast<const QCheckBox*>(c))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Unlike the combo branches of show() and clear(), this does not block signals, so handlers
// connected to the control run.
void HeaderBinding::setText(QWidget* c, const QString& value) {
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(value);
        // Setting the text leaves the cursor at the end, which would scroll a long value so that
        // its beginning is hidden.
        e->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(c)) {
        box->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        // An editable combo accepts a text that is not in its list; a fixed one can just select an
        // item, and an unknown value leaves it without a selection.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
        // The counterpart of text(), which gives 1 or 0: an empty text and 0 clear the tick, and
        // other values set it.
        check->setChecked(!value.isEmpty() && value != QLatin1String("0"));
    }
}

bool HeaderBinding::inLire() const {
    // A kind without a currency field has no radio buttons, and its documents read as not in Lire.
    return m_lire && m_lire->isChecked();
}

void HeaderBinding::setCurrencyChoosable(bool choosable) const {
    if (m_currencyFrame) m_currencyFrame->setEnabled(choosable);
}

} // namespace docframe
