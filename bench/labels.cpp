// The label queues filled at once: every article of a price list, every customer.
#include "Bench.h"
#include "contacts/Letichette.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "products/LabelQueue.h"

#include <vector>

namespace bench {

void labelOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    b.compare(
        QStringLiteral("product labels: every article of one list into the queue (rolled back)"), 3,
        [&] {
            db::Transaction outer(*d);
            products::addAllLabels(*d, 2);
        },
        [&] {
            db::Transaction outer(*d);
            d->executeScript(
                QStringLiteral("INSERT INTO dastampareart (codice, descrizione, iva, prezzolire, "
                               "prezzoeuro) SELECT codice, descrizione, iva, pre2, euro2 FROM articoli "
                               "ORDER BY codice"));
        });
    // Every customer into the name labels' queue from its window, as the user confirms it: the longest
    // the window leaves the user waiting, beside the whole command's time. The queue is
    // emptied again after each run, untimed.
    const QString names =
        QStringLiteral("name labels: every customer into the queue from its window: longest wait");
    if (!b.wanted(names)) return;
    ui::Messages::startScript();
    std::vector<Wait> runs;
    {
        contacts::Letichette window;
        window.command(contacts::Letichette::Customers);
        d->execute(QStringLiteral("DELETE FROM [dastampare]"));
        for (int i = 0; i < 3; ++i) {
            ui::Messages::queueAnswer(ui::Answer::Yes);
            runs.push_back(longestWait([&] { window.command(contacts::Letichette::AddAll); }));
            d->execute(QStringLiteral("DELETE FROM [dastampare]"));
        }
    }
    ui::Messages::stopScript();
    b.recordWaits(names, runs);
}

} // namespace bench
