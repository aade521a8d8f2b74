/*
 * Shows one open payment at a time, from the customers' or the suppliers' list, in a single set of
 * read-only boxes. columnsOf() holds what differs between the two lists, so the rest of the code
 * works from a Mode. Rows come through read(), and the boxes are filled in the function it runs
 * afterwards, not right after the call. m_mode names the list on show: choose() changes it once
 * the chosen list is read and has rows, and move(), printReport() and activated() work on the
 * recordset it selects.
 */
#include "accounts/scadenzepro.h"

#include "accounts/Amounts.h"
#include "platform/db/Recordset.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WarmUp.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Passed to read() through Columns::source; the customers' name is also what warmUpDueDates()
// counts, so the warm-up and the window stay on the same source.
const QString kCustomerDueDates = QStringLiteral("Lescadenze");
const QString kSupplierDueDates = QStringLiteral("LescadenzeFor");

} // namespace

// Designated initializers must follow the order of these members, so a member moved here has to
// move in both tables of columnsOf() too. The three arrays run in parallel: index n of each
// belongs to the same instalment.
struct scadenzepro::Columns {
    QString source, party, name, type, number, date, total, remaining, currency;
    QString dueDate[4], dueAmount[4], paid[4];
    QString emptyMessage, firstMessage, lastMessage, report;
};

const scadenzepro::Columns& scadenzepro::columnsOf(Mode mode) {
    static const Columns customers{
        .source = kCustomerDueDates,
        .party = QStringLiteral("id_paziente"),
        .name = QStringLiteral("nominativo"),
        .type = QStringLiteral("tipo_documento"),
        .number = QStringLiteral("n_documento"),
        .date = QStringLiteral("data_documento"),
        .total = QStringLiteral("importo"),
        .remaining = QStringLiteral("da riscuotere"),
        .currency = QStringLiteral("inlire"),
        .dueDate = {QStringLiteral("scade1"), QStringLiteral("scade2"), QStringLiteral("scade3"),
                    QStringLiteral("scade4")},
        .dueAmount = {QStringLiteral("cifra1"), QStringLiteral("cifra2"), QStringLiteral("cifra3"),
                      QStringLiteral("cifra4")},
        .paid = {QStringLiteral("incas1"), QStringLiteral("incas2"), QStringLiteral("incas3"),
                 QStringLiteral("incas4")},
        .emptyMessage = QStringLiteral("Nessuna scadenza Clienti in archivio !"),
        .firstMessage = QStringLiteral("Raggiunto il primo Pagamento Cliente in scadenza !"),
        .lastMessage = QStringLiteral("Raggiunto l'ultimo Pagamento Cliente in scadenza !"),
        .report = QStringLiteral("k4scacli.rpt")};
    // The two sources use similar names for different things: scade1 to scade4 are due dates for
    // customers but amounts for suppliers, whose due dates are data1 to data4, while plain "data"
    // is the document's date.
    static const Columns suppliers{
        .source = kSupplierDueDates,
        .party = QStringLiteral("id fornitore"),
        .name = QStringLiteral("Fornitore"),
        .type = QStringLiteral("tipo_doc"),
        .number = QStringLiteral("doc_num"),
        .date = QStringLiteral("data"),
        .total = QStringLiteral("totale"),
        .remaining = QStringLiteral("da pagare"),
        .currency = QStringLiteral("inlire"),
        .dueDate = {QStringLiteral("data1"), QStringLiteral("data2"), QStringLiteral("data3"),
                    QStringLiteral("data4")},
        .dueAmount = {QStringLiteral("scade1"), QStringLiteral("scade2"), QStringLiteral("scade3"),
                      QStringLiteral("scade4")},
        .paid = {QStringLiteral("pag1"), QStringLiteral("pag2"), QStringLiteral("pag3"),
                 QStringLiteral("pag4")},
        .emptyMessage = QStringLiteral("Nessuna scadenza Fornitori in archivio !"),
        .firstMessage = QStringLiteral("Raggiunto il primo Pagamento Fornitore in scadenza !"),
        .lastMessage = QStringLiteral("Raggiunto l'ultimo Pagamento Fornitore in scadenza !"),
        .report = QStringLiteral("k4scafor.rpt")};
    return mode == Mode::Customers ? customers : suppliers;
}

scadenzepro::scadenzepro(QWidget* parent) : TaskWindow(QStringLiteral("Scadenze prossime"), parent) {
    // The numbers are the ones command() switches on, so a button changed here needs its case
    // changed there.
    addToolBar({{0, "open", "Scadenze Clienti (Alt-C)"},
                {1, "open", "Scadenze fornitori (Alt-F)"},
                {4, "previous", "Precedente (Alt-P)"},
                {5, "next", "Successivo (Alt-D)"},
                {6, "preview", "Anteprima di stampa (Alt-A)"},
                {7, "print", "Stampa (Alt-S)"},
                {8, "exit", "Uscita (Alt-U)"}});
    // Suppliers get a recordset of their own beside m_data1, so each list keeps its rows and its
    // current row while the other is on show.
    m_data2 = new db::Recordset(m_db, this);

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 0, 8, 0);
    auto* label2 = new QLabel(QStringLiteral("Pagamenti"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_label3 = new QLabel(QStringLiteral("Clienti"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    QFont heading = label2->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    label2->setFont(heading);
    m_label3->setFont(heading);
    body->addWidget(label2, 0, 0, 1, 2);
    body->addWidget(m_label3, 0, 2, 1, 2);
    // Boxes 0 to 6 hold the document, 7 to 14 the four instalments as pairs of due date and
    // amount, and 15 the number of payments in the list.
    for (int i = 0; i < 16; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setReadOnly(true);
        QPalette look = box->palette();
        look.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        box->setPalette(look);
        m_text1 << box;
    }
    const char* labels[] = {"Id Cliente", "Nominativo", "tipo documento", "Numero",
                            "Data",       "Importo",    "Rimanenza"};
    for (int i = 0; i < 7; ++i) {
        body->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), 1 + i, 0);
        body->addWidget(m_text1[i], 1 + i, 1, 1, i == 1 ? 3 : 1);
    }
    m_check2 = new QCheckBox(QStringLiteral("In Lire"), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setEnabled(false);
    body->addWidget(m_check2, 7, 2);
    // Instalment n takes boxes 7 + 2n and 8 + 2n on grid row 8 + n: the third (n = 2) has its date
    // in box 11 and its amount in box 12, on row 10. mostrascadenza() uses the same arithmetic.
    for (int n = 0; n < 4; ++n) {
        body->addWidget(new QLabel(QStringLiteral("Scadenza %1").arg(n + 1), this), 8 + n, 0);
        body->addWidget(m_text1[7 + 2 * n], 8 + n, 1);
        body->addWidget(m_text1[8 + 2 * n], 8 + n, 2);
        auto* tick = new QCheckBox(QStringLiteral("Saldata"), this);
        tick->setObjectName(QStringLiteral("Check1_%1").arg(n));
        tick->setEnabled(false);
        body->addWidget(tick, 8 + n, 3);
        m_check1 << tick;
    }
    body->addWidget(new QLabel(QStringLiteral("Pagamenti in scadenza"), this), 12, 0);
    body->addWidget(m_text1[15], 12, 1);
    // The static_cast is unchecked and relies on the base class having set a QVBoxLayout; the grid
    // goes in below what that layout already holds.
    static_cast<QVBoxLayout*>(layout())->addLayout(body);
    // Taken once the grid is in place, since the size hint has to include it; the width is at
    // least 520.
    setFixedSize(qMax(sizeHint().width(), 520), sizeHint().height());

    // Comes last because showing the list writes to the boxes, ticks and heading created above.
    choose(Mode::Customers);
}

// Empties box 15, the count, as well; mostrascadenza() leaves that one alone, and choose() fills
// it.
void scadenzepro::pulisciscadenza() {
    for (QLineEdit* box : std::as_const(m_text1))
        box->clear();
    m_check2->setChecked(false);
    for (QCheckBox* tick : std::as_const(m_check1))
        tick->setChecked(false);
}

// Shows the recordset's current row without moving it, so the caller must make sure there is one:
// choose() and activated() check the count first, and move() steps back from either end.
void scadenzepro::mostrascadenza(Mode mode) {
    const Columns& c = columnsOf(mode);
    const db::Recordset& rs = *recordsetOf(mode);
    auto number = [&rs](const QString& field) {
        // A null number is shown as 0 rather than as an empty box.
        return rs.isNull(field) ? QStringLiteral("0") : plainNumber(rs.field(field));
    };
    m_text1[0]->setText(number(c.party));
    m_text1[1]->setText(rs.text(c.name));
    m_text1[2]->setText(rs.text(c.type));
    m_text1[3]->setText(rs.text(c.number));
    m_text1[4]->setText(dateText(rs.field(c.date)));
    m_text1[5]->setText(number(c.total));
    m_text1[6]->setText(number(c.remaining));
    m_check2->setChecked(rs.field(c.currency).toBool());
    for (int n = 0; n < 4; ++n) {
        const QString date = dateText(rs.field(c.dueDate[n]));
        // An instalment without a date still gets its line, with "data n.d." in the date box.
        m_text1[7 + 2 * n]->setText(date.isEmpty() ? QStringLiteral("data n.d.") : date);
        m_text1[8 + 2 * n]->setText(number(c.dueAmount[n]));
        m_check1[n]->setChecked(rs.field(c.paid[n]).toBool());
    }
}

void scadenzepro::activated() {
    // The due dates being read are the file as it is.
    if (ui::ListReadAside::of(recordsetOf(m_mode))->reading()) return;
    // Kept by value because the function below runs after the read, when m_mode may already name
    // the other list.
    const Mode mode = m_mode;
    read(mode, [this, mode] {
        if (mode != m_mode) return; // another list chosen meanwhile
        // Rows shown earlier may be gone by this read, so an empty list clears the boxes instead
        // of showing a row that does not exist.
        if (recordsetOf(mode)->recordCount() == 0)
            pulisciscadenza();
        else
            mostrascadenza(mode);
    });
}

void scadenzepro::read(Mode mode, std::function<void()> then) {
    ui::ListReadAside::of(recordsetOf(mode))->open(columnsOf(mode).source, {}, std::move(then));
}

void scadenzepro::command(int index) {
    switch (index) {
    case 0:
        choose(Mode::Customers);
        break;
    case 1:
        choose(Mode::Suppliers);
        break;
    case 4:
        move(false);
        break;
    case 5:
        move(true);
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

// Until the read has ended, the window stays on the previous list, and the buttons keep working on
// that one.
void scadenzepro::choose(Mode mode) {
    // The count, the payment shown and the message come once the due dates are read.
    read(mode, [this, mode] {
        db::Recordset* rs = recordsetOf(mode);
        // An empty list is refused before anything is changed: with customers on show and no
        // supplier due dates, the message appears and the customers' payment, count and heading
        // stay.
        if (rs->recordCount() == 0) {
            ui::Messages::refuse(columnsOf(mode).emptyMessage);
            return;
        }
        m_text1[15]->setText(QString::number(rs->recordCount()));
        // From here on, Previous, Next and the print commands act on this list.
        m_mode = mode;
        m_label3->setText(mode == Mode::Customers ? QStringLiteral("Clienti") : QStringLiteral("Fornitori"));
        mostrascadenza(mode);
    });
}

void scadenzepro::move(bool forward) {
    db::Recordset* rs = recordsetOf(m_mode);
    // Also covers a button pressed before the list has been opened.
    if (!rs->isOpen() || rs->recordCount() == 0) return;
    if (forward) {
        rs->moveNext();
        // Next on the last row steps past the end, so the recordset is put back on the last row
        // before the message. With three payments, Next on the third lands at eof, returns to the
        // third and reports it; the boxes already show that payment, so they are not refilled.
        if (rs->eof()) {
            rs->moveLast();
            ui::Messages::show(columnsOf(m_mode).lastMessage, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    } else {
        rs->movePrevious();
        // The mirror case: Previous on the first row goes to bof and back to the first. A list
        // with one payment gives a message in both directions.
        if (rs->bof()) {
            rs->moveFirst();
            ui::Messages::show(columnsOf(m_mode).firstMessage, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    }
    mostrascadenza(m_mode);
}

void scadenzepro::printReport(bool preview) {
    db::Recordset* rs = recordsetOf(m_mode);
    if (!rs->isOpen() || rs->recordCount() == 0) return;
    // Must be set before runReport(), as customers and suppliers have separate report files and
    // share this control.
    m_cri->setReportFileName(columnsOf(m_mode).report);
    runReport(preview, QString());
}

void warmUpDueDates() {
    ui::addWarmUpCount(schema::kAmbrevoFile, kCustomerDueDates);
}

} // namespace accounts
