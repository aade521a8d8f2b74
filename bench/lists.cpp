// The windows whose lists are read aside (ui::ListReadAside), each opened as the user opens it, on
// the file as it is in the cache and dropped from the system's page cache (the first list of a day,
// "... cold"): from the command to the first screen of rows shown ("...: first screen"), and the longest
// the program does not answer meanwhile ("...: longest wait", held to kWaitMs). The plain side reads
// the same first screen (the count and the first rows) from the file, dropped from the cache likewise
// for the cold rows.
#include "Bench.h"
#include "Screen.h"
#include "contacts/ElencoFornitori.h"
#include "contacts/Elencoclienti.h"
#include "contacts/LaRubrica.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Windows.h"
#include "products/CaricoScarico.h"
#include "products/GestioneInventario.h"
#include "products/GestioneListini.h"
#include "products/GestioneProdotti.h"
#include "products/Letichette2.h"
#include "products/Sottoscorta.h"
#include "reports/eledocumenti.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace bench {

namespace {

bool listsRead(const QObject* window) {
    for (const ui::ListReadAside* list : window->findChildren<ui::ListReadAside*>())
        if (list->reading()) return false;
    return true;
}

struct AsideList {
    QString name;
    // Opens the window as far as the command timed (untimed), or null when the command opens it.
    std::function<QWidget*()> prepare;
    // The command timed: opens the window, or runs its command; returns the window.
    std::function<QWidget*(QWidget*)> command;
    std::function<void()> close;
    QString plainSql;
    QVariantList params;
};

// One run: the command to its first screen of rows on show; the longest wait meanwhile.
Wait timeCommand(const AsideList& list, QWidget* prepared) {
    QWidget* window = nullptr;
    return longestWait([&] {
        window = list.command(prepared);
        while (!window || !listsRead(window))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    });
}

} // namespace

void asideListOperations(Bench& b) {
    const int year = QDate::currentDate().year();
    const QList<AsideList> lists = {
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
         .plainSql = QStringLiteral("SELECT nominativo, tel, fax, contatto, telcont, email, indirizzo, citta, "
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
    };
    const db::DatabasePtr d = b.database();
    for (const AsideList& list : lists) {
        const QString base = QStringLiteral("list read aside: ") + list.name;
        for (const bool cold : {false, true}) {
            const QString suffix = cold ? QStringLiteral(" cold") : QString();
            const QString screen = base + QStringLiteral(": first screen") + suffix;
            const QString wait = base + QStringLiteral(": longest wait") + suffix;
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
                const Wait w = timeCommand(list, prepared);
                list.close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                settle();
                waits.push_back(w);
                ours.push_back(w.whole);
                if (cold) dropFromPageCache(*d);
                QElapsedTimer clock;
                clock.start();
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
