/*
 * Edits one cash-book entry: a header with dates, document, reference, credit and debit, and five
 * VAT rows of rate, taxable amount and tax. prepareNew() or prepareChange() supplies the record
 * set and the mode before the dialog is used. While the user types, the event filter notices when
 * a VAT box is left and leaveVatField() proposes the tax for that row. confirm() repeats the
 * checks on the whole form, since a box can be left without them, then writes the row, asks for
 * the list to be read again and closes.
 */
#include "accounts/immiprimanota.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString FormatMessage = QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'");
const QString NotADate = QStringLiteral("Inserire una data valida !");
const QString AnAmount = QStringLiteral("Inserire una cifra..anche 0 ");
const QString NotANumber = QStringLiteral("Inserire un numero valido nel campo !");

// The index is the field's slot in m_text1, not its place in the table. Fields are created in
// table order, which by default is also the order in which Tab visits them.
struct FieldDesign {
    int index;
    const char* label;
    int maxLength;
    Qt::Alignment alignment;
    ui::KeyFilter filter;
};

// Header fields, in the order they stand on the panel.
const FieldDesign Fields[] = {
    {0, "Data reg.", 10, Qt::AlignLeft, ui::KeyFilter::DigitsSlash},
    {2, "Numero doc.", 15, Qt::AlignRight, ui::KeyFilter::Free},
    {5, "Data doc.", 10, Qt::AlignLeft, ui::KeyFilter::DigitsSlash},
    {3, "Tipo doc.", 2, Qt::AlignCenter, ui::KeyFilter::UpperCase},
    {1, "Riferimento", 40, Qt::AlignLeft, ui::KeyFilter::Free},
    {4, "Credito", 15, Qt::AlignRight, ui::KeyFilter::DigitsComma},
    {6, "Debito", 15, Qt::AlignRight, ui::KeyFilter::DigitsComma},
};

} // namespace

immiprimanota::immiprimanota(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Immissione / Modifica Prima Nota"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* pannello = new QFrame(this);
    pannello->setObjectName(QStringLiteral("pannello"));
    pannello->setFrameShape(QFrame::StyledPanel);
    auto* head = new QGridLayout(pannello);
    // Sized first because the table fills the slots out of order: 0, 2, 5, 3, 1, 4, 6.
    m_text1.resize(7);
    for (const FieldDesign& d : Fields) {
        auto* edit = new QLineEdit(pannello);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(d.index));
        ui::setKeyFilter(edit, d.filter, d.maxLength);
        edit->setAlignment(d.alignment);
        m_text1[d.index] = edit;
    }
    m_check1 = {new QCheckBox(QStringLiteral("Cliente"), pannello),
                new QCheckBox(QStringLiteral("In Lire"), pannello)};
    m_check1[0]->setObjectName(QStringLiteral("Check1_0"));
    m_check1[1]->setObjectName(QStringLiteral("Check1_1"));
    auto label = [pannello](const char* text) { return new QLabel(QString::fromUtf8(text), pannello); };
    head->addWidget(label("Data reg."), 0, 0);
    head->addWidget(m_text1[0], 0, 1);
    head->addWidget(label("Numero doc."), 0, 2);
    head->addWidget(m_text1[2], 0, 3);
    head->addWidget(label("Data doc."), 1, 0);
    head->addWidget(m_text1[5], 1, 1);
    head->addWidget(m_check1[1], 1, 2);
    head->addWidget(m_check1[0], 1, 3);
    head->addWidget(label("Tipo doc."), 2, 0);
    head->addWidget(m_text1[3], 2, 1);
    head->addWidget(label("Riferimento"), 3, 0);
    head->addWidget(m_text1[1], 3, 1, 1, 3);
    head->addWidget(label("Credito"), 4, 0);
    head->addWidget(m_text1[4], 4, 1);
    head->addWidget(label("Debito"), 4, 2);
    head->addWidget(m_text1[6], 4, 3);
    m_text1[3]->setMaximumWidth(40);

    auto* vat = new QGroupBox(this);
    vat->setObjectName(QStringLiteral("SSFrame1"));
    auto* rows = new QGridLayout(vat);
    rows->addWidget(new QLabel(QStringLiteral("Aliquota"), vat), 0, 0, Qt::AlignCenter);
    rows->addWidget(new QLabel(QStringLiteral("Imponibile"), vat), 0, 1, Qt::AlignCenter);
    rows->addWidget(new QLabel(QStringLiteral("IVA"), vat), 0, 2, Qt::AlignCenter);
    // Five rows of three boxes: 3k is the rate, 3k+1 the taxable amount and 3k+2 the tax. Box 7,
    // for example, is the taxable amount of row k=2, between rate 6 and tax 8. The remainder of i
    // by 3 also gives the rate its shorter length and centred text.
    for (int i = 0; i < 15; ++i) {
        auto* edit = new QLineEdit(vat);
        edit->setObjectName(QStringLiteral("Text3_%1").arg(i));
        ui::setKeyFilter(edit, ui::KeyFilter::DigitsComma, i % 3 == 0 ? 4 : 15);
        edit->setAlignment(i % 3 == 0 ? Qt::AlignCenter : Qt::AlignRight);
        edit->setText(QStringLiteral("0"));
        edit->installEventFilter(this);
        rows->addWidget(edit, 1 + i / 3, i % 3);
        m_text3 << edit;
    }
    // Number, credit and debit are watched only to have their text selected on entry. They are not
    // in m_text3, so leaving them triggers no VAT check.
    for (int i : {2, 4, 6})
        m_text1[i]->installEventFilter(this);

    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

    const auto buttons = createCommandButtons(this, QStringLiteral("Conferma l'operazione (Alt-O)"));
    // In this pair buttons[1] confirms and buttons[0] cancels.
    connect(buttons[1], &QToolButton::clicked, this, &immiprimanota::confirm);
    connect(buttons[0], &QToolButton::clicked, this, [this] {
        ripristinacolori();
        reject();
    });

    auto* column = new QVBoxLayout(this);
    column->addWidget(pannello);
    column->addWidget(vat);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(buttons[1]);
    bottom->addWidget(buttons[0]);
    column->addLayout(bottom);
    ui::applyFieldLook(this);
    finishDialog(this);
}

void immiprimanota::prepareNew(db::Recordset* cashBook) {
    m_cashBook = cashBook;
    // The hidden text carries the mode: confirm() adds a row when it is exactly "new" and edits
    // the current row for any other text.
    m_text2->setText(QStringLiteral("new"));
    m_text1[0]->setText(money::formatDate(QDate::currentDate()));
    m_text1[2]->setText(QStringLiteral("0"));
    m_text1[4]->setText(QStringLiteral("0"));
    m_text1[6]->setText(QStringLiteral("0"));
    for (QLineEdit* e : std::as_const(m_text3))
        e->setText(QStringLiteral("0"));
    m_check1[1]->setChecked(true);
}

// Fills the form from the current row. Setting texts from code moves no focus, so leaveVatField()
// does not run and the stored tax amounts appear as they were saved, even where they differ from
// what would be proposed.
void immiprimanota::prepareChange(db::Recordset* cashBook) {
    m_cashBook = cashBook;
    m_text2->setText(QStringLiteral("old"));
    const db::Recordset& rs = *cashBook;
    m_text1[0]->setText(dateText(rs.field(QStringLiteral("data_reg"))));
    m_text1[5]->setText(dateText(rs.field(QStringLiteral("data doc"))));
    m_text1[3]->setText(rs.text(QStringLiteral("tipo")));
    m_text1[1]->setText(rs.text(QStringLiteral("riferimento")));
    m_text1[2]->setText(rs.text(QStringLiteral("N_movimento")));
    m_text1[4]->setText(plainNumber(rs.field(QStringLiteral("credito"))));
    m_text1[6]->setText(plainNumber(rs.field(QStringLiteral("debito"))));
    m_check1[1]->setChecked(rs.field(QStringLiteral("inlire")).toBool());
    m_check1[0]->setChecked(rs.field(QStringLiteral("cliente")).toBool());
    for (int k = 0; k < 5; ++k) {
        // Columns are numbered from 1 and rows from 0: k=2 reads aliquota3, impo3 and iva3 into
        // boxes 6, 7 and 8. confirm() writes them back with the same numbering.
        const QString n = QString::number(k + 1);
        m_text3[3 * k]->setText(plainNumber(rs.field(QStringLiteral("aliquota") + n)));
        m_text3[3 * k + 1]->setText(plainNumber(rs.field(QStringLiteral("impo") + n)));
        m_text3[3 * k + 2]->setText(plainNumber(rs.field(QStringLiteral("iva") + n)));
    }
}

// The result is false in every case, so that leaveVatField() can show the message and report
// failure in one statement. confirm() ignores it and returns by itself.
bool immiprimanota::refuse(QLineEdit* field, const QString& text, bool applicationTitle) {
    refuseAt(field, text, applicationTitle);
    return false;
}

// Checks the VAT box that was left and, after a rate or a taxable amount, refreshes the tax of its
// row. An unreadable text is replaced by 0 before the message, so the box does not keep it.
bool immiprimanota::leaveVatField(int i) {
    QLineEdit* field = m_text3[i];
    if (!readAmount(field->text())) {
        field->setText(QStringLiteral("0"));
        return refuse(field, NotANumber);
    }
    // Leaving the tax box itself computes nothing, which lets the user correct the proposed amount
    // by hand. Leaving the rate or the taxable amount again replaces that correction with a new
    // proposal.
    if (i % 3 != 2) {
        const int k = i / 3;
        const auto rate = readAmount(m_text3[3 * k]->text());
        const auto taxable = readAmount(m_text3[3 * k + 1]->text());
        // The box just left is readable, but its neighbour may not be; the row is then left as it
        // stands.
        if (rate && taxable) {
            const bool lire = m_check1[1]->isChecked();
            // Lire amounts are shown without decimals and Euro amounts with two, according to the
            // "In Lire" box at this moment. The taxable amount is rewritten in the same format as
            // the tax.
            const int decimals = lire ? 0 : 2;
            m_text3[3 * k + 2]->setText(
                money::formatNumber(proposedVat(*rate, *taxable, lire), decimals, false));
            m_text3[3 * k + 1]->setText(money::formatNumber(*taxable, decimals, false));
        }
    }
    return true;
}

bool immiprimanota::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::FocusIn) {
        // Selection waits for the next turn of the event loop, because the mouse press that gives
        // the focus would otherwise place the cursor afterwards and undo it. With the field as
        // context, nothing runs if it has been destroyed meanwhile.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    } else if (field && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const int i = int(m_text3.indexOf(field));
        // Focus lost to another window or to a popup does not count as leaving the box. Without
        // this test, switching windows would check a half-typed value and could overwrite the tax.
        // The index is -1 for the header fields, which are skipped.
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveVatField(i);
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the background of the header and VAT boxes back to the resting colour, leaving the rest of
// each palette as it is.
void immiprimanota::ripristinacolori() {
    for (QLineEdit* e : std::as_const(m_text1)) {
        QPalette look = e->palette();
        look.setColor(QPalette::Base, ui::restingFieldColour);
        e->setPalette(look);
    }
    for (QLineEdit* e : std::as_const(m_text3)) {
        QPalette look = e->palette();
        look.setColor(QPalette::Base, ui::restingFieldColour);
        e->setPalette(look);
    }
}

// Checks in a fixed order and stops at the first failure: both dates, credit and debit, the
// reference, the VAT boxes. Colours are reset first so that no mark from an earlier attempt stays
// on a field that has since been corrected.
void immiprimanota::confirm() {
    ripristinacolori();
    for (int i : {0, 5}) {
        QLineEdit* date = m_text1[i];
        // Ten characters are required because month and year are later cut out by position. In
        // "1/1/2001" the two characters at position 3 are "/2", which would give month 0.
        if (date->text().size() < 10) {
            refuse(date, FormatMessage, true);
            return;
        }
        if (!isDate(date->text())) {
            refuse(date, NotADate);
            return;
        }
    }
    for (int i : {4, 6}) {
        if (!readAmount(m_text1[i]->text())) {
            refuse(m_text1[i], AnAmount);
            return;
        }
    }
    if (m_text1[1]->text().isEmpty()) {
        refuse(m_text1[1], QStringLiteral("Inserire un riferimento per la registrazione !"));
        return;
    }
    // A VAT-row field still holding what its leave check refuses is refused here, never stored.
    for (int i = 0; i < m_text3.size(); ++i) {
        if (!readAmount(m_text3[i]->text())) {
            m_text3[i]->setText(QStringLiteral("0"));
            refuse(m_text3[i], NotANumber);
            return;
        }
    }
    // Without a record set there is nowhere to write, so the dialog stays open and nothing is
    // stored.
    if (!m_cashBook) return;
    const QString reg = m_text1[0]->text();
    try {
        // Any mode other than "new" edits the row that is current in the record set now, so that
        // row must still be the one prepareChange() showed.
        db::RowEdit row(*m_cashBook, m_text2->text() == QLatin1String("new") ? db::RowEdit::Kind::AddNew
                                                                             : db::RowEdit::Kind::Edit);
        db::Recordset& rs = *m_cashBook;
        rs.setField(QStringLiteral("data_reg"), reg);
        rs.setField(QStringLiteral("data doc"), m_text1[5]->text());
        rs.setField(QStringLiteral("N_movimento"), m_text1[2]->text());
        rs.setField(QStringLiteral("tipo"), m_text1[3]->text());
        rs.setField(QStringLiteral("riferimento"), m_text1[1]->text());
        rs.setField(QStringLiteral("credito"), m_text1[4]->text());
        rs.setField(QStringLiteral("debito"), m_text1[6]->text());
        rs.setField(QStringLiteral("inlire"), m_check1[1]->isChecked());
        rs.setField(QStringLiteral("cliente"), m_check1[0]->isChecked());
        // Year and month are stored apart from the date and come from the registration date, not
        // the document date: "03/11/2001" gives 2001 and 11.
        rs.setField(QStringLiteral("anno"), reg.right(4).toInt());
        rs.setField(QStringLiteral("mese"), reg.mid(3, 2).toInt());
        for (int k = 0; k < 5; ++k) {
            const QString n = QString::number(k + 1);
            rs.setField(QStringLiteral("aliquota") + n, m_text3[3 * k]->text());
            rs.setField(QStringLiteral("impo") + n, m_text3[3 * k + 1]->text());
            rs.setField(QStringLiteral("iva") + n, m_text3[3 * k + 2]->text());
        }
        // Reached only when all the fields were accepted. If a step throws, the handler shows the
        // error and returns before the refresh and accept(), so the input stays on screen.
        row.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Impossibile salvare la registrazione: ") + error.text());
        return;
    }
    // The list is read again off the window's thread; it lists the row saved once read.
    ui::ListReadAside::of(m_cashBook)->refresh();
    accept();
}

} // namespace accounts
