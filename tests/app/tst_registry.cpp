#include "ProgramWindows.h"
#include "platform/ui/Windows.h"
#include "shell/Commands.h"

#include <QApplication>
#include <QTest>

// The windows the main window's commands name whose subsystems have not joined the program yet.
// A subsystem that registers its windows takes them off this list.
const QStringList NotYetRegistered{
};

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }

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
