#include "accounts/registerWindows.h"
#include "contacts/registerWindows.h"
#include "documents/ddt/registerWindows.h"
#include "documents/invoice/registerWindows.h"
#include "documents/import/registerWindows.h"
#include "documents/layouts/registerWindows.h"
#include "documents/pickers/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/receipt/registerWindows.h"
#include "platform/ui/Windows.h"
#include "products/registerWindows.h"
#include "reports/registerWindows.h"
#include "shell/Commands.h"
#include "shell/registerWindows.h"
#include "tables/registerWindows.h"

#include <QApplication>
#include <QTest>

// The windows the main window's commands name whose subsystems have not joined the program yet.
// A subsystem that registers its windows takes them off this list.
const QStringList NotYetRegistered{
};

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // As the program does at start: the shell's windows, then every subsystem's.
    void initTestCase() {
        shell::registerWindows();
        tables::registerWindows();
        contacts::registerWindows();
        products::registerWindows();
        invoice::registerWindows();
        pickers::registerWindows();
        imports::registerWindows();
        ddt::registerWindows();
        layouts::registerWindows();
        receipt::registerWindows();
        accounts::registerWindows();
        quotes::registerWindows();
        reports::registerWindows();
        orders::registerWindows();
    }

    // Every window a command opens or closes is registered, opening as the command expects, unless
    // it is on the list; and nothing on the list is registered already.
    void everyCommandWindowIsRegistered() {
        QStringList missing;
        for (const shell::Command& command : shell::commands()) {
            if (command.window.isEmpty() || command.kind == shell::CommandKind::OpenGroup ||
                command.kind == shell::CommandKind::CloseGroup)
                continue;
            QStringList named = command.closeFirst;
            named.prepend(command.window);
            for (const QString& window : named) {
                if (NotYetRegistered.contains(window)) continue;
                if (!ui::Windows::isRegistered(window)) {
                    missing << window;
                    continue;
                }
                if (window == command.window)
                    QVERIFY2(ui::Windows::opening(window) == command.opening, qPrintable(window));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
        for (const QString& window : NotYetRegistered)
            QVERIFY2(!ui::Windows::isRegistered(window),
                     qPrintable(window + QStringLiteral(" is registered: take it off the list")));
    }

    // The table commands act on the group the lookup-table windows are registered in.
    void tableGroupHoldsTheElevenTables() {
        const shell::Command* openAll = shell::command(QStringLiteral("apretutte"));
        QVERIFY(openAll);
        QCOMPARE(ui::Windows::group(openAll->window).size(), 11);
        for (const shell::Command& command : shell::commands()) {
            if (command.menu == QLatin1String("letabelle") && command.kind == shell::CommandKind::Open)
                QVERIFY2(ui::Windows::group(openAll->window).contains(command.window),
                         qPrintable(command.window));
        }
    }
};

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
