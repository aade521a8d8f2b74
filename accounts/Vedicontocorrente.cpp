/*
 * Shows the movements of one bank account for a chosen year, with that year's totals and the
 * account's overall balance. The account key sits in a hidden field and the year in the combo box;
 * the list, the totals and the report filter take them from there, so setAccount() has to come
 * before a load. AggiornaConto() asks for rows and sums together and fills the four boxes when the
 * result arrives, while sort() reads the rows alone. New and changed movements go through the
 * Immimovimenti dialog, and a deletion reloads both list and totals.
 */
#include "accounts/Vedicontocorrente.h"

#include "accounts/Amounts.h"
#include "accounts/Immimovimenti.h"
#include "accounts/Selezioneconti.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

Vedicontocorrente::Vedicontocorrente(QWidget* parent)
    : TaskWindow(QStringLiteral("Visualizzazione Conto Corrente"), parent) {
    // These numbers are the ones command() switches on, so the two lists have to change together;
    // neither uses 3.
    addToolBar({{0, "new", "Nuovo (Alt-N)"},
                {1, "open", "Modifica (Alt-M)"},
                {2, "delete", "Cancella (Alt-C)"},
                {4, "up", "Ordina in modo crescente (Alt-1)"},
                {5, "down", "Ordina in modo decrescente (Alt-2)"},
                {6, "preview", "Anteprima di stampa (Alt-A)"},
                {7, "print", "Stampa (Alt-S)"},
                {8, "exit", "Uscita (Alt-U)"}});
    auto* head = new QGridLayout;
    head->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setReadOnly(true);
        m_text1 << box;
    }
    // Field 2 holds the account's key as text for accountId() and is not meant to be seen.
    m_text1[2]->hide();
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    ui::discardTypedCharacters(m_combo1);
    m_combo1->addItems(ui::yearList());
    m_combo1->setCurrentText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    // The activated signal comes from a choice by the user, even of the same year again, and not
    // from code that sets the text. Selecting the current year above therefore starts no read
    // before an account is known.
    connect(m_combo1, &QComboBox::activated, this, [this] { AggiornaConto(); });
    head->addWidget(new QLabel(QStringLiteral("Conto #"), this), 0, 0);
    head->addWidget(m_text1[0], 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Banca"), this), 0, 2);
    head->addWidget(m_text1[1], 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Anno"), this), 0, 4);
    head->addWidget(m_combo1, 0, 5);
    // The base class must already have installed a QVBoxLayout, since the cast is not checked. The
    // header, the grid and the totals are appended to it in that order.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(head);

    addGrid({{.field = QStringLiteral("id movimento"), .hidden = true},
             {.field = QStringLiteral("data"), .title = QStringLiteral("Data"), .width = 80},
             {.field = QStringLiteral("causale"), .title = QStringLiteral("Causale"), .width = 200},
             {.field = QStringLiteral("dare"),
              .title = QStringLiteral("Versamento"),
              .width = 100,
              .format = QStringLiteral("###,###,###,##0")},
             {.field = QStringLiteral("avere"),
              .title = QStringLiteral("Prelevamento"),
              .width = 100,
              .format = QStringLiteral("###,###,###,##0")},
             {.field = QStringLiteral("tipo"), .title = QStringLiteral("Tipo"), .width = 120},
             {.field = QStringLiteral("note"), .title = QStringLiteral("Note"), .width = 160},
             {.field = QStringLiteral("anno"), .hidden = true},
             {.field = QStringLiteral("id conto"), .hidden = true}});
    // Positions in the field list above: id movimento, anno and id conto. They have to be adjusted
    // when a column is added or moved, and so does the column that deleteRow() quotes.
    for (int c : {0, 7, 8})
        m_grid->setColumnHidden(c, true);
    m_grid->setMinimumSize(700, 240);
    auto* frame = new QGroupBox(QStringLiteral("Movimenti selezionati"), this);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(m_grid);
    column->addWidget(frame);

    auto* totals = new QGridLayout;
    totals->setContentsMargins(8, 0, 8, 0);
    // The index is the slot in m_text2, not the column on screen: the year's balance is slot 3 but
    // stands third, and the overall balance is slot 2 but stands last.
    const struct {
        int index;
        const char* heading;
        const char* tooltip;
        QColor colour;
    } boxes[] = {{0, "Totale Entrate", "Considerato per l'anno selezionato", QColor(0x00, 0x00, 0xC0)},
                 {1, "Totale Uscite", "Considerato per l'anno selezionato", QColor(0x00, 0x00, 0xC0)},
                 {3, "Saldo  dell'anno", "Considerato come saldo generale dell'anno selezionato",
                  QColor(0x00, 0x00, 0xC0)},
                 {2, "Saldo attuale", "Considerato come saldo generale", QColor(0x80, 0x00, 0x00)}};
    // All four slots must exist before the loop, which assigns them in the order 0, 1, 3, 2.
    m_text2 = {nullptr, nullptr, nullptr, nullptr};
    int c = 0;
    for (const auto& b : boxes) {
        auto* heading = new QLabel(QString::fromUtf8(b.heading), this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setAutoFillBackground(true);
        QPalette look = heading->palette();
        look.setColor(QPalette::Window, b.colour);
        look.setColor(QPalette::WindowText, Qt::white);
        heading->setPalette(look);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text2_%1").arg(b.index));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setToolTip(QString::fromUtf8(b.tooltip));
        QPalette grey = box->palette();
        grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        box->setPalette(grey);
        totals->addWidget(heading, 0, c);
        totals->addWidget(box, 1, c);
        m_text2[b.index] = box;
        ++c;
    }
    column->addLayout(totals);
    m_cri->setReportFileName(QStringLiteral("k4cc.rpt"));
    setFixedSize(sizeHint());
}

// Only sets the texts. The list and the totals keep showing the former account until the next
// AggiornaConto().
void Vedicontocorrente::setAccount(const QString& number, const QString& bank, const QString& id) {
    m_text1[0]->setText(number);
    m_text1[1]->setText(bank);
    m_text1[2]->setText(id);
}

QString Vedicontocorrente::year() const {
    return m_combo1->currentText();
}

// An empty or non-numeric key gives 0, as toLongLong() does not fail loudly.
qint64 Vedicontocorrente::accountId() const {
    return m_text1[2]->text().toLongLong();
}

// The placeholders take the account first and then the year, as AggiornaConto() and sort() pass
// them. The text ends without a sort clause so that sort() can append its own.
QString Vedicontocorrente::listSource() const {
    return QStringLiteral("Select * from movimenti where [id conto]=? and [anno]like ?");
}

// Hands the list's reader two functions: the first runs the sum queries on the connection it is
// given, the second writes their result into the boxes. The rows are asked for without an order,
// so a sort chosen before is not kept.
void Vedicontocorrente::AggiornaConto() {
    const QVariantList params{accountId(), year()};
    // The account's sums are read with its movements, of the same state of the file.
    ui::ListReadAside::of(m_data1)->open(
        listSource(), params,
        [account = accountId(), year = year()](db::Database& connection) {
            // Account and year were copied into the lambda when the read was requested, so it
            // touches no widget, and a later choice in the combo box cannot change what this read
            // asks for.
            QVariantList sums;
            db::Statement ofYear(connection, QStringLiteral("Select [sommadidare], [sommadiavere] from totcc "
                                                            "where [anno]like ? and [id conto]=?"));
            // The year is bound first here, the reverse of listSource(), because the placeholders
            // stand in that order.
            ofYear.bindAll({year, account});
            // An entry is added whether or not a row is found, so the year's pair stays at
            // position 0 and the overall pair at position 1. A missing row becomes an empty
            // QVariant.
            sums << (ofYear.next() ? QVariant(QVariantList{ofYear.value(0), ofYear.value(1)}) : QVariant());
            db::Statement overall(connection, QStringLiteral("Select [sommadidare], [sommadiavere] from "
                                                             "totccgenerale where [id conto]=?"));
            overall.bindAll({account});
            sums << (overall.next() ? QVariant(QVariantList{overall.value(0), overall.value(1)})
                                    : QVariant());
            return sums;
        },
        [this](const QVariantList& sums) {
            const QVariantList ofYear = sums.value(0).toList();
            // An empty QVariant converts to an empty list, which means no sums exist for this
            // year. The three boxes of the year are then set to 0, or they would go on showing the
            // previous account or year.
            if (ofYear.isEmpty()) {
                for (int i : {0, 1, 3})
                    m_text2[i]->setText(QStringLiteral("0"));
            } else {
                const double in = ofYear[0].toDouble();
                const double out = ofYear[1].toDouble();
                m_text2[0]->setText(formatLire(in));
                m_text2[1]->setText(formatLire(out));
                // Deposits of 900000 and withdrawals of 650000 leave 250000 as the balance of the
                // year.
                m_text2[3]->setText(formatLire(in - out));
            }
            const QVariantList overall = sums.value(1).toList();
            // This balance is read by account alone, so it does not depend on the year in the
            // combo box.
            m_text2[2]->setText(overall.isEmpty()
                                    ? QStringLiteral("0")
                                    : formatLire(overall[0].toDouble() - overall[1].toDouble()));
        });
}

void Vedicontocorrente::activated() {
    if (listReading()) return; // the rows being read are the file as it is
    AggiornaConto();
}

void Vedicontocorrente::command(int index) {
    switch (index) {
    case 0:
        newMovement();
        break;
    case 1:
        modify();
        break;
    case 2:
        deleteRow();
        break;
    case 4:
        sort(true);
        break;
    case 5:
        sort(false);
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

// Reads the rows again in date order with the parameters of the plain list. The totals are left
// alone, since the order of the rows does not affect them.
void Vedicontocorrente::sort(bool ascending) {
    readList(listSource() +
                 (ascending ? QStringLiteral(" order by [data]") : QStringLiteral(" order by [data]desc")),
             {accountId(), year()});
}

void Vedicontocorrente::newMovement() {
    // The new movement is written through the list, once it is listed.
    if (listReading()) return;
    ui::Windows::execWith<Immimovimenti>([this](Immimovimenti& d) { d.prepareNew(this); });
}

void Vedicontocorrente::modify() {
    // Having rows is not enough: one of them must also be the current one, or there is nothing to
    // change.
    if (!hasRows() || !m_data1->hasCurrent()) {
        ui::Messages::refuse(QStringLiteral("Nessun movimento da modificare !"));
        return;
    }
    ui::Windows::execWith<Immimovimenti>([this](Immimovimenti& d) { d.prepareChange(this); });
}

void Vedicontocorrente::deleteRow() {
    // Column 1 is the date, so the question names the movement by its date. When deleteCurrent()
    // returns false the method ends here, with no reload and no closing message.
    if (!deleteCurrent(QStringLiteral("Cancello Movimento ") + gridText(1) + QStringLiteral(" ?"))) return;
    // The sums depend on the deleted movement too, so the totals are read again along with the
    // rows.
    AggiornaConto();
    ui::Messages::done(QStringLiteral("Movimento cancellato !"));
}

// Builds the report filter from two integers. For account 12 and year 2001 the preview gets
// {movimenti.id conto}=12 and {movimenti.anno}like'2001'; printing uses the same two conditions in
// the other order. The report file itself is set once, in the constructor.
void Vedicontocorrente::printReport(bool preview) {
    const QString id = QString::number(accountId());
    // The year comes from the list of years, never from typed text.
    const QString y = QString::number(year().toInt());
    if (preview)
        runReport(true, QStringLiteral("{movimenti.id conto}=") + id +
                            QStringLiteral(" and {movimenti.anno}like'") + y + QStringLiteral("'"));
    else
        runReport(false,
                  QStringLiteral("{movimenti.anno}like'") + y +
                      QStringLiteral("' and {movimenti.id conto}=") + id,
                  true, true);
}

void Vedicontocorrente::closeEvent(QCloseEvent* event) {
    // The base class handles the event first, and the account picker is closed after it.
    TaskWindow::closeEvent(event);
    ui::Windows::close<Selezioneconti>();
}

} // namespace accounts
