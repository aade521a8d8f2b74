/*
 * Enters or changes one supplier document. The caller runs prepareNew or prepareChange first; each
 * stores the record set and sets a mode word in the hidden m_text3, which confirm later reads to
 * choose between adding a row and editing the current one. Supplier name and id travel as a pair
 * through pickSupplier, and the document type travels through the disabled box m_text1[0], which
 * the radio buttons fill. confirm tests the fields in turn, stops at the first refusal, and writes
 * all fields within one RowEdit.
 */
#include "accounts/Scadenzefor.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "accounts/DueDatesPanel.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TypeToFind.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The position is the radio button's index, so this array, the captions in the constructor and
// m_opti must keep the same order. Option 1, for example, is captioned N.Credito and stores NC.
const char* const Types[] = {"FT", "NC", "TX", "AT"};
// Amount boxes hold the amount as the register shows it ("1.234.567.890" for ten typed digits).
constexpr int AmountLength = 14;

// Puts the field first; field may be null when no single box is to blame, as for a missing
// supplier.
void refuse(QWidget* field, const QString& text) {
    refuseAt(field, text);
}

} // namespace

Scadenzefor::Scadenzefor(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Immissione / Modifica Documenti Fornitore"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Boxes by index: 0 type, 1 number, 2 date, 3 total, 4 amount to pay, 5 supplier id, 6 paid
    // with. The note is a separate widget, though its object name continues the series as Text1_7.
    for (int i = 0; i < 7; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text1 << edit;
    }
    // The type and the supplier id are disabled because code fills them, from the radio buttons
    // and the supplier list.
    m_text1[0]->setEnabled(false);
    m_text1[5]->setEnabled(false);
    ui::setKeyFilter(m_text1[1], ui::KeyFilter::Free, 10);
    ui::setKeyFilter(m_text1[2], ui::KeyFilter::DigitsSlash, 10);
    ui::setKeyFilter(m_text1[3], ui::KeyFilter::DigitsComma, AmountLength);
    ui::setKeyFilter(m_text1[4], ui::KeyFilter::DigitsComma, AmountLength);
    ui::setKeyFilter(m_text1[6], ui::KeyFilter::Free, 30);
    m_text1[3]->setAlignment(Qt::AlignRight);
    m_text1[4]->setAlignment(Qt::AlignRight);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("Text1_7"));
    m_note->setFixedHeight(60);
    // QPlainTextEdit has no maximum length of its own, so longer text is cut here. With 251
    // characters, setPlainText stores 250 and fires textChanged again; that inner call finds 250,
    // which is not above the limit, and the recursion ends.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (m_note->toPlainText().size() > 250) {
            QString text = m_note->toPlainText().left(250);
            m_note->setPlainText(text);
            // setPlainText puts the cursor back at the start, so it is moved to the end for typing
            // to go on.
            m_note->moveCursor(QTextCursor::End);
        }
    });

    auto* suppliers = new ui::PickList(this);
    m_combo = suppliers;
    m_combo->setObjectName(QStringLiteral("combo"));
    m_combo->setEditable(true);
    // Editable with a read-only line edit: the user cannot type a free name, yet code can show one
    // that is not in the list, as prepareChange does with the name stored in the row.
    m_combo->lineEdit()->setReadOnly(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    db::Recordset data2(db::Database::open(schema::kAmbrevoFile),
                        QStringLiteral("select * from Fornitori order by [Nominativo]"));
    // Each entry carries the supplier id as item data, from which pickSupplier takes it.
    for (; !data2.eof(); data2.moveNext())
        m_combo->addItem(data2.text(QStringLiteral("nominativo")),
                         data2.field(QStringLiteral("id fornitore")));
    // An editable combo selects its first entry once items are added. Clearing the index and the
    // text makes the supplier start empty, which confirm refuses until one is chosen.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
    connect(suppliers, &ui::PickList::rowPicked, this, &Scadenzefor::pickSupplier);
    // A supplier found by typing is taken through the list's own pick, not by setting the index
    // directly.
    ui::typeToFindWhileClosed(suppliers, {.take = [suppliers](int row) { suppliers->pick(row); }});

    auto* typeFrame = new QGroupBox(QStringLiteral("Tipo documento"), this);
    typeFrame->setObjectName(QStringLiteral("SSFrame1"));
    auto* typeRow = new QHBoxLayout(typeFrame);
    const char* captions[] = {"Fattura (FT)", "N.Credito (NC)", "Tributi (TX)", "Altro (AT)"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), typeFrame);
        option->setObjectName(QStringLiteral("opti_%1").arg(i));
        // clicked comes from the user and not from setChecked, so code that checks a button must
        // also set the type text itself.
        connect(option, &QRadioButton::clicked, this, [this, i] { chooseType(i); });
        typeRow->addWidget(option);
        m_opti << option;
    }
    m_check2 = new QCheckBox(QStringLiteral("In Lire"), this);
    m_check2->setObjectName(QStringLiteral("Check2"));

    // The panel receives the very widgets of this dialog for date, total, remaining amount and
    // currency, so they must be created before it.
    m_panel = new DueDatesPanel({.title = QStringLiteral("Date e importi scadenze"),
                                 .documentDate = m_text1[2],
                                 .total = m_text1[3],
                                 .remaining = m_text1[4],
                                 .inLire = m_check2,
                                 .totalMessage = QStringLiteral("Inserire la cifra in Importo !"),
                                 .remainingMessage = QStringLiteral("Inserire la cifra da pagare !"),
                                 .zeroEmptyTotals = true,
                                 .tickNeedsTotal = true,
                                 .dateFirstOnEntry = true},
                                this);
    m_panel->setObjectName(QStringLiteral("Frame1"));
    // toggled fires for setChecked as well as for a click, but only when the state really changes.
    connect(m_check2, &QCheckBox::toggled, m_panel, &DueDatesPanel::applyCurrency);

    // Not in any layout and hidden: it just carries the mode word, nuovo or vecchio, from the
    // prepare methods to confirm.
    m_text3 = new QLineEdit(this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->hide();

    auto buttons = ui::createDialogButtons(this, QStringLiteral("Conferma  (Alt-O)"),
                                           QStringLiteral("Annulla  (Alt-X)"));
    connect(buttons[0], &QPushButton::clicked, this, &Scadenzefor::confirm);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("Fornitore"), 0, 0);
    grid->addWidget(m_combo, 0, 1, 1, 2);
    grid->addWidget(m_text1[5], 0, 3);
    grid->addWidget(label("Tipo"), 1, 0);
    grid->addWidget(m_text1[0], 1, 1);
    grid->addWidget(m_check2, 1, 3);
    grid->addWidget(typeFrame, 2, 0, 1, 4);
    grid->addWidget(label("Numero"), 3, 0);
    grid->addWidget(m_text1[1], 3, 1);
    grid->addWidget(label("Data"), 3, 2);
    grid->addWidget(m_text1[2], 3, 3);
    grid->addWidget(label("Importo"), 4, 0);
    grid->addWidget(m_text1[3], 4, 1);
    grid->addWidget(label("Da saldare"), 4, 2);
    grid->addWidget(m_text1[4], 4, 3);
    grid->addWidget(label("Pagato con"), 5, 0);
    grid->addWidget(m_text1[6], 5, 1, 1, 3);
    grid->addWidget(label("Acquistato..."), 6, 0);
    grid->addWidget(m_note, 6, 1, 1, 3);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(m_panel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[0]);
    row->addWidget(buttons[1]);
    column->addLayout(row);
    ui::applyFieldLook(this);
    finishDialog(this);
}

// confirm saves the text of this box, not the state of the radio buttons. The option must be 0 to
// 3, the range of Types.
void Scadenzefor::chooseType(int option) {
    m_text1[0]->setText(QString::fromLatin1(Types[option]));
}

void Scadenzefor::pickSupplier(int row) {
    // A row outside the list changes nothing. With five suppliers, 0 to 4 are taken, while -1 and
    // 5 are ignored.
    if (row < 0 || row >= m_combo->count()) return;
    m_combo->setCurrentIndex(row);
    // Name and id come from the same row, so the two fields that confirm saves belong together.
    m_combo->setEditText(m_combo->itemText(row));
    m_text1[5]->setText(m_combo->itemData(row).toString());
}

// Supplier, number, note and due dates are left as they stand, so this counts on a newly built
// dialog. The register is kept and must outlive the dialog's use.
void Scadenzefor::prepareNew(db::Recordset* register_) {
    m_register = register_;
    m_text1[0]->setText(QStringLiteral("FT"));
    // Sets the button alone, since setChecked does not run chooseType; the matching FT is written
    // just above.
    m_opti[0]->setChecked(true);
    for (int n = 0; n < 4; ++n)
        m_panel->amountBox(n)->setText(QStringLiteral("0"));
    m_text1[3]->setText(QStringLiteral("0"));
    m_text1[4]->setText(QStringLiteral("0"));
    m_text1[2]->setText(money::formatDate(QDate::currentDate()));
    // The box starts unchecked in a new dialog, so this fires toggled and the panel's
    // applyCurrency runs.
    m_check2->setChecked(true);
    m_text3->setText(QStringLiteral("nuovo"));
}

// Loads the row but leaves the record set where it is. confirm edits the row that is current then,
// so nothing may move it in between.
void Scadenzefor::prepareChange(db::Recordset* register_) {
    m_register = register_;
    const db::Recordset& rs = *register_;
    m_text3->setText(QStringLiteral("vecchio"));
    const bool lire = rs.field(QStringLiteral("inlire")).toBool();
    m_text1[3]->setText(formatAmount(rs.number(QStringLiteral("totale")), lire));
    m_text1[4]->setText(formatAmount(rs.number(QStringLiteral("da pagare")), lire));
    m_check2->setChecked(lire);
    // A null id becomes 0, so the box is not empty when confirm tests it.
    m_text1[5]->setText(rs.isNull(QStringLiteral("id fornitore")) ? QStringLiteral("0")
                                                                  : rs.text(QStringLiteral("id fornitore")));
    // The name comes from the row itself rather than from a lookup by id, so it shows even if the
    // list has no such entry.
    m_combo->setEditText(rs.text(QStringLiteral("Fornitore")));
    const QString type = rs.text(QStringLiteral("tipo_doc"));
    m_text1[0]->setText(type);
    // A type outside the four codes checks no button here, but its text stays in the box and is
    // saved again unless a button is clicked.
    for (int i = 0; i < 4; ++i)
        if (type == QLatin1String(Types[i])) m_opti[i]->setChecked(true);
    m_text1[1]->setText(rs.isNull(QStringLiteral("doc_num")) ? QStringLiteral("0")
                                                             : rs.text(QStringLiteral("doc_num")));
    m_text1[2]->setText(dateText(rs.field(QStringLiteral("data"))));
    m_text1[6]->setText(rs.text(QStringLiteral("pagatocon")));
    m_note->setPlainText(rs.text(QStringLiteral("note")));
    for (int n = 0; n < 4; ++n) {
        // In this register data1 to data4 are the due dates, scade1 to scade4 their amounts and
        // pag1 to pag4 the ticks. In the dialog for customer payments, scade is the date instead.
        const QString k = QString::number(n + 1);
        m_panel->fill(n, dateText(rs.field(QStringLiteral("data") + k)),
                      plainNumber(rs.field(QStringLiteral("scade") + k)),
                      rs.field(QStringLiteral("pag") + k).toBool());
    }
}

void Scadenzefor::confirm() {
    // currentText of an editable combo is the shown text, so a name set by prepareChange counts
    // although no list entry is selected. Both name and id are needed.
    if (m_combo->currentText().isEmpty() || m_text1[5]->text().isEmpty()) {
        refuse(nullptr, QStringLiteral("Inserire un fornitore !"));
        return;
    }
    if (!isDate(m_text1[2]->text())) {
        refuse(m_text1[2], QStringLiteral("Inserire una data valida !"));
        return;
    }
    if (!readAmount(m_text1[3]->text())) {
        refuse(m_text1[3], QStringLiteral("Inserire la cifra in Importo !"));
        return;
    }
    if (!readAmount(m_text1[4]->text())) {
        refuse(m_text1[4], QStringLiteral("Inserire la cifra da pagare !"));
        return;
    }
    // Must come before checkAll and the save, which both use the amount texts it leaves.
    m_panel->zeroEmptyAmounts();
    // checkAll stands first, so its refusals appear even with no register set. Without a register
    // nothing is saved and the dialog stays open.
    if (!m_panel->checkAll() || !m_register) return;
    try {
        // The word nuovo adds a row; any other text edits the current one.
        db::RowEdit row(*m_register, m_text3->text() == QLatin1String("nuovo") ? db::RowEdit::Kind::AddNew
                                                                               : db::RowEdit::Kind::Edit);
        db::Recordset& rs = *m_register;
        rs.setField(QStringLiteral("id fornitore"), m_text1[5]->text());
        rs.setField(QStringLiteral("Fornitore"), m_combo->currentText());
        rs.setField(QStringLiteral("doc_num"), m_text1[1]->text());
        rs.setField(QStringLiteral("data"), m_text1[2]->text());
        rs.setField(QStringLiteral("totale"), m_text1[3]->text());
        rs.setField(QStringLiteral("da pagare"), m_text1[4]->text());
        rs.setField(QStringLiteral("tipo_doc"), m_text1[0]->text());
        rs.setField(QStringLiteral("pagatocon"), m_text1[6]->text());
        rs.setField(QStringLiteral("note"), m_note->toPlainText());
        rs.setField(QStringLiteral("inlire"), m_check2->isChecked());
        for (int n = 0; n < 4; ++n) {
            const QString k = QString::number(n + 1);
            // An empty date box writes nothing to its field, while amounts and ticks are written
            // for all four lines.
            if (!m_panel->dateBox(n)->text().isEmpty())
                rs.setField(QStringLiteral("data") + k, m_panel->dateBox(n)->text());
            rs.setField(QStringLiteral("scade") + k, m_panel->amountBox(n)->text());
            rs.setField(QStringLiteral("pag") + k, m_panel->tick(n)->isChecked());
        }
        // Reached once all fields are set. An exception from any setField skips it and goes to the
        // handler, which leaves the dialog open with the typed values.
        row.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Impossibile salvare il documento: ") + error.text());
        return;
    }
    // The list is read again off the window's thread; it lists the row saved once read.
    ui::ListReadAside::of(m_register)->refresh();
    accept();
}

} // namespace accounts
