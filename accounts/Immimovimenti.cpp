/*
 * Lets the user enter or change one movement and writes it through the recordset of the movements
 * window that opened it. The caller runs prepareNew or prepareChange first; either one stores the
 * window and sets a mode word in the hidden m_text2. confirm then checks the boxes, uses the mode
 * word to add or edit a row, adds the window's year and account, and has the window run
 * AggiornaConto before closing. The window is held as a plain pointer and must stay alive until
 * then.
 */
#include "accounts/Immimovimenti.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "accounts/Vedicontocorrente.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// These values are at once the Text1 numbers and the positions in m_fields, so they can't be
// reordered alone.
enum Field { Date = 0, Causale = 1, Tipo = 2, Note = 3, Versamento = 4, Prelevamento = 5 };

} // namespace

Immimovimenti::Immimovimenti(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Immissione / Modifica Movimenti"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto line = [this](int index, ui::KeyFilter filter, int length, bool right) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(index));
        ui::setKeyFilter(edit, filter, length);
        if (right) edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("Text1_3"));
    m_note->setFixedHeight(60);
    // A plain text edit has no length limit of its own, so longer notes are cut to 200 characters.
    // setPlainText emits textChanged again, but that second pass finds 200 and stops. It also
    // moves the cursor to the start, hence the move to the end.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (m_note->toPlainText().size() > 200) {
            m_note->setPlainText(m_note->toPlainText().left(200));
            m_note->moveCursor(QTextCursor::End);
        }
    });
    // The order must be that of Field. setText and textOf cast every entry except Note to
    // QLineEdit without a check, so a different kind of widget in another slot would break them.
    m_fields = {line(Date, ui::KeyFilter::DigitsSlash, 10, false),
                line(Causale, ui::KeyFilter::Free, 50, false),
                line(Tipo, ui::KeyFilter::Free, 25, false),
                m_note,
                line(Versamento, ui::KeyFilter::Digits, 10, true),
                line(Prelevamento, ui::KeyFilter::Digits, 10, true)};
    // Never shown: it carries "new" or "old" from the prepare methods to confirm.
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

    auto* grid = new QGridLayout;
    auto label = [this](const char* text, QColor colour = {}) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        if (colour.isValid()) {
            QPalette look = l->palette();
            look.setColor(QPalette::WindowText, colour);
            l->setPalette(look);
        }
        return l;
    };
    grid->addWidget(label("Data operazione"), 0, 0);
    grid->addWidget(m_fields[Date], 0, 1);
    grid->addWidget(label("Causale"), 1, 0);
    grid->addWidget(m_fields[Causale], 1, 1, 1, 3);
    grid->addWidget(label("Versamento", QColor(0x00, 0x00, 0xFF)), 2, 0);
    grid->addWidget(m_fields[Versamento], 2, 1);
    grid->addWidget(label("Prelevamento", QColor(0xFF, 0x80, 0x00)), 2, 2);
    grid->addWidget(m_fields[Prelevamento], 2, 3);
    grid->addWidget(label("Tipo operazione"), 3, 0);
    grid->addWidget(m_fields[Tipo], 3, 1, 1, 3);
    grid->addWidget(label("Note"), 4, 0);
    grid->addWidget(m_note, 4, 1, 1, 3);
    // The dialog opens on the date and Tab follows the boxes as they are laid out.
    const int order[] = {Date, Causale, Versamento, Prelevamento, Tipo, Note};
    // Links each box to the one before it, starting from the second: Date to Causale, Causale to
    // Versamento, and so on to Note.
    for (int i = 1; i < int(std::size(order)); ++i)
        setTabOrder(m_fields[order[i - 1]], m_fields[order[i]]);
    m_fields[Date]->setFocus();

    auto buttons = ui::createDialogButtons(this, QStringLiteral("Conferma l'operazione (Alt-O)"),
                                           QStringLiteral("Annulla l'operazione (Alt-X)"));
    connect(buttons[0], &QPushButton::clicked, this, &Immimovimenti::confirm);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[0]);
    row->addWidget(buttons[1]);
    column->addLayout(row);
    ui::applyFieldLook(this);
    // Comes last because it fixes the dialog at its size hint, which needs the finished layout.
    finishDialog(this);
}

void Immimovimenti::setText(int index, const QString& text) {
    if (index == Note)
        m_note->setPlainText(text);
    else
        static_cast<QLineEdit*>(m_fields[index])->setText(text);
}

QString Immimovimenti::textOf(int index) const {
    return index == Note ? m_note->toPlainText() : static_cast<QLineEdit*>(m_fields[index])->text();
}

// Both amounts start at "0" because confirm refuses an empty one, and a movement usually fills one
// side. Today's date is only a proposal: if the window shows another year, confirm refuses it
// until the user changes it.
void Immimovimenti::prepareNew(Vedicontocorrente* window) {
    m_window = window;
    m_text2->setText(QStringLiteral("new"));
    setText(Date, money::formatDate(QDate::currentDate()));
    setText(Versamento, QStringLiteral("0"));
    setText(Prelevamento, QStringLiteral("0"));
}

// Reads the row the window's recordset stands on. That recordset must stay on the same row until
// confirm, which edits the current row and keeps no key of its own.
void Immimovimenti::prepareChange(Vedicontocorrente* window) {
    m_window = window;
    m_text2->setText(QStringLiteral("old"));
    const db::Recordset& rs = *window->data1();
    setText(Date, dateText(rs.field(QStringLiteral("data"))));
    setText(Causale, rs.text(QStringLiteral("causale")));
    // Shown without thousands separators, because the box accepts digits and its text goes back to
    // the field as it is.
    setText(Versamento, plainNumber(rs.field(QStringLiteral("dare"))));
    setText(Prelevamento, plainNumber(rs.field(QStringLiteral("avere"))));
    setText(Note, rs.text(QStringLiteral("note")));
    setText(Tipo, rs.text(QStringLiteral("tipo")));
}

// The checks run in a fixed order and the first failure ends the method with the focus in its box.
// The recordset is not touched until all of them have passed.
void Immimovimenti::confirm() {
    const auto refuse = [this](int field, const QString& text, bool applicationTitle = false) {
        refuseAt(m_fields[field], text, applicationTitle);
    };
    const QString date = textOf(Date);
    // A short form such as "1/3/2001" has 8 characters and stops here. The full ten are needed
    // because the year is later cut from the end of the text.
    if (date.size() < 10)
        return refuse(Date, QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'"), true);
    if (!isDate(date)) return refuse(Date, QStringLiteral("Inserire una data valida !"));
    if (!m_window) return;
    // Compared as text: "15/03/2001" gives "2001". The row is stored under the window's year, so a
    // date from another year would disagree with its own "anno" field.
    if (date.right(4) != m_window->year())
        return refuse(Date, QStringLiteral("Anno nella data non corrispondente all'anno di immissione !"));
    // Only emptiness is tested for the two amounts, so "0" is accepted.
    if (textOf(Versamento).isEmpty()) return refuse(Versamento, QStringLiteral("Inserire un VERSAMENTO !"));
    if (textOf(Prelevamento).isEmpty())
        return refuse(Prelevamento, QStringLiteral("Inserire un PRELEVAMENTO !"));
    if (textOf(Causale).isEmpty()) return refuse(Causale, QStringLiteral("Inserire una Causale !"));

    db::Recordset& rs = *m_window->data1();
    try {
        // The row is opened for adding or editing before the first setField and is written by
        // commit. Any mode word other than "new" means an edit.
        db::RowEdit row(rs, m_text2->text() == QLatin1String("new") ? db::RowEdit::Kind::AddNew
                                                                    : db::RowEdit::Kind::Edit);
        rs.setField(QStringLiteral("data"), date);
        rs.setField(QStringLiteral("causale"), textOf(Causale));
        rs.setField(QStringLiteral("tipo"), textOf(Tipo));
        rs.setField(QStringLiteral("note"), textOf(Note));
        rs.setField(QStringLiteral("dare"), textOf(Versamento));
        rs.setField(QStringLiteral("avere"), textOf(Prelevamento));
        // Year and account come from the window, not from the boxes, so the user can't move a
        // movement elsewhere.
        rs.setField(QStringLiteral("anno"), m_window->year());
        rs.setField(QStringLiteral("id conto"), m_window->accountId());
        row.commit();
    } catch (const db::DbError& error) {
        // After a database error the dialog stays open with the typed values, and the user can
        // correct them or try again.
        ui::Messages::refuse(QStringLiteral("Impossibile salvare il movimento: ") + error.text());
        return;
    }
    // Reached only after a successful commit.
    m_window->AggiornaConto();
    accept();
}

} // namespace accounts
