// The windows whose lists are read aside (ui::ListReadAside), each opened as the user opens it, on
// the file as it is in the cache and dropped from the system's page cache (the first list of a day,
// "... cold"): from the command to the first screen of rows shown ("...: first screen"), and the longest
// the program does not answer meanwhile ("...: longest wait", held to kWaitMs). The plain side reads
// the same first screen (the count and the first rows) from the file, dropped from the cache likewise
// for the cold rows. A drop-down box's list (Inventario's Fornitore, Copia Preventivo's party) is timed
// from its opening to its rows shown, against reading the same rows.
#include "Bench.h"
#include "Screen.h"
#include "accounts/LaPrimanota.h"
#include "accounts/LeBollette.h"
#include "accounts/Pagaeci.h"
#include "accounts/Pagaeli.h"
#include "accounts/Selezioneconti.h"
#include "accounts/Vedicontocorrente.h"
#include "contacts/CardDocumentPage.h"
#include "contacts/ElencoFornitori.h"
#include "contacts/Elencoclienti.h"
#include "contacts/GestioneClienti.h"
#include "contacts/LaRubrica.h"
#include "documents/frame/CopySource.h"
#include "documents/orders/CopiaPreventivo.h"
#include "documents/pickers/Selezionaartixdocu.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Windows.h"
#include "products/CaricoScarico.h"
#include "products/GestioneInventario.h"
#include "products/GestioneListini.h"
#include "products/GestioneProdotti.h"
#include "products/Letichette2.h"
#include "products/ListCombo.h"
#include "products/Sottoscorta.h"
#include "reports/DocumentLists.h"
#include "reports/StatArticolo.h"
#include "reports/StatiCli.h"
#include "reports/eledocumenti.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

namespace {

struct AsideList {
    QString name;
    // Opens the window as far as the command timed (untimed), or null when the command opens it.
    std::function<QWidget*()> prepare;
    // The command timed: opens the window, or runs its command; returns the window.
    std::function<QWidget*(QWidget*)> command;
    std::function<void()> close;
    QString plainSql;
    QVariantList params;
    // The plain side when it is more than one screenful (the totals the window shows beside its rows).
    std::function<void(db::Database&)> plain;
    // Whether the rows the command reads are shown, where it is not the window's lists read aside
    // (a drop-down box's list): its first rows shown and its whole read are then the same moment.
    std::function<bool(QWidget*)> shown;
};

// The generated data has no supplier payments, bank movements or bills: made from the customers'
// payments (a half of them, a quarter, a tenth), dated and spread over the years as they are, on one
// bank account, so that the windows that list them open on a working year's rows.
void fillAccountRows(db::Database& d) {
    db::Transaction tx(d);
    if (d.scalar(QStringLiteral("select count(*) from TabeCC")).toInt() == 0)
        d.execute(QStringLiteral("INSERT INTO TabeCC (descrizione_banca, conto_numero) VALUES (?, ?)"),
                  {QStringLiteral("Banca di prova"), QStringLiteral("000012345678")});
    if (d.scalar(QStringLiteral("select count(*) from PagamentiFornitori")).toInt() == 0)
        d.executeScript(QStringLiteral(
            "INSERT INTO PagamentiFornitori ([id fornitore], Fornitore, tipo_doc, doc_num, data, totale, "
            "[da pagare], pagatocon, inlire, data1, data2, data3, data4, scade1, scade2, scade3, scade4, "
            "pag1, pag2, pag3, pag4) "
            "SELECT f.[id fornitore], f.nominativo, p.tipo_documento, p.n_documento, p.data_documento, "
            "p.Importo, p.[da riscuotere], 'Bonifico', p.inlire, p.scade1, p.scade2, p.scade3, p.scade4, "
            "p.cifra1, p.cifra2, p.cifra3, p.cifra4, p.incas1, p.incas2, p.incas3, p.incas4 "
            "FROM PagamentiClienti p JOIN fornitori f "
            "ON f.[id fornitore] = 1 + p.id % (SELECT count(*) FROM fornitori) WHERE p.id % 2 = 0;"));
    if (d.scalar(QStringLiteral("select count(*) from movimenti")).toInt() == 0)
        d.executeScript(QStringLiteral(
            "INSERT INTO movimenti (data, causale, dare, avere, tipo, note, anno, [id conto]) "
            "SELECT data_documento, 'Pagamento ' || tipo_documento || ' ' || n_documento, "
            "CASE WHEN id % 3 <> 0 THEN Importo ELSE 0 END, CASE WHEN id % 3 = 0 THEN Importo ELSE 0 END, "
            "'Bonifico', nominativo, substr(data_documento, 1, 4), (SELECT min([id conto]) FROM TabeCC) "
            "FROM PagamentiClienti WHERE id % 4 = 0;"));
    if (d.scalar(QStringLiteral("select count(*) from bollette")).toInt() == 0)
        d.executeScript(QStringLiteral(
            "INSERT INTO bollette (data, riferimento, lire, euro, anno, tipo_bolletta) "
            "SELECT data_documento, 'Bolletta ' || id, round(Importo * 1936.27), Importo, "
            "substr(data_documento, 1, 4), CASE id % 3 WHEN 0 THEN 'Telefono' WHEN 1 THEN 'Enel' "
            "ELSE 'Varie' END FROM PagamentiClienti WHERE id % 10 = 0;"));
    tx.commit();
}

// One run: the longest wait from the command until its lists are read whole; `shown`, the time to its
// first screen of rows on show (a list longer than a screen shows it while the rest of its ids is
// read), or to the whole when the window shows totals beside its rows.
Wait timeCommand(const AsideList& list, QWidget* prepared, double& shown) {
    QWidget* window = nullptr;
    QElapsedTimer clock;
    const Wait w = longestWait([&] {
        clock.start();
        window = list.command(prepared);
        const auto firstShown = [&] { return list.shown ? list.shown(window) : firstScreensShown(window); };
        const auto read = [&] { return list.shown ? list.shown(window) : listsRead(window); };
        if (!list.plain) {
            while (!window || !firstShown())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
            shown = clock.nsecsElapsed() / 1e6;
        }
        while (!window || !read())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    });
    if (list.plain) shown = w.whole;
    return w;
}

} // namespace

void asideListOperations(Bench& b) {
    const int year = QDate::currentDate().year();
    qint64 busiest = 0;
    QPointer<orders::CopiaPreventivo> copyDialog;
    QList<AsideList> lists = {
        // The supplier box of a window just opened, its list opened: every supplier by name.
        {.name = QStringLiteral("Inventario, Fornitore"),
         .prepare = [] { return ui::Windows::open<products::GestioneInventario>(); },
         .command =
             [](QWidget* w) {
                 products::ListCombo* box = qobject_cast<products::GestioneInventario*>(w)->combo[0];
                 box->setFocus();
                 box->showPopup();
                 return w;
             },
         .close = [] { ui::Windows::close<products::GestioneInventario>(); },
         .plain =
             [](db::Database& d) {
                 rawRows(d, QStringLiteral("SELECT [Nominativo] FROM Fornitori ORDER BY [nominativo]"));
             },
         .shown =
             [](QWidget* w) {
                 const products::ListCombo* box = qobject_cast<products::GestioneInventario*>(w)->combo[0];
                 // Shown, or read where the box could not take the focus to open its list.
                 return !box->reading() && box->count() > 0 && (box->view()->isVisible() || !box->hasFocus());
             }},
        // The copy of the last quote: the dialog opened on its party list, every customer by name.
        {.name = QStringLiteral("Copia Preventivo, Clienti"),
         .prepare =
             [] {
                 QWidget* quote = ui::Windows::openByName(QStringLiteral("DPreventivo"));
                 docframe::setCopySource(dynamic_cast<docframe::CopySource*>(quote));
                 return quote;
             },
         .command = [&copyDialog](QWidget* quote) -> QWidget* {
             copyDialog = new orders::CopiaPreventivo(quote);
             copyDialog->Text1->setText(QStringLiteral("Preventivo"));
             copyDialog->show();
             return copyDialog;
         },
         .close =
             [&copyDialog] {
                 delete copyDialog;
                 docframe::setCopySource(nullptr);
                 ui::Windows::closeByName(QStringLiteral("DPreventivo"));
             },
         .plainSql = QStringLiteral("SELECT * FROM clienti ORDER BY nominativo")},
        {.name = QStringLiteral("Elenco Documenti, Fatture"),
         .prepare = [] { return ui::Windows::open<reports::eledocumenti>(); },
         .command =
             [](QWidget* w) {
                 qobject_cast<reports::eledocumenti*>(w)->command(1);
                 return w;
             },
         .close = [] { ui::Windows::close<reports::eledocumenti>(); },
         .plainSql = QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY [id fattura]"),
         .params = {year}},
        {.name = QStringLiteral("Articoli Sottoscorta"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::Sottoscorta>(); },
         .close = [] { ui::Windows::close<products::Sottoscorta>(); },
         .plainSql =
             QStringLiteral("SELECT * FROM articoli WHERE ifnull(esistenza, 0) < ifnull(subscorta, 0) "
                            "ORDER BY codice")},
        {.name = QStringLiteral("Elenco Clienti"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<contacts::Elencoclienti>(); },
         .close = [] { ui::Windows::close<contacts::Elencoclienti>(); },
         .plainSql = QStringLiteral("SELECT * FROM clienti ORDER BY nominativo")},
        {.name = QStringLiteral("Gestione Prodotti"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::GestioneProdotti>(); },
         .close = [] { ui::Windows::close<products::GestioneProdotti>(); },
         .plainSql = QStringLiteral("SELECT * FROM articoli ORDER BY codice")},
        {.name = QStringLiteral("Elenco Fornitori"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<contacts::ElencoFornitori>(); },
         .close = [] { ui::Windows::close<contacts::ElencoFornitori>(); },
         .plainSql = QStringLiteral("SELECT * FROM fornitori ORDER BY nominativo")},
        {.name = QStringLiteral("La Rubrica"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<contacts::LaRubrica>(); },
         .close = [] { ui::Windows::close<contacts::LaRubrica>(); },
         .plainSql =
             QStringLiteral("SELECT nominativo, tel, fax, contatto, telcont, email, indirizzo, citta, "
                            "cap, pr, nazione FROM clienti ORDER BY nominativo")},
        {.name = QStringLiteral("Carico e scarico"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::CaricoScarico>(); },
         .close = [] { ui::Windows::close<products::CaricoScarico>(); },
         .plainSql = QStringLiteral("SELECT * FROM articoli ORDER BY codice")},
        {.name = QStringLiteral("Gestione Listini"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::GestioneListini>(); },
         .close = [] { ui::Windows::close<products::GestioneListini>(); },
         .plainSql = QStringLiteral("SELECT * FROM articoli ORDER BY codice")},
        {.name = QStringLiteral("Inventario"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::GestioneInventario>(); },
         .close = [] { ui::Windows::close<products::GestioneInventario>(); },
         .plainSql = QStringLiteral("SELECT * FROM articoli ORDER BY codice")},
        {.name = QStringLiteral("Etichette articoli"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<products::Letichette2>(); },
         .close = [] { ui::Windows::close<products::Letichette2>(); },
         .plainSql = QStringLiteral("SELECT * FROM articoli ORDER BY codice")},
        {.name = QStringLiteral("Pagamenti Clienti"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<accounts::Pagaeci>(); },
         .close = [] { ui::Windows::close<accounts::Pagaeci>(); },
         .plainSql = QStringLiteral("SELECT * FROM PagamentiClienti ORDER BY data_documento DESC")},
        {.name = QStringLiteral("Pagamenti Fornitori"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<accounts::Pagaeli>(); },
         .close = [] { ui::Windows::close<accounts::Pagaeli>(); },
         .plainSql = QStringLiteral("SELECT * FROM PagamentiFornitori ORDER BY data DESC")},
        // It opens on the month of the calendar's today.
        {.name = QStringLiteral("Prima Nota"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<accounts::LaPrimanota>(); },
         .close = [] { ui::Windows::close<accounts::LaPrimanota>(); },
         .plainSql =
             QStringLiteral("SELECT * FROM Primanota WHERE anno = ? AND mese = ? ORDER BY data_reg DESC"),
         .params = {year, QDate::currentDate().month()}},
        // The account chosen in the picker and confirmed: its movements of the year and the four sums.
        {.name = QStringLiteral("conto corrente"),
         .prepare = [] { return ui::Windows::open<accounts::Selezioneconti>(); },
         .command = [](QWidget* picker) -> QWidget* {
             qobject_cast<accounts::Selezioneconti*>(picker)->command(0);
             return ui::Windows::instance<accounts::Vedicontocorrente>();
         },
         .close =
             [] {
                 ui::Windows::close<accounts::Vedicontocorrente>();
                 ui::Windows::close<accounts::Selezioneconti>();
             },
         .plain =
             [year](db::Database& d) {
                 const QVariantList account = {
                     d.scalar(QStringLiteral("SELECT min([id conto]) FROM TabeCC"))};
                 rawScreenful(d, QStringLiteral("SELECT * FROM movimenti WHERE [id conto] = ? AND anno = ?"),
                              {account.first(), QString::number(year)});
                 rawRows(
                     d,
                     QStringLiteral("SELECT total(dare), total(avere) FROM movimenti WHERE [id conto] = ? "
                                    "AND anno = ?"),
                     {account.first(), QString::number(year)});
                 rawRows(
                     d,
                     QStringLiteral("SELECT total(dare), total(avere) FROM movimenti WHERE [id conto] = ?"),
                     account);
             }},
        {.name = QStringLiteral("Gestione Bollette"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<accounts::LeBollette>(); },
         .close = [] { ui::Windows::close<accounts::LeBollette>(); },
         .plainSql = QStringLiteral("SELECT * FROM bollette WHERE anno = ? ORDER BY data DESC"),
         .params = {QString::number(year)}},
        // The year's customers by name and the year's totals in each currency.
        {.name = QStringLiteral("Statistica Clienti"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<reports::StatiCli>(); },
         .close = [] { ui::Windows::close<reports::StatiCli>(); },
         .plain =
             [year](db::Database& d) {
                 const QVariantList yearText = {QString::number(year)};
                 rawScreenful(
                     d,
                     QStringLiteral("SELECT * FROM CustomerYearSales WHERE anno = ? ORDER BY nominativo, "
                                    "id_paziente, inlire"),
                     yearText);
                 rawRows(d,
                         QStringLiteral(
                             "SELECT count(CASE WHEN InLire <> 0 THEN 1 END), SUM(CASE WHEN InLire <> 0 "
                             "THEN SommaDiImporto END), count(CASE WHEN InLire = 0 THEN 1 END), "
                             "SUM(CASE WHEN InLire = 0 THEN SommaDiImporto END) FROM CustomerYearSales "
                             "WHERE anno = ?"),
                         yearText);
             }},
        // The year's totals by article of the invoices and of the receipts.
        {.name = QStringLiteral("Statistica Articolo"),
         .prepare = [] { return nullptr; },
         .command = [](QWidget*) -> QWidget* { return ui::Windows::open<reports::StatArticolo>(); },
         .close = [] { ui::Windows::close<reports::StatArticolo>(); },
         .plain =
             [year](db::Database& d) {
                 for (const char* totals : {"totali_articolo_fattura", "totali_articolo_ricevuta"})
                     rawScreenful(
                         d,
                         QStringLiteral("SELECT * FROM %1 WHERE anno_fattura = ? ORDER BY primodicodice, "
                                        "rifarticolo, inlire")
                             .arg(QLatin1String(totals)),
                         {year});
             }},
        // The card on the customer with the most invoices, its invoices' tab chosen.
        {.name = QStringLiteral("customer card, Fatture emesse"),
         .prepare =
             [&busiest] {
                 auto* card = ui::Windows::open<contacts::GestioneClienti>();
                 card->showById(busiest);
                 return card;
             },
         .command =
             [](QWidget* card) {
                 auto* tabs = card->findChild<QTabWidget*>();
                 for (int i = 0; i < tabs->count(); ++i)
                     if (qobject_cast<contacts::CardDocumentPage*>(tabs->widget(i))) {
                         tabs->setCurrentIndex(i);
                         break;
                     }
                 return card;
             },
         .close = [] { ui::Windows::close<contacts::GestioneClienti>(); },
         .plainSql = QStringLiteral("SELECT * FROM fattura WHERE id_paziente = ? ORDER BY data_fattura DESC, "
                                    "[id fattura] DESC")},
    };
    // The picker of the documents' lines, over every simple article in code order, shown as the lines
    // open it (a modal dialog) but without the nested loop of its opening, which the timing runs itself.
    auto picker = std::make_shared<QPointer<pickers::Selezionaartixdocu>>();
    lists << AsideList{
        .name = QStringLiteral("article picker"),
        .prepare = [] { return nullptr; },
        .command = [picker](QWidget*) -> QWidget* {
            *picker = new pickers::Selezionaartixdocu;
            (*picker)->setWindowModality(Qt::ApplicationModal);
            (*picker)->show();
            return picker->data();
        },
        .close = [picker] { delete picker->data(); },
        .plainSql = QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 ORDER BY codice")};
    // Elenco Documenti's other kinds, each chosen in the window open on its first list.
    for (int kind = 0; kind < reports::documentListKinds().size(); ++kind) {
        const reports::DocumentListKind& k = reports::documentListKinds()[kind];
        if (k.table == u"fattura") continue; // above
        lists << AsideList{
            .name = QStringLiteral("Elenco Documenti, ") + k.caption,
            .prepare = [] { return ui::Windows::open<reports::eledocumenti>(); },
            .command =
                [kind](QWidget* w) {
                    qobject_cast<reports::eledocumenti*>(w)->command(kind);
                    return w;
                },
            .close = [] { ui::Windows::close<reports::eledocumenti>(); },
            .plainSql = QStringLiteral("SELECT * FROM [%1] WHERE anno_fattura = ? ORDER BY [id fattura]")
                            .arg(k.table),
            .params = {year}};
    }
    const db::DatabasePtr d = b.database();
    const auto rowsOf = [](const AsideList& list, bool cold) {
        const QString base = QStringLiteral("list read aside: ") + list.name;
        const QString suffix = cold ? QStringLiteral(" cold") : QString();
        return std::pair{base + QStringLiteral(": first screen") + suffix,
                         base + QStringLiteral(": longest wait") + suffix};
    };
    bool any = false;
    for (const AsideList& list : lists)
        for (const bool cold : {false, true}) {
            const auto [screen, wait] = rowsOf(list, cold);
            any |= b.wanted(screen) || b.wanted(wait);
        }
    if (!any) return;
    fillAccountRows(*d);
    busiest = d->scalar(QStringLiteral("select id_paziente from fattura group by id_paziente "
                                       "order by count(*) desc limit 1"))
                  .toLongLong();
    for (AsideList& list : lists) {
        if (list.name.startsWith(QLatin1String("customer card"))) list.params = {busiest};
        for (const bool cold : {false, true}) {
            const auto [screen, wait] = rowsOf(list, cold);
            if (!b.wanted(screen) && !b.wanted(wait)) continue;
            ScreenMain main;
            std::vector<double> ours, plain;
            std::vector<Wait> waits;
            for (int run = 0; run < 5; ++run) {
                QWidget* prepared = list.prepare();
                if (prepared) {
                    while (!listsRead(prepared))
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    settle();
                }
                if (cold) dropFromPageCache(*d);
                double shown = 0;
                const Wait w = timeCommand(list, prepared, shown);
                list.close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                settle();
                waits.push_back(w);
                ours.push_back(shown);
                if (cold) dropFromPageCache(*d);
                QElapsedTimer clock;
                clock.start();
                if (list.plain)
                    list.plain(*d);
                else
                    rawScreenful(*d, list.plainSql, list.params);
                plain.push_back(clock.nsecsElapsed() / 1e6);
            }
            if (b.wanted(screen)) {
                b.record(screen, ours, plain);
                b.holdToOwnAim(screen, 0,
                               QStringLiteral("a window drawn and its list read aside, which no query does"));
            }
            if (b.wanted(wait)) b.recordWaits(wait, waits);
        }
    }
}

} // namespace bench
