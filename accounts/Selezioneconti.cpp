/*
 * Lets the user pick a bank account and either open its movements or see its balance. The
 * constructor reads the accounts and places the grid built by TaskWindow; toolbar clicks reach
 * command, which calls confirm, balance or close. Both actions work on the current row of the
 * shared m_data1, falling back to the first row when none is current.
 */
#include "accounts/Selezioneconti.h"

#include "accounts/Amounts.h"
#include "accounts/Vedicontocorrente.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"

#include <QGroupBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

namespace {
const QString NoAccount = QStringLiteral("Nessun Conto Corrente presente !");
}

Selezioneconti::Selezioneconti(QWidget* parent)
    : TaskWindow(QStringLiteral("Selezione Conto Corrente"), parent) {
    // The first number of each button is what command receives, so it must match the cases there.
    addToolBar(
        {{0, "ok", "Conferma (Alt-O)"}, {1, "find", "Vedi saldo (Alt-V)"}, {2, "exit", "Uscita (Alt-U)"}});
    m_data1->setRecordSource(QStringLiteral("TabeCC"));
    m_data1->refresh();
    addGrid({{.field = QStringLiteral("id conto"), .hidden = true},
             {.field = QStringLiteral("conto_numero"), .title = QStringLiteral("Conto numero"), .width = 140},
             {.field = QStringLiteral("descrizione_banca"),
              .title = QStringLiteral("Descrizione Banca"),
              .width = 260}});
    m_grid->setColumnHidden(0, true);
    auto* frame = new QGroupBox(QStringLiteral("Conti presenti"), this);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(m_grid);
    // The visible columns ask for 140 + 260 = 400 pixels of at least 440, and the last one
    // stretches over the rest.
    m_grid->setMinimumSize(440, 200);
    // addGrid leaves the grid outside any layout, so it is placed here. The cast relies on the
    // QVBoxLayout made by TaskWindow's constructor.
    static_cast<QVBoxLayout*>(layout())->addWidget(frame);
    // Taken last, when the toolbar and the grid already count in the size hint.
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

void Selezioneconti::activated() {
    // Uses the record set's own refresh, not refreshList, which reads aside.
    m_data1->refresh();
}

void Selezioneconti::command(int index) {
    switch (index) {
    case 0:
        confirm();
        break;
    case 1:
        balance();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void Selezioneconti::confirm() {
    if (!hasRows()) {
        ui::Messages::refuse(NoAccount);
        return;
    }
    if (!m_data1->hasCurrent()) m_data1->moveFirst();
    // Lives to the end of the method, so the wait cursor covers opening the window and filling it.
    ui::WaitCursor hourglass;
    auto* window = ui::Windows::open<Vedicontocorrente>();
    window->setAccount(m_data1->text(QStringLiteral("conto_numero")),
                       m_data1->text(QStringLiteral("descrizione_banca")),
                       m_data1->text(QStringLiteral("id conto")));
    // Comes after setAccount, which tells the window which account to show.
    window->AggiornaConto();
    if (QToolButton* nuovo = window->findChild<QToolButton*>(QStringLiteral("ordinati_0"))) nuovo->setFocus();
}

void Selezioneconti::balance() {
    if (!hasRows()) {
        ui::Messages::refuse(NoAccount);
        return;
    }
    if (!m_data1->hasCurrent()) m_data1->moveFirst();
    // The id is bound as a parameter. An account without a totals row gets a balance of 0;
    // otherwise 1000 in sommadidare and 400 in sommadiavere give 600.
    db::Recordset data2(m_db, QStringLiteral("Select * from totccgenerale where [id conto]=?"),
                        {m_data1->field(QStringLiteral("id conto"))});
    const double saldo = data2.recordCount() > 0 ? data2.number(QStringLiteral("sommadidare")) -
                                                       data2.number(QStringLiteral("sommadiavere"))
                                                 : 0;
    ui::Messages::show(QStringLiteral("Saldo attuale Lire  ") + formatLire(saldo), ui::Buttons::Ok,
                       ui::Icon::Information,
                       QStringLiteral("Saldo C/C ") + m_data1->text(QStringLiteral("conto_numero")));
}

} // namespace accounts
