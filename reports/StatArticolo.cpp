/*
 * Shows the quantities and amounts sold per article in a year, invoices in the upper list and
 * receipts in the lower, with a find by code and a printed report. The year combo drives it all:
 * loadYear() opens both recordsets for the chosen year, and find() and runReport() take the year
 * from the same combo. One pair of SQL builders serves both lists: the table name goes into the
 * text, the year and the code pattern are bound as parameters. The warm-up uses the list query
 * too, so that it prepares what the window will open.
 */
#include "reports/StatArticolo.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/AmountsModel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/YearList.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// These names go into the SQL twice over: as the table and as the stem of its index, so
// "totali_articolo_fattura" also needs "totali_articolo_fattura_anno_ricerca".
const QString kInvoiceTotals = QStringLiteral("totali_articolo_fattura");
const QString kReceiptTotals = QStringLiteral("totali_articolo_ricevuta");

// One of the two lists: its caption over the grid, the columns of the per-article totals.
QGroupBox* articleList(db::Recordset* data, const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    auto* grid = new QTableView(box);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every field named here is a column of articleYearSource(), so a column renamed there has to
    // be renamed here as well. The article reference and the year are carried as hidden columns.
    auto* model = new ui::AmountsModel(
        data,
        {{.field = QStringLiteral("Rifarticolo"), .title = QStringLiteral("Rifarticolo"), .hidden = true},
         {.field = QStringLiteral("PrimoDicodice"), .title = QStringLiteral("Codice"), .width = 140},
         {.field = QStringLiteral("SommaDiqtà"),
          .title = QStringLiteral("Qtà"),
          .width = 90,
          .alignment = Qt::AlignRight},
         {.field = QStringLiteral("InLire"), .title = QStringLiteral("InLire"), .width = 60},
         {.field = QStringLiteral("SommaDiimporto"), .title = QStringLiteral("Importo"), .width = 130},
         {.field = QStringLiteral("Anno_fattura"), .title = QStringLiteral("Anno_fattura"), .hidden = true},
         {.field = QStringLiteral("PrimoDiarticolo"), .title = QStringLiteral("Articolo")}},
        {QStringLiteral("SommaDiimporto")}, QStringLiteral("InLire"), grid);
    ui::bindGrid(grid, model);
    // The stretched section is the last of the list above, the article's description, which takes
    // whatever width the fixed columns leave.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(720, 220);
    layout->addWidget(grid);
    return box;
}

} // namespace

StatArticolo::StatArticolo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Statistica per Articolo"));
    const db::DatabasePtr db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(db, this);
    m_data2 = new db::Recordset(db, this);
    m_cri = new report::ReportControl(this);
    auto* layout = new QVBoxLayout(this);

    auto* toolBar = new ui::ToolBar(this);
    toolBar->setObjectName(QStringLiteral("SSPanel2"));
    // The numbers given to the buttons, 1 to 4, are the cases command() switches on; the two must
    // change together.
    toolBar->addButton(1, ui::icon(QStringLiteral("find")),
                       QStringLiteral("Trova Prodotto per Codice (Alt-B)"));
    toolBar->addButton(2, ui::icon(QStringLiteral("preview")), QStringLiteral("Anteprima di stampa (Alt-A)"));
    toolBar->addButton(3, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa (Alt-S)"));
    m_ilcheck = new QCheckBox(QStringLiteral(" Stampa art. fatture"), toolBar);
    m_ilcheck->setObjectName(QStringLiteral("ilcheck"));
    m_ilcheck->setChecked(true);
    toolBar->layout()->addWidget(m_ilcheck);
    toolBar->addStretch();
    toolBar->layout()->addWidget(new QLabel(QStringLiteral("Anno"), toolBar));
    m_combo1 = ui::createYearCombo(toolBar);
    toolBar->layout()->addWidget(m_combo1);
    toolBar->addButton(4, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"));
    connect(toolBar, &ui::ToolBar::clicked, this, [this](int index) { command(index); });
    layout->addWidget(toolBar);

    layout->addWidget(articleList(m_data1, QStringLiteral("ARTICOLI considerati nelle FATTURE emesse"),
                                  QStringLiteral("grid"), this));
    layout->addWidget(
        articleList(m_data2, QStringLiteral("Articoli considerati nelle RICEVUTE emesse comprensivi di IVA"),
                    QStringLiteral("grid1"), this));

    // The upper grid is found again by the object name given to articleList(). The lookup has to
    // come after that call and with the same name, or it yields null.
    ui::makeMainList(findChild<QTableView*>(QStringLiteral("grid")));
    // QComboBox::activated fires on the user's choice and not when code sets the index, which is
    // why the first year is loaded by the explicit call at the end.
    connect(m_combo1, &QComboBox::activated, this, [this] { loadYear(); });
    ui::makeFixedChild(this);
    loadYear();
}

// The inner SELECT yields one rowid at most. When no code matches it yields NULL, which equals no
// rowid, so the search finds nothing. Its three sort keys repeat those of articleYearSource():
// with codes A10, A12 and B1, the pattern for "A1" lands on A10, the topmost match in the list. In
// SQLite, INDEXED BY makes the statement fail if that index is missing or cannot be used, instead
// of falling back to another plan.
QString articleCodeCriterion(const QString& totals) {
    // The row is read from the range of the totals' index under the text collation, not by walking
    // the year in code order until a code matches.
    return QStringLiteral(
               "rowid = (SELECT rowid FROM [%1] INDEXED BY [%1_anno_ricerca] WHERE [anno_fattura] = ? "
               "AND [primodicodice] like ? order by [primodicodice], [rifarticolo], [inlire] "
               "LIMIT 1)")
        .arg(totals);
}

// The article reference and the currency follow the code in the order so that rows sharing a code
// keep a fixed sequence. A change to these keys must also be made in articleCodeCriterion(), or
// the find would no longer stop at the first match shown.
QString articleYearSource(const QString& totals) {
    // The totals the program keeps as documents change, read as the statistics views show them: a
    // year is one range of their index in code order, read a page at a time.
    return QStringLiteral("Select [Rifarticolo], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà], "
                          "[SommaDiimporto], [InLire], [Anno_fattura] from [%1] where [anno_fattura]=? "
                          "order by [primodicodice], [rifarticolo], [inlire]")
        .arg(totals);
}

void warmUpArticleYears() {
    // The year the window opens on (the year list's current year).
    const auto currentYear = [] { return QVariantList{QDate::currentDate().year()}; };
    for (const QString& totals : {kInvoiceTotals, kReceiptTotals})
        ui::addWarmUpCount(schema::kAmbrevoFile, articleYearSource(totals), currentYear);
}

// The year is bound as a number, here and in find(), since the totals' year is compared with the
// parameter. Both lists get the same value, taken once from the combo.
void StatArticolo::loadYear() {
    const QVariantList year = {m_combo1->currentText().toInt()};
    ui::ListReadAside::of(m_data1)->open(articleYearSource(kInvoiceTotals), year);
    ui::ListReadAside::of(m_data2)->open(articleYearSource(kReceiptTotals), year);
}

// Preview and print share one path and differ only in the flag, true for button 2. Numbers without
// a case are ignored.
void StatArticolo::command(int index) {
    switch (index) {
    case 1:
        find();
        break;
    case 2:
    case 3:
        runReport(index == 2);
        break;
    case 4:
        ui::closeWindow(this);
        break;
    default:
        break;
    }
}

void StatArticolo::find() {
    if (ui::ListReadAside::of(m_data1)->reading()) return; // no row listed yet
    m_data1->refresh();
    if (m_data1->recordCount() == 0) return;
    const QString code = ui::inputCode();
    if (code.isEmpty()) return;
    // The typed code is a literal prefix: its wildcards match only themselves.
    const QVariantList search = {m_combo1->currentText().toInt(), db::likeLiteral(code) + u'*'};
    // Each list is searched on its own and has its own message, so a code sold only on receipts is
    // reported as absent from the invoices and still looked up below.
    if (!m_data1->findFirst(articleCodeCriterion(kInvoiceTotals), search))
        ui::Messages::show(QStringLiteral("Articolo con questo Codice non presente in archivio (FATTURE) !"),
                           ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
    if (!m_data2->findFirst(articleCodeCriterion(kReceiptTotals), search))
        ui::Messages::show(QStringLiteral("Articolo con questo Codice non presente in archivio (RICEVUTE) !"),
                           ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
}

void StatArticolo::runReport(bool preview) {
    if (m_data1->recordCount() == 0) return;
    // The check box picks the report file and the table named in its formula together; a formula
    // naming the other report's table would not fit the file.
    const bool invoices = m_ilcheck->isChecked();
    // Passing through a number leaves only digits for the formula. With the box ticked and 2024
    // chosen it reads {PerProdottofat.anno_fattura}=2024.
    const QString year = QString::number(m_combo1->currentText().toInt());
    const report::PrintOptions options = {
        .reportFile = invoices ? QStringLiteral("k4properfat.rpt") : QStringLiteral("k4properric.rpt"),
        .formula = (invoices ? QStringLiteral("{PerProdottofat.anno_fattura}=")
                             : QStringLiteral("{PerProdottoric.anno_fattura}=")) +
                   year,
        .closePreview = true,
        .setUpAfterAnswer = true};
    if (preview)
        report::preview(*m_cri, options);
    else
        report::print(*m_cri, options);
}

} // namespace reports
