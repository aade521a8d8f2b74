#include "KeyedMessageBoxes.h"
#include "ListsRead.h"
#include "ProgramWindows.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/Commands.h"
#include "shell/Lamain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

using ui::Messages;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// Presses a key combination ("Ctrl+F1") on the widget that has the focus.
void press(const QKeySequence& keys) {
    const QKeyCombination key = keys[0];
    QTest::keyClick(focused(), key.key(), key.keyboardModifiers());
}

// Opens a window as the user does from the main window: its command's shortcut, or else the
// menu's access key and then the item's.
bool openByItsKey(const QString& window) {
    for (const shell::Command& c : shell::commands()) {
        if (c.window != window || c.kind == shell::CommandKind::Separator) continue;
        if (!c.shortcut.isEmpty()) {
            press(QKeySequence(c.shortcut));
            return true;
        }
        for (const shell::Menu& m : shell::menus()) {
            if (m.name != c.menu) continue;
            const QKeyCombination menuKey = QKeySequence::mnemonic(m.caption)[0];
            QTest::keyClick(focused(), menuKey.key(), Qt::AltModifier);
            if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
                return false;
            const QKeyCombination itemKey = QKeySequence::mnemonic(c.caption)[0];
            QTest::keyClick(QApplication::activePopupWidget(), itemKey.key());
            return true;
        }
    }
    return false;
}

// The widgets of the window that Tab stops at, in the order of its focus chain; a group of options
// counts once, as a stop for its first option.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    QWidget* w = window;
    for (int i = 0; i < 2000; ++i) {
        w = w->nextInFocusChain();
        if (w == window) break;
        const auto* option = qobject_cast<QRadioButton*>(w);
        const bool laterOption =
            option && option->autoExclusive() &&
            std::any_of(stops.cbegin(), stops.cend(), [option](const QWidget* s) {
                return qobject_cast<const QRadioButton*>(s) && s->parentWidget() == option->parentWidget();
            });
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) &&
            w->isEnabled() && !w->focusProxy() && !laterOption)
            stops << w;
    }
    return stops;
}

// Two customers' invoices paid in the year, as the customer statistics list them.
QStringList sales(const QString& year) {
    return {QStringLiteral("Insert into PagamentiClienti (id_paziente, nominativo, inlire, anno, importo, "
                           "tipo_documento) values (1, 'ROSSI', 0, %1, 100, 'FT'), (2, 'VERDI', 0, %1, 50, "
                           "'FT')")
                .arg(year)};
}

} // namespace

class TestListWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    std::unique_ptr<shell::Lamain> m_main;

    // The main window shown and active, with no child window yet.
    bool showMain() {
        m_main = std::make_unique<shell::Lamain>(m_db);
        if (!m_main->load()) return false;
        m_main->show();
        m_main->activateWindow();
        return QTest::qWaitForWindowActive(m_main.get());
    }
    // Opens the window by its key; the list, once the focus is in the window.
    QAbstractItemView* openList(const QString& window, const QString& list) {
        if (!openByItsKey(window)) return nullptr;
        QWidget* w = nullptr;
        // The main window's focus widget: where the keys go once it is active again.
        if (!QTest::qWaitFor([&] {
                w = ui::Windows::instanceByName(window);
                return w && w->isAncestorOf(m_main->focusWidget());
            }))
            return nullptr;
        // Its lists are read aside: their rows, once read.
        if (!QTest::qWaitFor([w] { return listsRead(w); })) return nullptr;
        // The offscreen platform makes the menu's closed window the active one, a moment after it has
        // closed; a desktop gives the main window back.
        QTest::qWait(20);
        if (QApplication::activeWindow() != m_main.get()) {
            m_main->activateWindow();
            if (!QTest::qWaitForWindowActive(m_main.get())) return nullptr;
        }
        return w->findChild<QAbstractItemView*>(list);
    }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
    }
    void cleanup() {
        ui::TextPrompt::setProvider(nullptr);
        ui::Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Each list window, opened by its key, has the focus in its list on its current row: Down moves
    // to the next row at once. From every control of the window, Tab comes round to the list.
    void listHasTheKeysOnOpening_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("seed"); // two rows for the list to show
        const QString year = QString::number(QDate::currentDate().year());
        const QStringList customers{"Insert into clienti (nominativo) values ('ROSSI'), ('VERDI')"};
        const QStringList suppliers{"Insert into fornitori (nominativo) values ('ALFA'), ('BETA')"};
        const QStringList articles{"Insert into articoli (codice, descrizione, esistenza, subscorta) values "
                                   "('A1', 'Vite', 0, 5), ('A2', 'Bullone', 0, 5)"};
        QTest::newRow("Elenco Clienti") << "Elencoclienti"
                                        << "grid" << customers;
        QTest::newRow("Elenco Fornitori") << "ElencoFornitori"
                                          << "grid" << suppliers;
        QTest::newRow("Gestione Prodotti") << "GestioneProdotti"
                                           << "grid" << articles;
        QTest::newRow("Gestione Listini") << "GestioneListini"
                                          << "grid" << articles;
        QTest::newRow("Carico e scarico") << "CaricoScarico"
                                          << "grid" << articles;
        QTest::newRow("Articoli Sottoscorta") << "Sottoscorta"
                                              << "grid" << articles;
        QTest::newRow("Rubrica") << "LaRubrica"
                                 << "grid" << customers;
        QTest::newRow("Pagamenti Clienti")
            << "Pagaeci"
            << "SSDBGrid1"
            << QStringList{"Insert into PagamentiClienti (nominativo, data_documento) values ('ROSSI', "
                           "'2004-01-02'), ('VERDI', '2004-01-03')"};
        QTest::newRow("Pagamenti Fornitori")
            << "Pagaeli"
            << "SSDBGrid1"
            << QStringList{"Insert into PagamentiFornitori (fornitore, data) values ('ALFA', '2004-01-02'), "
                           "('BETA', '2004-01-03')"};
        QTest::newRow("Prima Nota") << "LaPrimanota"
                                    << "grid"
                                    << QStringList{QStringLiteral(
                                                       "Insert into Primanota (data_reg, anno, mese) values "
                                                       "('%1-01-02', %1, %2), ('%1-01-03', %1, %2)")
                                                       .arg(year)
                                                       .arg(QDate::currentDate().month())};
        QTest::newRow("Bollette") << "LeBollette"
                                  << "grid"
                                  << QStringList{QStringLiteral("Insert into bollette (data, anno) values "
                                                                "('%1-01-02', '%1'), ('%1-01-03', '%1')")
                                                     .arg(year)};
        QTest::newRow("Conti Correnti")
            << "Selezioneconti"
            << "grid"
            << QStringList{"Insert into TabeCC (descrizione_banca) values ('Banca A'), ('Banca B')"};
        QTest::newRow("Elenco Documenti")
            << "eledocumenti"
            << "grid"
            << QStringList{QStringLiteral("Insert into ddt (fattura_n, anno_fattura, data_fattura) values "
                                          "(1, %1, '%1-01-02'), (2, %1, '%1-01-03')")
                               .arg(year)};
        QTest::newRow("Statistica Clienti") << "StatiCli"
                                            << "grid" << sales(year);
        QTest::newRow("Etichette Nominativi")
            << "Letichette"
            << "grid" << QStringList{"Insert into dastampare (nominativo) values ('ROSSI'), ('VERDI')"};
        QTest::newRow("Etichette Articoli")
            << "Letichette2"
            << "grid" << QStringList{"Insert into dastampareart (codice) values ('A1'), ('A2')"};
        const struct {
            const char* window;
            const char* table;
        } lookupTables[] = {{"tabealiquote", "TabeAliquote"}, {"tabellaaspetto", "TabeAspetto"},
                            {"tabebanche", "TabeBanche"},     {"tatrasporto", "Trasporto"},
                            {"TabeCorrieri", "TabeCorrieri"}, {"tapagamenti", "TabePagamenti"},
                            {"Taporto", "TAbePorto"},         {"tatraspoamezzo", "TabeAmezzo"},
                            {"tabeunita", "Unita"},           {"TaContocorrente", "TabeCC"},
                            {"TabeCat", "TabeCatego"}};
        for (const auto& t : lookupTables) {
            const QString insert =
                QStringLiteral("Insert into [%1] default values").arg(QLatin1String(t.table));
            QTest::newRow(t.window) << t.window << "grid" << QStringList{insert, insert};
        }
    }
    void listHasTheKeysOnOpening() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QStringList, seed);
        for (const QString& sql : seed)
            m_db->execute(sql);
        QVERIFY(showMain());
        QAbstractItemView* rows = openList(window, list);
        QVERIFY(rows);
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
        QTRY_VERIFY(listsRead(rows->window()));
        QVERIFY(rows->model()->rowCount() >= 2);
        QVERIFY(rows->currentIndex().isValid());
        const int first = rows->currentIndex().row();
        QTest::keyClick(focused(), first == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(rows->currentIndex().row(), first == 0 ? 1 : first - 1);

        // Tab from the list goes round every control of the window and back to the list: so from any
        // control, Tab reaches it.
        const QList<QWidget*> stops = tabStops(ui::Windows::instanceByName(window));
        QVERIFY(stops.contains(rows));
        QList<QWidget*> visited;
        do {
            QTest::keyClick(focused(), Qt::Key_Tab);
            visited << focused();
        } while (focused() != rows && visited.size() <= 2 * stops.size());
        QCOMPARE(focused(), static_cast<QWidget*>(rows));
        for (QWidget* stop : stops)
            QVERIFY2(visited.contains(stop), qPrintable(stop->objectName()));
    }

    // A list ordered by a name or a code opens in that column: the letters typed at once find the
    // row whose name or code starts with them.
    void typedAtOnceFindsInTheListsOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("Elenco Clienti")
            << "Elencoclienti" << "Insert into clienti (nominativo) values ('ROSSI'), ('VERDI'), ('BIANCHI')"
            << "ve" << "VERDI";
        QTest::newRow("Elenco Fornitori")
            << "ElencoFornitori" << "Insert into fornitori (nominativo) values ('ALFA'), ('BETA'), ('GAMMA')"
            << "be" << "BETA";
        QTest::newRow("Gestione Prodotti")
            << "GestioneProdotti"
            << "Insert into articoli (codice, descrizione, esistenza, subscorta) values ('B7', 'Vite', 0, 5), "
               "('A2', 'Bullone', 0, 5), ('C1', 'Dado', 0, 5)"
            << "b7" << "B7";
    }
    void typedAtOnceFindsInTheListsOrder() {
        QFETCH(QString, window);
        QFETCH(QString, seed);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        m_db->execute(seed);
        QVERIFY(showMain());
        QAbstractItemView* rows = openList(window, QStringLiteral("grid"));
        QVERIFY(rows);
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
        QTest::keyClicks(focused(), typed);
        QCOMPARE(rows->currentIndex().data().toString(), found);
    }

    // A command of the list window run by its key from the list, and its message box answered with
    // Enter: the focus is back in the list, on the row it was on, and the arrows move it.
    void focusBackInTheListAfterItsMessage_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<int>("key");       // with Alt
        QTest::addColumn<QString>("typed"); // the answer to the command's text box, if it asks
        QTest::addColumn<QString>("message");
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("customer not found")
            << "Elencoclienti" << QStringList{"Insert into clienti (nominativo) values ('ROSSI'), ('VERDI')"}
            << int(Qt::Key_T) << "BIANCHI"
            << "Cliente non presente in archivio !";
        QTest::newRow("supplier not found")
            << "ElencoFornitori"
            << QStringList{"Insert into fornitori (nominativo) values ('ALFA'), ('BETA')"} << int(Qt::Key_T)
            << "GAMMA"
            << "Fornitore non presente in archivio !";
        QTest::newRow("rate not deleted") << "tabealiquote"
                                          << QStringList{"Insert into TabeAliquote (descrizione, commento) "
                                                         "values ('4', 'Quattro'), ('20', 'Venti')"}
                                          << int(Qt::Key_C) << ""
                                          << "";
        QTest::newRow("customer statistics not printed") << "StatiCli" << sales(year) << int(Qt::Key_S) << ""
                                                         << "Confermi la stampa ?";
    }
    void focusBackInTheListAfterItsMessage() {
        QFETCH(QString, window);
        QFETCH(QStringList, seed);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        for (const QString& sql : seed)
            m_db->execute(sql);
        ui::TextPrompt::startScript();
        ui::TextPrompt::queueAnswer(typed);
        QVERIFY(showMain());
        QAbstractItemView* rows = openList(window, QStringLiteral("grid"));
        QVERIFY(rows);
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
        QTest::keyClick(focused(), Qt::Key_Down);
        const int row = rows->currentIndex().row();
        {
            KeyedMessageBoxes boxes;
            QTest::keyClick(focused(), Qt::Key(key), Qt::AltModifier);
            QVERIFY(boxes.answered());
            if (!message.isEmpty()) QCOMPARE(boxes.texts(), QStringList{message});
        }
        ui::TextPrompt::stopScript();
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
        QCOMPARE(rows->currentIndex().row(), row);
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(rows->currentIndex().row(), row - 1);
    }

    // Statistica Cliente previewed from its list by Alt+A: back in the window from the preview, the
    // focus is in the list where the user was, not on the preview's button; printing from there and
    // answering No to "Confermi la stampa ?" leaves it there too.
    void focusBackInTheListAfterThePreview() {
        m_scratch->copyResource(QStringLiteral("reports/k4stacli.rpt"));
        for (const QString& sql : sales(QString::number(QDate::currentDate().year())))
            m_db->execute(sql);
        QVERIFY(showMain());
        QAbstractItemView* rows = openList(QStringLiteral("StatiCli"), QStringLiteral("grid"));
        QVERIFY(rows);
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(ui::Windows::instanceByName(QStringLiteral("Form2")));
        QWidget* preview = ui::Windows::instanceByName(QStringLiteral("Form2"));
        QTRY_VERIFY(preview->isAncestorOf(focused()));
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(!preview->isAncestorOf(focused()));
        QTRY_COMPARE(focused(),
                     static_cast<QWidget*>(rows)); // on the first row: the window reads its rows again
        QTRY_VERIFY(listsRead(rows->window()));
        {
            KeyedMessageBoxes boxes;
            QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Confermi la stampa ?")});
        }
        QTRY_COMPARE(focused(), static_cast<QWidget*>(rows));
    }

    // A second list opened beside the first stands whole on the main window's area, and the
    // accessibility interface reports both on screen, the second one active with the focus; the
    // frame of each within the area.
    void secondWindowIsReportedShowing() {
        m_db->execute(QStringLiteral("Insert into clienti (nominativo) values ('ROSSI'), ('VERDI')"));
        m_db->execute(QStringLiteral("Insert into fornitori (nominativo) values ('ALFA'), ('BETA')"));
        QVERIFY(showMain());
        QVERIFY(openList(QStringLiteral("Elencoclienti"), QStringLiteral("grid")));
        QVERIFY(openList(QStringLiteral("ElencoFornitori"), QStringLiteral("grid")));
        QMdiArea* area = ui::Windows::mdiArea();
        const QRect room = area->viewport()->rect();
        QTRY_COMPARE(area->subWindowList().size(), 2);
        for (QMdiSubWindow* sub : area->subWindowList()) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(sub)->state();
            QVERIFY(!state.invisible);
            QVERIFY(!state.offscreen);
            QVERIFY2(room.contains(sub->geometry()), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                                                    .arg(sub->widget()->windowTitle())
                                                                    .arg(sub->x())
                                                                    .arg(sub->y())
                                                                    .arg(sub->width())
                                                                    .arg(sub->height())
                                                                    .arg(room.width())
                                                                    .arg(room.height())));
        }
        QMdiSubWindow* second = area->activeSubWindow();
        QCOMPARE(second->widget(), ui::Windows::instanceByName(QStringLiteral("ElencoFornitori")));
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(second)->state().focused);
    }
};

QTEST_MAIN(TestListWindows)
#include "tst_listwindows.moc"
