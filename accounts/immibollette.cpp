/*
 * Edits one utility bill: date, reference, amount in Lire and one of three types. prepareNew() or
 * prepareChange() has to run first, as it supplies the record set and puts the mode in a hidden
 * field that save() reads back. save() checks the input, works out the Euro amount, writes the
 * row, asks for the list to be read again and closes the dialog. When a check or the write fails,
 * the dialog stays open with what was typed.
 */
#include "accounts/immibollette.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "accounts/LeBollette.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

immibollette::immibollette(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Immissione / Modifica Bolletta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const struct {
        const char* label;
        ui::KeyFilter filter;
        int length;
        bool right;
    } designs[] = {{"Data", ui::KeyFilter::DigitsSlash, 10, true},
                   {"Riferimento", ui::KeyFilter::Free, 30, false},
                   {"Lire", ui::KeyFilter::Digits, 10, true}};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        ui::setKeyFilter(edit, designs[i].filter, designs[i].length);
        if (designs[i].right) edit->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(QString::fromUtf8(designs[i].label), this), i, 0);
        grid->addWidget(edit, i, 1);
        m_text1 << edit;
    }
    auto* options = new QGroupBox(QStringLiteral("Opzioni"), this);
    auto* inside = new QVBoxLayout(options);
    for (int i = 0; i < 3; ++i) {
        // The position of a button is its index in types(), which must therefore hold at least
        // three entries. prepareChange() and save() rely on the same numbering.
        auto* option = new QRadioButton(LeBollette::types()[i], options);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        inside->addWidget(option);
        m_option1 << option;
    }
    m_option1[2]->setChecked(true);
    grid->addWidget(options, 0, 2, 3, 1);
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

    const auto buttons = createCommandButtons(this, QStringLiteral("Salva il nominativo e attende (Alt-O)"));
    // In this pair buttons[1] confirms and buttons[0] cancels.
    connect(buttons[1], &QToolButton::clicked, this, &immibollette::save);
    connect(buttons[0], &QToolButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[1]);
    row->addWidget(buttons[0]);
    column->addLayout(row);
    ui::applyFieldLook(this);
    finishDialog(this);
}

void immibollette::prepareNew(db::Recordset* bills) {
    m_bills = bills;
    // The hidden text carries the mode: save() adds a row when it is exactly "new" and edits the
    // current row for any other text.
    m_text2->setText(QStringLiteral("new"));
    m_text1[0]->setText(money::formatDate(QDate::currentDate()));
    m_text1[2]->setText(QStringLiteral("0"));
    m_option1[2]->setChecked(true);
}

void immibollette::prepareChange(db::Recordset* bills) {
    m_bills = bills;
    m_text2->setText(QStringLiteral("old"));
    m_text1[0]->setText(dateText(bills->field(QStringLiteral("data"))));
    m_text1[1]->setText(bills->text(QStringLiteral("riferimento")));
    m_text1[2]->setText(plainNumber(bills->field(QStringLiteral("lire"))));
    // indexOf() gives -1 for a type that is not in the list. The selection then stays as it was,
    // which in a newly built dialog is the third option.
    const int type = int(LeBollette::types().indexOf(bills->text(QStringLiteral("tipo_bolletta"))));
    if (type >= 0) m_option1[type]->setChecked(true);
}

void immibollette::save() {
    // Returns nothing, so that each failed check in this void method can show its message and
    // leave in a single return statement.
    const auto refuse = [](QLineEdit* field, const QString& text, bool applicationTitle = false) {
        refuseAt(field, text, applicationTitle);
    };
    const QString date = m_text1[0]->text();
    // The length is tested first because the year is later cut from the last four characters:
    // "1/1/2001" has only eight and is refused here.
    if (date.size() < 10)
        return refuse(m_text1[0], QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'"), true);
    if (!isDate(date)) return refuse(m_text1[0], QStringLiteral("Inserire una data valida !"));
    const auto lire = readAmount(m_text1[2]->text());
    // Tests for a missing value and not for zero, so an amount of 0 is accepted.
    if (!lire) return refuse(m_text1[2], QStringLiteral("Inserire una cifra..anche 0 "));
    if (m_text1[1]->text().isEmpty()) return refuse(m_text1[1], QStringLiteral("Inserire Riferimento !"));
    if (!m_bills) return;
    const auto rate = Modulo1::usableEuroRate();
    // Settled before a row is opened, since the Euro amount is a division by this rate.
    if (!rate) {
        ui::Messages::refuse(Modulo1::kInvalidRateMessage);
        return;
    }
    int type = 2;
    for (int i = 0; i < 3; ++i)
        if (m_option1[i]->isChecked()) type = i;
    try {
        // The row edit is opened before the first field is set and committed after the last. If a
        // step in between throws, commit() is not reached and neither are the refresh and accept()
        // below.
        db::RowEdit row(*m_bills, m_text2->text() == QLatin1String("new") ? db::RowEdit::Kind::AddNew
                                                                          : db::RowEdit::Kind::Edit);
        m_bills->setField(QStringLiteral("data"), date);
        m_bills->setField(QStringLiteral("riferimento"), m_text1[1]->text());
        m_bills->setField(QStringLiteral("lire"), *lire);
        m_bills->setField(QStringLiteral("anno"), date.right(4));
        // Lire divided by Lire per Euro, rounded to cents: 100000 at a rate of 1936.27 is 51.6457,
        // stored as 51.65.
        m_bills->setField(QStringLiteral("euro"), money::roundHalfAway(*lire / *rate, 2));
        m_bills->setField(QStringLiteral("tipo_bolletta"), LeBollette::types()[type]);
        row.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Impossibile salvare la bolletta: ") + error.text());
        return;
    }
    // The list is read again off the window's thread; it lists the row saved once read.
    ui::ListReadAside::of(m_bills)->refresh();
    accept();
}

} // namespace accounts
