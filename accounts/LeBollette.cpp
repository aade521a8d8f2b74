/*
 * Shows the bills of one year in a grid, opens the dialog that adds or changes a bill, and
 * deletes, totals and prints them. Toolbar actions go through command(), the option buttons, check
 * box and year list re-read the grid, and the sum buttons query the database without touching it.
 * The year in m_combo1 governs list, sums and report alike, while the type is chosen separately
 * for each of the three. A type travels as an index from 0 to 2 into types(), and 3 stands for all
 * types.
 */
#include "accounts/LeBollette.h"

#include "accounts/Amounts.h"
#include "accounts/immibollette.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ValuesReadAside.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Both clauses are appended directly after a placeholder, so they need their leading space.
const QString Newest = QStringLiteral(" order by [data] desc");
const QString Oldest = QStringLiteral(" order by [data]");

} // namespace

// The order is part of the contract: list options, print options and sum buttons all use their own
// index here. The texts also serve as values, compared with [tipo_bolletta] in the queries and in
// the report formula, so a changed spelling would no longer match stored bills.
const QStringList& LeBollette::types() {
    static const QStringList names = {QStringLiteral("Telefono"), QStringLiteral("Enel"),
                                      QStringLiteral("Varie")};
    return names;
}

LeBollette::LeBollette(QWidget* parent) : TaskWindow(QStringLiteral("Gestione Bollette"), parent) {
    // The numbers are the cases of command(), so a button and its case have to change together.
    addToolBar({{0, "new", "Nuovo (Alt-N)"},
                {1, "open", "Modifica (Alt-M)"},
                {2, "delete", "Cancella (Alt-C)"},
                {6, "preview", "Anteprima di stampa (Alt-A)"},
                {7, "print", "Stampa (Alt-S)"},
                {8, "exit", "Uscita (Alt-U)"}});
    addGrid({{.field = QStringLiteral("data"), .title = QStringLiteral("Data"), .width = 80},
             {.field = QStringLiteral("riferimento"), .title = QStringLiteral("Riferimento"), .width = 200},
             {.field = QStringLiteral("lire"),
              .title = QStringLiteral("Lire"),
              .width = 100,
              .format = QStringLiteral("###,###,###,##0")},
             {.field = QStringLiteral("tipo_bolletta"), .title = QStringLiteral("Tipo"), .width = 80}});
    m_grid->setMinimumSize(480, 260);
    auto* listFrame = new QGroupBox(QStringLiteral("Lista bollette"), this);
    auto* listInside = new QVBoxLayout(listFrame);
    listInside->addWidget(m_grid);

    // Radio buttons exclude each other within one parent. The separate group boxes therefore let
    // the listed type and the printed type be chosen independently.
    auto* show = new QGroupBox(QStringLiteral("Visualizza"), this);
    auto* showInside = new QVBoxLayout(show);
    const char* optiCaptions[] = {"&Telefono", "&Enel", "&Varie", "Tutt&o"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(optiCaptions[i]), show);
        option->setObjectName(QStringLiteral("Opti_%1").arg(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { listType(i); });
        showInside->addWidget(option);
        m_opti << option;
    }
    // setChecked() does not emit clicked, so no read starts here; the first one is the listYear()
    // at the end.
    m_opti[3]->setChecked(true);
    m_check1 = new QCheckBox(QStringLiteral("Per data"), show);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setToolTip(QStringLiteral("Ordinate per data cronologicamente in modo inverso"));
    m_check1->setChecked(true);
    // A new order applies to the type already chosen, so the checked option is looked up and
    // listed again.
    connect(m_check1, &QCheckBox::clicked, this, [this] {
        for (int i = 0; i < 4; ++i)
            if (m_opti[i]->isChecked()) listType(i);
    });
    showInside->addWidget(m_check1);

    auto* print = new QGroupBox(QStringLiteral("Stampa"), this);
    auto* printInside = new QVBoxLayout(print);
    // These captions carry no mnemonic and serve twice, for the print options and for the sum
    // buttons below.
    const char* printCaptions[] = {"Telefono", "Enel", "Varie", "Tutto"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(printCaptions[i]), print);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        printInside->addWidget(option);
        m_option1 << option;
    }
    m_option1[3]->setChecked(true);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Anno"), print));
    m_combo1 = new QComboBox(print);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    ui::discardTypedCharacters(m_combo1);
    m_combo1->addItems(ui::yearList());
    m_combo1->setCurrentText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    // This signal comes only from a choice by the user. Code that sets the year itself, as
    // activated() does, has to call listYear() afterwards.
    connect(m_combo1, &QComboBox::activated, this, [this] { listYear(); });
    yearRow->addWidget(m_combo1);
    printInside->addLayout(yearRow);

    auto* sums = new QGroupBox(QStringLiteral("Somma Lire"), this);
    auto* sumsInside = new QVBoxLayout(sums);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(printCaptions[i]), sums);
        button->setObjectName(QStringLiteral("somma_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { sum(i); });
        sumsInside->addWidget(button);
        m_somma << button;
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(listFrame, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(show);
    side->addWidget(print);
    side->addWidget(sums);
    side->addStretch();
    body->addLayout(side);
    // The cast is unchecked and relies on the base class having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(body);
    m_cri->setReportFileName(QStringLiteral("k4bollette.rpt"));
    // Needs the grid and the filled year list, as the statement takes its year from m_combo1.
    listYear();
    // Comes last because the size hint counts only what is already in the layouts.
    setFixedSize(sizeHint());
}

void LeBollette::reread() {
    refreshList();
}

// Reads all types, newest first, without consulting the type options or the check box.
void LeBollette::listYear() {
    readList(QStringLiteral("Select * from bollette where [anno] like ?") + Newest,
             {m_combo1->currentText()});
}

// Values are bound in the order of the placeholders, here type before year. Option 1 with 2001
// binds "Enel" and "2001"; option 3 has no entry in types() and takes the branch that filters by
// year alone.
void LeBollette::listType(int option) {
    const QString order = m_check1->isChecked() ? Newest : Oldest;
    if (option < 3)
        readList(QStringLiteral("Select * from bollette where [tipo_bolletta] like ? and [anno] like ?") +
                     order,
                 {types()[option], m_combo1->currentText()});
    else
        readList(QStringLiteral("Select * from bollette where [anno] like ?") + order,
                 {m_combo1->currentText()});
}

// Each activation returns to the current year and to all types. Neither setCurrentText() nor
// setChecked() triggers the handlers connected in the constructor, so the reads are called
// explicitly.
void LeBollette::activated() {
    m_combo1->setCurrentText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    listYear();
    if (!m_opti[3]->isChecked()) {
        m_opti[3]->setChecked(true);
        listType(3);
    }
}

void LeBollette::command(int index) {
    switch (index) {
    case 0:
        newBill();
        break;
    case 1:
        modify();
        break;
    case 2:
        deleteRow();
        break;
    case 6:
        printReport(true);
        break;
    case 7:
        printReport(false);
        break;
    case 8:
        close();
        break;
    default:
        break;
    }
}

void LeBollette::sum(int index) {
    // Year and type are copied into the functions below, so the one running off the window's
    // thread needs no widget.
    const QString year = m_combo1->currentText();
    if (year.isEmpty()) return;
    // An empty type marks the grand total and later decides the query, the bound values and the
    // label.
    const QString type = index < 3 ? types()[index] : QString();
    // The sum is read off the window's thread; a sum asked for meanwhile replaces this one.
    ui::ValuesReadAside::of(this)->read(
        m_db,
        [year, type](db::Database& connection) {
            db::Statement sum(
                connection,
                db::Database::translate(
                    type.isEmpty()
                        ? QStringLiteral("Select [sommadilire] from totaletuttebollette where [anno] like ?")
                        : QStringLiteral("Select [sommadilire] from totalebollette where [anno] like ? and "
                                         "[tipo_bolletta] like ?")));
            // Here the year comes first, the reverse of listType(), because the placeholders stand
            // in that order.
            sum.bindAll(type.isEmpty() ? QVariantList{year} : QVariantList{year, type});
            // The empty list distinguishes a missing row from a sum of 0, which is still shown.
            return sum.next() ? QVariantList{sum.value(0)} : QVariantList();
        },
        [year, type](const QVariantList& sum) {
            if (sum.isEmpty()) return; // no bill of the year (and type)
            const QString label = type.isEmpty()
                                      ? QStringLiteral("Totale Generale anno ")
                                      : QStringLiteral("Totale ") + type + QStringLiteral(" anno ");
            ui::Messages::show(label + year + QStringLiteral(" = Lire  ") + formatLire(sum[0].toDouble()),
                               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Totale"));
        });
}

void LeBollette::newBill() {
    // The new bill is written through the list, once it is listed.
    if (listReading()) return;
    ui::WaitCursor hourglass;
    ui::Windows::execWith<immibollette>([this](immibollette& d) { d.prepareNew(m_data1); });
}

void LeBollette::modify() {
    // The dialog works on the current record of m_data1, so there has to be one.
    if (!hasRows() || !m_data1->hasCurrent()) return;
    ui::WaitCursor hourglass;
    ui::Windows::execWith<immibollette>([this](immibollette& d) { d.prepareChange(m_data1); });
}

void LeBollette::deleteRow() {
    if (!hasRows() || !m_data1->hasCurrent()) return;
    // The confirmation message depends on the result of deleteCurrent(), so it appears only when
    // that returns true.
    if (deleteCurrent(QStringLiteral("Cancello Bolletta ") + m_data1->text(QStringLiteral("riferimento")) +
                      QStringLiteral(" ?")))
        ui::Messages::done(QStringLiteral("Bolletta cancellata !"));
}

// Prints by the year list and the print options; the type shown in the grid does not matter, but
// an empty grid stops the report.
void LeBollette::printReport(bool preview) {
    if (!hasRows()) return;
    const QString year = m_combo1->currentText();
    if (year.isEmpty()) {
        report::Form2::closeIfOpen();
        ui::Messages::refuse(QStringLiteral("Controllare campo anno !"));
        return;
    }
    // The year and the type come from the lists, never from typed text.
    const QString y = QString::number(year.toInt());
    QString formula = QStringLiteral("{Bollette.anno}like'") + y + QStringLiteral("'");
    // At most one option is checked, so at most one type is put in front. "Enel" with 2001 gives
    // {Bollette.tipo_bolletta}like'Enel' and {Bollette.anno}like'2001'; "Tutto" is index 3,
    // outside the loop, and leaves the year alone.
    for (int i = 0; i < 3; ++i)
        if (m_option1[i]->isChecked())
            formula = QStringLiteral("{Bollette.tipo_bolletta}like'") + types()[i] + QStringLiteral("'") +
                      QStringLiteral(" and ") + formula;
    runReport(preview, formula);
}

} // namespace accounts
