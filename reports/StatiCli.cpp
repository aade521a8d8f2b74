/*
 * Lists the customers' sales of one year with the year's totals in Lire and Euro, and opens a pie
 * with the current customer's share. Every listing goes through read(): loadYear(), order() and
 * refreshAll() hand it a query, which it remembers in m_source and opens together with the totals.
 * The year's text from the combo is the parameter of the queries and also goes into the report's
 * formula. The share is worked out from what the window displays, the totals boxes and the list's
 * cells, so those must be filled first.
 */
#include "reports/StatiCli.h"

#include "reports/Figures.h"
#include "reports/LATORTA.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/AmountsModel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"
#include "schema/Schema.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Positions in the field list the constructor gives to the model, counted from 0: customer id,
// name, currency, amount. A column inserted or moved there shifts these numbers, and showShare()
// would read the wrong cell.
enum Column { Nominativo = 1, Importo = 3 };

} // namespace

// The year is given without wildcards, so LIKE acts as an equality on its text. The id after the
// name keeps customers of the same name apart, and the currency comes last to fix the order of one
// customer's rows.
QString customerYearSource() {
    return QStringLiteral("Select * from CustomerYearSales where [anno] like ? order by "
                          "[nominativo], [id_paziente], [inlire]");
}

void warmUpCustomerYear() {
    // The year the window opens on (the year list's current year).
    const auto currentYear = [] { return QVariantList{QString::number(QDate::currentDate().year())}; };
    // The year is supplied as text, the type read() binds for the same query.
    ui::addWarmUpCount(schema::kAmbrevoFile, customerYearSource(), currentYear);
    // The year's totals (customerYearTotals) read the same columns of the same rows.
    ui::addWarmUpRows(
        schema::kAmbrevoFile,
        QStringLiteral("SELECT [InLire], [SommaDiImporto] FROM [CustomerYearSales] WHERE [anno] = ?"),
        currentYear);
}

// One row comes back with four values: count and sum for Lire, then count and sum for Euro. A CASE
// without ELSE gives NULL, which count and sum pass over, so each pair sees only its own currency.
// Rows of 1000 and 500 Lire and one of 20 Euro give 2, 1500, 1 and 20.
CustomerYearTotals customerYearTotals(db::Database& database, const QString& yearText) {
    // Read from the year's customers as the list shows them (kept by the payments' triggers, credit
    // notes left out): one pass over the year's range of its index by currency, a row per customer
    // rather than per payment.
    db::Statement st(
        database,
        QStringLiteral("SELECT count(CASE WHEN [InLire] <> 0 THEN 1 END), "
                       "sum(CASE WHEN [InLire] <> 0 THEN [SommaDiImporto] END), "
                       "count(CASE WHEN [InLire] = 0 THEN 1 END), "
                       "sum(CASE WHEN [InLire] = 0 THEN [SommaDiImporto] END) FROM [CustomerYearSales] "
                       "WHERE [anno] = ?"));
    st.bindAll({yearText});
    CustomerYearTotals totals{QStringLiteral("0"), QStringLiteral("0")};
    if (!st.next()) return totals;
    // An aggregate without GROUP BY returns a row even for a year without customers, with NULL
    // sums, so the counts decide. A currency with no rows keeps the plain "0"; one whose rows add
    // up to zero is still formatted as an amount.
    if (st.value(0).toLongLong() > 0) totals.lire = money::formatAmount(st.value(1).toDouble(), true);
    if (st.value(2).toLongLong() > 0) totals.euro = money::formatAmount(st.value(3).toDouble(), false);
    return totals;
}

StatiCli::StatiCli(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Statistica Cliente"));
    m_db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(m_db, this);
    m_cri = new report::ReportControl(this);
    // The report file is set once here; command() passes only the formula that narrows it to the
    // year.
    m_cri->setReportFileName(QStringLiteral("k4stacli.rpt"));
    auto* layout = new QVBoxLayout(this);

    auto* toolBar = new ui::ToolBar(this);
    toolBar->setObjectName(QStringLiteral("SSPanel2"));
    // The buttons' numbers are the cases of command(): 0, 2, 3 and 4, with 1 unused.
    toolBar->addTextButton(0, QStringLiteral("Grafico"), QStringLiteral("Incidenza sul Totale (Alt-G)"));
    toolBar->addButton(2, ui::icon(QStringLiteral("preview")), QStringLiteral("Anteprima di stampa (Alt-A)"));
    toolBar->addButton(3, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa (Alt-S)"));
    toolBar->addStretch();
    toolBar->layout()->addWidget(new QLabel(QStringLiteral("Anno"), toolBar));
    m_combo1 = ui::createYearCombo(toolBar);
    toolBar->layout()->addWidget(m_combo1);
    toolBar->addButton(4, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"));
    connect(toolBar, &ui::ToolBar::clicked, this, [this](int index) { command(index); });
    layout->addWidget(toolBar);

    auto* clienti = new QGroupBox(QStringLiteral("Clienti"), this);
    auto* gridLayout = new QVBoxLayout(clienti);
    m_grid = new QTableView(clienti);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ui::AmountsModel(
        m_data1,
        {{.field = QStringLiteral("Id_paziente"), .title = QStringLiteral("Id Cliente"), .width = 80},
         {.field = QStringLiteral("Nominativo"), .title = QStringLiteral("Nominativo"), .width = 300},
         {.field = QStringLiteral("InLire"), .title = QStringLiteral("In Lire"), .width = 60},
         {.field = QStringLiteral("SommaDiImporto"), .title = QStringLiteral("Importo"), .width = 150}},
        {QStringLiteral("SommaDiImporto")}, QStringLiteral("InLire"), this);
    ui::bindGrid(m_grid, m_model);
    ui::makeMainList(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumSize(640, 260);
    gridLayout->addWidget(m_grid);
    layout->addWidget(clienti);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    auto* totals = new QGridLayout(panel);
    const QStringList labels = {QStringLiteral("Totale Fatture / Ricevute Fiscali in LIRE"),
                                QStringLiteral("Totale Fatture / Ricevute Fiscali in EURO")};
    // Box 0 is Lire and box 1 Euro. The totals written by read() and the choice made in
    // showShare() rely on this order.
    for (int i = 0; i < 2; ++i) {
        m_text1 << figureBox(QStringLiteral("Text1_%1").arg(i), panel);
        totals->addWidget(new QLabel(labels[i], panel), i, 0);
        totals->addWidget(m_text1[i], i, 1);
    }
    layout->addWidget(panel);

    auto* orders = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("Maggior Importo in &Lire"),
                                  QStringLiteral("Maggior Importo in &Euro"),
                                  QStringLiteral("Entrambe le &valute")};
    // The button's position goes to order() as the index of its query, so the captions and the
    // queries there must keep the same sequence.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("trovate_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { order(i); });
        orders->addWidget(button);
    }
    layout->addLayout(orders);

    connect(m_combo1, &QComboBox::activated, this, [this] { loadYear(); });
    ui::makeFixedChild(this);
    ui::onActivated(this, [this] { refreshAll(); });
    // Comes last because loadYear() clears the totals boxes, which must exist by then. It also
    // gives m_source the first query, the one refreshAll() repeats when the window is activated.
    loadYear();
}

QString StatiCli::yearText() const {
    return m_combo1->currentText();
}

// The totals are emptied at once, so that the former year's figures do not stand beside the new
// year while it is read. The list goes back to name order, whatever order() had chosen before.
void StatiCli::loadYear() {
    m_text1[0]->clear();
    m_text1[1]->clear();
    read(customerYearSource());
}

void StatiCli::refreshAll() {
    // The rows being read are the file as it is.
    if (ui::ListReadAside::of(m_data1)->reading()) return;
    // Repeating the remembered query keeps the order the user picked. The totals boxes are not
    // cleared here and hold their figures until the new ones arrive.
    read(m_source);
}

void StatiCli::read(const QString& source) {
    // The year's totals are read with its rows, of the same state of the file.
    m_source = source;
    // The year is copied before the reading starts, so rows and totals concern the same year even
    // if the combo changes meanwhile. The first function below works only on the connection it is
    // given; the second writes the boxes, Lire first, in the order the first one packed them.
    const QString year = yearText();
    ui::ListReadAside::of(m_data1)->open(
        source, {year},
        [year](db::Database& connection) {
            const CustomerYearTotals totals = customerYearTotals(connection, year);
            return QVariantList{totals.lire, totals.euro};
        },
        [this](const QVariantList& totals) {
            m_text1[0]->setText(totals.value(0).toString());
            m_text1[1]->setText(totals.value(1).toString());
        });
}

void StatiCli::order(int index) {
    // Equal amounts are ordered by customer id, then name, so that a repeated reading lists them
    // alike. The third query compares bare numbers across currencies: 50000 Lire stands above 900
    // Euro.
    static const QString sources[] = {
        QStringLiteral("Select * from CustomerYearSales where [inlire]=true and [anno] like ? order by "
                       "[sommadiimporto] desc, [id_paziente], [nominativo]"),
        QStringLiteral("Select * from CustomerYearSales where [inlire]=false and [anno] like ? order by "
                       "[sommadiimporto] desc, [id_paziente], [nominativo]"),
        QStringLiteral("Select * from CustomerYearSales where [anno] like ? order by [sommadiimporto] desc, "
                       "[id_paziente], [nominativo], [inlire]")};
    // The index is used unchecked, so callers must pass 0, 1 or 2, as the three buttons do.
    read(sources[index]);
}

void StatiCli::command(int index) {
    // Whether the recordset is open is tested before its rows are counted. Chart, preview and
    // print do nothing on an empty list, while the exit button does not depend on it.
    const bool hasRows = m_data1->isOpen() && m_data1->recordCount() > 0;
    // For 2024 this gives {statclifat.anno}like'2024'; the quotes are needed because the year is
    // compared as text.
    const QString formula = QStringLiteral("{statclifat.anno}like'") + yearText() + u'\'';
    switch (index) {
    case 0:
        if (hasRows) showShare();
        break;
    case 2:
        if (hasRows) report::preview(*m_cri, {.formula = formula});
        break;
    case 3:
        if (hasRows)
            report::print(*m_cri, {.formula = formula, .closePreview = true, .setUpAfterAnswer = true});
        break;
    case 4:
        ui::closeWindow(this);
        break;
    default:
        break;
    }
}

void StatiCli::showShare() {
    // Without a current row, or with a row that has no currency, there is no total to compare
    // with, and the method ends without a message.
    if (!m_data1->hasCurrent() || m_data1->isNull(QStringLiteral("inlire"))) return;
    // The row's own currency picks the total, so a customer's Euro amount is never measured
    // against the Lire sales.
    const bool lire = m_data1->field(QStringLiteral("inlire")).toBool();
    const double total = shownNumber(m_text1[lire ? 0 : 1]->text());
    // Stops here because the total is the divisor of the share below.
    if (total == 0) {
        ui::Messages::show(QStringLiteral("Totale=0 ; Nessun grafico creato !"), ui::Buttons::Ok,
                           ui::Icon::Information, QStringLiteral("Attenzione"));
        return;
    }
    // The recordset's position serves as the model's row, so the list must show the rows in the
    // recordset's order. Amount and name are then taken as the cells display them.
    const int row = m_data1->absolutePosition();
    const double customer = shownNumber(m_model->data(m_model->index(row, Importo)).toString());
    const QString name = m_model->data(m_model->index(row, Nominativo)).toString();
    // The function captures this method's variables by reference, so it has to run before the
    // method returns.
    ui::Windows::execWith<LATORTA>([&](LATORTA& pie) {
        pie.text1(0)->setText(money::formatAmount(total, lire));
        pie.text1(1)->setText(money::formatAmount(customer, lire));
        pie.text1(3)->setText(name);
        // The share as a number of two decimals at most, written without trailing zeros.
        const double share =
            money::parseNumber(money::formatPattern(customer * 100 / total, QStringLiteral("#####0.00")))
                .value_or(0.0);
        // A customer with 250 out of 1200 has 20.8333 percent, which the pattern brings to 20.83;
        // 300 out of 1200 passes through the pattern as 25.00 and is written as 25.
        pie.text1(2)->setText(money::numberText(share));
    });
}

} // namespace reports
