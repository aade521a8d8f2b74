/*
 * Edits the four due dates of one payment row and stores them back. The constructor hands the
 * total, remaining and date boxes and the currency box to a DueDatesPanel, which holds the date,
 * amount and tick widgets. fillFrom must come before confirm: it keeps the record set pointer and
 * loads both halves of the dialog from the current row. confirm checks the texts, then writes them
 * inside one RowEdit, starts a new read of the list and closes the dialog.
 */
#include "accounts/Scadenze.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "accounts/DueDatesPanel.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {
const QString NotANumber = QStringLiteral("Inserire un numero valido !");
}

// The order of m_text1 is fixed by the labels array and used by index elsewhere: 0 is the total, 1
// the remaining amount, 2 the document date. Changing it means changing the panel's setup,
// fillFrom and confirm together.
Scadenze::Scadenze(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Scadenze"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* top = new QGridLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Scadenze"), panel);
    heading->setObjectName(QStringLiteral("Label2"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    top->addWidget(heading, 0, 0, 1, 4);
    const char* labels[] = {"Importo", "Rimanenza", "Data doc."};
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The two amounts, 0 and 1, align right; the date, 2, keeps the default. Its grid row is 1
        // + 2 = 3, the row that also takes the currency box.
        if (i < 2) edit->setAlignment(Qt::AlignRight);
        QPalette look = edit->palette();
        look.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        edit->setPalette(look);
        top->addWidget(new QLabel(QString::fromUtf8(labels[i]), panel), 1 + i, 0);
        top->addWidget(edit, 1 + i, 1);
        m_text1 << edit;
    }
    m_check2 = new QCheckBox(QStringLiteral("In Lire"), panel);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setEnabled(false);
    top->addWidget(m_check2, 3, 2);

    m_panel = new DueDatesPanel({.title = QStringLiteral("Date e importi"),
                                 .documentDate = m_text1[2],
                                 .total = m_text1[0],
                                 .remaining = m_text1[1],
                                 .inLire = m_check2,
                                 .totalMessage = NotANumber,
                                 .remainingMessage = NotANumber},
                                this);
    m_panel->setObjectName(QStringLiteral("Frame1"));

    auto buttons = ui::createDialogButtons(this, QStringLiteral("Conferma  (Alt-O)"),
                                           QStringLiteral("Annulla  (Alt-X)"));
    connect(buttons[0], &QPushButton::clicked, this, &Scadenze::confirm);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(panel);
    column->addWidget(m_panel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[0]);
    row->addWidget(buttons[1]);
    column->addLayout(row);
    ui::applyFieldLook(this);
    // The grey is set once more after applyFieldLook has gone over the dialog, so it holds
    // whatever that call does to the palettes.
    for (QLineEdit* e : std::as_const(m_text1)) {
        QPalette look = e->palette();
        look.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        e->setPalette(look);
    }
    finishDialog(this);
}

// confirm writes into whichever row is current at that time, so the record set must stay alive and
// must not be moved while the dialog is open.
void Scadenze::fillFrom(db::Recordset* register_) {
    m_register = register_;
    const bool lire = register_->field(QStringLiteral("inlire")).toBool();
    m_text1[0]->setText(formatAmount(register_->number(QStringLiteral("Importo")), lire));
    m_text1[1]->setText(formatAmount(register_->number(QStringLiteral("da riscuotere")), lire));
    m_text1[2]->setText(dateText(register_->field(QStringLiteral("data_documento"))));
    m_check2->setChecked(lire);
    // Called by hand, because this class connects nothing to the box's toggled signal.
    m_panel->applyCurrency();
    for (int n = 0; n < 4; ++n) {
        // Field names count from 1: n = 0 reads scade1, cifra1 and incas1, and n = 3 reads scade4,
        // cifra4 and incas4. Here scade is the date and cifra the amount.
        const QString k = QString::number(n + 1);
        m_panel->fill(n, dateText(register_->field(QStringLiteral("scade") + k)),
                      plainNumber(register_->field(QStringLiteral("cifra") + k)),
                      register_->field(QStringLiteral("incas") + k).toBool());
    }
}

void Scadenze::confirm() {
    if (!m_register) return;
    // Runs before checkAll so that the checks and the save below both work on the texts it leaves.
    m_panel->zeroEmptyAmounts();
    if (!m_panel->checkAll()) return;
    // Of the three upper boxes just the remaining amount is saved, so it is the one tested here.
    if (!readAmount(m_text1[1]->text())) {
        refuseAt(m_text1[1], NotANumber);
        return;
    }
    try {
        db::RowEdit row(*m_register);
        m_register->setField(QStringLiteral("da riscuotere"), m_text1[1]->text());
        for (int n = 0; n < 4; ++n) {
            const QString k = QString::number(n + 1);
            // A date is written when its box has text; the amount and the tick are written for all
            // four lines.
            if (!m_panel->dateBox(n)->text().isEmpty())
                m_register->setField(QStringLiteral("scade") + k, m_panel->dateBox(n)->text());
            m_register->setField(QStringLiteral("cifra") + k, m_panel->amountBox(n)->text());
            m_register->setField(QStringLiteral("incas") + k, m_panel->tick(n)->isChecked());
        }
        row.commit();
    } catch (const db::DbError& error) {
        // The RowEdit has already been destroyed when the handler runs. The dialog stays open with
        // the typed values, since accept is not reached.
        ui::Messages::refuse(QStringLiteral("Impossibile salvare le scadenze: ") + error.text());
        return;
    }
    // The list is read again off the window's thread; it lists the row saved once read.
    ui::ListReadAside::of(m_register)->refresh();
    accept();
}

} // namespace accounts
