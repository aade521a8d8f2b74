/*
 * Lists the rows of the Primanota table by month and year, opens the entry dialog on them, deletes
 * them and prints them. Both tool bars use the numbers that command() hands out. The combo boxes
 * hold the filter: filtraprimanota turns them into a query and printChosen into a report formula,
 * so the two must read them the same way. seleziona goes around the filter and lists every year,
 * which newRow needs before it adds a row. Dialogs work on the shared m_data1, at the row where it
 * stands.
 */
#include "accounts/LaPrimanota.h"

#include "accounts/Amounts.h"
#include "accounts/immiprimanota.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Shown in the month box for "no month filter". It is compared as text, because it has no index in
// the list.
const QString All = QStringLiteral("Tutti");
const QString EveryYear = QStringLiteral("Select * from Primanota order by [data_reg] desc");

QComboBox* pickOnlyCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true); // so that "Tutti", which is not an item, can be shown
    // The text can be set by the code but not typed, so the box holds a list item, "Tutti" or
    // nothing.
    combo->lineEdit()->setReadOnly(true);
    combo->addItems(items);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

const QStringList& LaPrimanota::months() {
    return ui::monthNames();
}

LaPrimanota::LaPrimanota(QWidget* parent) : TaskWindow(QStringLiteral("Gestione Prima Nota"), parent) {
    // The numbers are the cases of command(), not positions in the bar. 5 and 9 are absent because
    // the year bar below has them.
    addToolBar({{0, "new", "Nuovo (Alt-N)"},
                {1, "open", "Modifica (Alt-M)"},
                {2, "delete", "Cancella (Alt-C)"},
                {3, "find", "Seleziona (Alt-T)"},
                {6, "preview", "Anteprima di stampa (Alt-A)"},
                {7, "print", "Stampa (Alt-S)"},
                {8, "exit", "Uscita (Alt-U)"},
                {4, "up", "Massimo allargamento della Form (Alt-K)"}},
               {4});

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    auto* period = new QGroupBox(QStringLiteral("Mese /Anno"), this);
    period->setObjectName(QStringLiteral("SSFrame2"));
    auto* periodRow = new QHBoxLayout(period);
    m_combo1 = pickOnlyCombo(period, QStringLiteral("Combo1"), months());
    m_combo2 = pickOnlyCombo(period, QStringLiteral("Combo2"), ui::yearList());
    ui::discardTypedCharacters(m_combo2);
    periodRow->addWidget(m_combo1);
    periodRow->addWidget(m_combo2);
    // activated comes from a choice by the user, so setting the combos from code does not start a
    // reading.
    connect(m_combo1, &QComboBox::activated, this, [this] { filtraprimanota(); });
    connect(m_combo2, &QComboBox::activated, this, [this] { filtraprimanota(); });
    top->addWidget(period);
    top->addStretch();

    auto* printFrame = new QGroupBox(QStringLiteral("Stampa"), this);
    printFrame->setObjectName(QStringLiteral("SSFrame1"));
    auto* printRow = new QHBoxLayout(printFrame);
    printRow->addWidget(new QLabel(QStringLiteral("Intero anno in corso"), printFrame));
    auto* yearBar = new ui::ToolBar(printFrame);
    yearBar->setObjectName(QStringLiteral("SSPanel2"));
    yearBar->addButton(5, ui::icon(QStringLiteral("preview")),
                       QStringLiteral("Anteprima di stampa anno in corso"));
    yearBar->addButton(9, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa anno in corso"));
    // The year bar shares command() with the main bar, so its numbers must differ from the ones
    // used there.
    connect(yearBar, &ui::ToolBar::clicked, this, [this](int index) { command(index); });
    printRow->addWidget(yearBar);
    top->addWidget(printFrame);
    // Relies on the base window having a vertical layout; the cast does not check it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(top);

    QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("data_reg"), .title = QStringLiteral("Data registrazione"), .width = 110},
        {.field = QStringLiteral("data doc"), .title = QStringLiteral("Data documento"), .width = 100},
        {.field = QStringLiteral("tipo"), .title = QStringLiteral("Tipo"), .width = 40},
        {.field = QStringLiteral("inlire"), .title = QStringLiteral("In Lire"), .width = 50},
        {.field = QStringLiteral("cliente"), .title = QStringLiteral("Cliente"), .width = 50},
        {.field = QStringLiteral("riferimento"), .title = QStringLiteral("Riferimento"), .width = 200},
        {.field = QStringLiteral("N_movimento"), .title = QStringLiteral("N° documento"), .width = 90},
        {.field = QStringLiteral("credito"), .title = QStringLiteral("Credito"), .width = 100},
        {.field = QStringLiteral("debito"), .title = QStringLiteral("Debito"), .width = 100}};
    // The money columns, collected while the columns are built and given to addGrid together with
    // the "inlire" field. A new amount column has to be added here as well.
    QStringList amounts = {QStringLiteral("credito"), QStringLiteral("debito")};
    // Adds rate, taxable and tax for each of five VAT groups: k = 2 gives aliquota2, impo2 and
    // iva2, and puts the last two among the amounts.
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        columns << ui::GridColumn{
            .field = QStringLiteral("aliquota") + n, .title = n + QStringLiteral("° % IVA"), .width = 60};
        columns << ui::GridColumn{.field = QStringLiteral("impo") + n,
                                  .title = k == 1 ? QStringLiteral("1° Impornibile")
                                                  : n + QStringLiteral("° Imponibile"),
                                  .width = 100};
        columns << ui::GridColumn{
            .field = QStringLiteral("iva") + n, .title = n + QStringLiteral("° Imposta"), .width = 90};
        amounts << QStringLiteral("impo") + n << QStringLiteral("iva") + n;
    }
    columns << ui::GridColumn{.field = QStringLiteral("anno"), .hidden = true}
            << ui::GridColumn{.field = QStringLiteral("mese"), .hidden = true};
    addGrid(columns, QStringLiteral("grid"), amounts, QStringLiteral("inlire"));
    m_grid->setMinimumSize(580, 250);
    auto* gridFrame = new QGroupBox(QStringLiteral("Movimenti di Prima Nota"), this);
    auto* gridLayout = new QVBoxLayout(gridFrame);
    gridLayout->addWidget(m_grid);
    column->addWidget(gridFrame);
    m_cri->setReportFileName(QStringLiteral("k4primanota.rpt"));

    const QDate today = QDate::currentDate();
    // The list counts from 0 and months from 1: March is index 2, and monthNumber turns it back
    // into 3.
    m_combo1->setCurrentIndex(today.month() - 1);
    // The year shown is the open list's current item too, the one Return takes there.
    m_combo2->setCurrentIndex(m_combo2->findText(QString::number(today.year())));
    // The first reading must be asked for, since setting the combos did not trigger it. It needs
    // the grid and both combos ready.
    filtraprimanota();
    resize(sizeHint());
    // Taken after the resize, as the normal width that widen() passes on.
    m_baseWidth = width();
}

// Reads again with the filter in the combos. After seleziona they show "Tutti" and the current
// year, so the list then narrows from every year to that one.
void LaPrimanota::activated() {
    if (listReading()) return; // the rows being read are the file as it is
    filtraprimanota();
}

// Gives 1 to 12 for a month in the list and 0 for other text such as "Tutti", so callers test for
// "Tutti" before using it.
int LaPrimanota::monthNumber() const {
    return int(months().indexOf(m_combo1->currentText())) + 1;
}

void LaPrimanota::filtraprimanota() {
    const QString year = m_combo2->currentText();
    const int y = year.toInt();
    if (m_combo1->currentText() != All) {
        // The year box is empty when the wanted year is not in its list: findText gives -1, and
        // that index clears the text. Without this test the query would look for year 0.
        if (year.isEmpty() || m_combo1->currentText().isEmpty()) {
            ui::Messages::refuse(QStringLiteral("Controllare i campi mese e anno !"));
            return;
        }
        // The values fill the question marks in order: March 2001 gives anno 2001 and mese 3.
        readList(
            QStringLiteral("Select * from Primanota where [anno]=? and [mese]=? order by [data_reg]desc"),
            {y, monthNumber()});
    } else {
        readList(QStringLiteral("Select * from Primanota where [anno]=? order by [data_reg] desc"), {y});
    }
}

// The printing cases come in pairs, with true for the preview: 5 and 9 for the current year, 6 and
// 7 for the chosen period. An unknown number does nothing.
void LaPrimanota::command(int index) {
    switch (index) {
    case 0:
        newRow();
        break;
    case 1:
        modify();
        break;
    case 2:
        deleteRow();
        break;
    case 3:
        seleziona();
        break;
    case 4:
        widen();
        break;
    case 5:
        printCurrentYear(true);
        break;
    case 6:
        printChosen(true);
        break;
    case 7:
        printChosen(false);
        break;
    case 8:
        close();
        break;
    case 9:
        printCurrentYear(false);
        break;
    default:
        break;
    }
}

// Lists every year, whatever the combos said before. The optional step is handed to readList
// instead of being called here, because it has to wait for the rows.
void LaPrimanota::seleziona(std::function<void()> then) {
    // Changes the shown text and leaves the current index alone, which is why the other methods
    // ask for currentText().
    m_combo1->setEditText(All);
    m_combo2->setCurrentIndex(m_combo2->findText(QString::number(QDate::currentDate().year())));
    readList(EveryYear, {}, std::move(then));
}

void LaPrimanota::newRow() {
    // The new entry is written through the list, once it lists every year.
    seleziona([this] {
        ui::WaitCursor hourglass;
        ui::Windows::execWith<immiprimanota>([this](immiprimanota& d) { d.prepareNew(m_data1); });
    });
}

// Needs both rows and a current one, because the dialog is filled from the row m_data1 stands on.
void LaPrimanota::modify() {
    if (!hasRows() || !m_data1->hasCurrent()) return;
    ui::WaitCursor hourglass;
    ui::Windows::execWith<immiprimanota>([this](immiprimanota& d) { d.prepareChange(m_data1); });
}

void LaPrimanota::deleteRow() {
    // The message appears only when deleteCurrent reports that the row is gone.
    if (deleteCurrent(QStringLiteral("Cancello Prima Nota ") + gridText(1) + QStringLiteral(" ?")))
        ui::Messages::done(QStringLiteral("Prima Nota cancellata !"));
}

void LaPrimanota::widen() {
    ui::toggleWidened(this, m_baseWidth);
}

void LaPrimanota::printChosen(bool preview) {
    // Lets waiting events run first, so the test for rows sees the list as they leave it.
    QApplication::processEvents();
    QApplication::processEvents();
    if (!hasRows()) return;
    if (m_combo2->currentText().isEmpty() || m_combo1->currentText().isEmpty()) {
        // An open report window is closed before the refusal, so it does not stay up for a period
        // that can't be printed.
        report::Form2::closeIfOpen();
        ui::Messages::refuse(QStringLiteral("Controllare campi mese e anno !"));
        return;
    }
    // The report picks its rows by this formula, not from the list on screen. March 2001 gives
    // "{primanota.anno}=2001 and {primanota.mese}=3"; with "Tutti" the month part is left out.
    QString formula = QStringLiteral("{primanota.anno}=") + QString::number(m_combo2->currentText().toInt());
    if (m_combo1->currentText() != All)
        formula += QStringLiteral(" and {primanota.mese}=") + QString::number(monthNumber());
    runReport(preview, formula, false);
}

// Takes the year from today's date and ignores both combos. It does not ask whether the list has
// rows, since the list may show another period.
void LaPrimanota::printCurrentYear(bool preview) {
    const QString formula =
        QStringLiteral("{primanota.anno}=") + QString::number(QDate::currentDate().year());
    runReport(preview, formula);
}

} // namespace accounts
