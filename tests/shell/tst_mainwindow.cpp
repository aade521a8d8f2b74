/*
 * Drives the main window as a user would, by menu, toolbar, shortcuts, status bar and mouse, over
 * a database made for the test and with fake child windows. The fakes log their opening in FakeLog
 * and, with a leading ~, their closing, so a test can compare the log. Messages, common dialogs
 * and started programs are scripted or recorded. init prepares the database and the scripts; a
 * test then changes the stored data and only afterwards calls openMain or showMain, because the
 * window reads its data while loading. cleanup takes the parts down in reverse order.
 */
#include "FakeWindows.h"
#include "Scratch.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReceiptPrint.h"
#include "platform/system/AppSettings.h"
#include "platform/system/Modulo1.h"
#include "platform/system/Programs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/CommandRunner.h"
#include "shell/GuidaInLinea.h"
#include "shell/Lamain.h"
#include "shell/StatusPanel.h"
#include "tables/registerWindows.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using shell::Lamain;
using ui::Messages;

namespace {

// Every menu item as the user sees it: menu, caption, shortcut, toolbar button and its tooltip, and
// the window it opens ("" for the items that open none), modal or not.
struct Item {
    const char* menu;
    // The object name of the QAction. It is also the command that runCommand() takes, and
    // menuItems_data uses it as the name of the row.
    const char* name;
    const char* caption;
    // An empty string makes an empty QKeySequence, so for those items the test also proves that
    // they have no shortcut.
    const char* shortcut;
    // The number of the toolbar button that runs the same command, or -1 when there is none; the
    // tooltip is compared only for numbers from 0 up.
    int toolbar;
    const char* tooltip;
    const char* window;
    // A modal window has closed again by the time the command returns, so the tests look for it in
    // the log and not among the open windows.
    bool modal;
};

// Captions and tooltips are compared character by character, including trailing blanks such as the
// one in "Gestione &Prodotti ". A new menu item needs a row here and its name in menuLayout(),
// which checks the order that this table leaves open.
const Item kItems[] = {
    {"anagrafiche", "anaditta", "Anagrafica &Aziendale", "Ctrl+A", 0, "Anagrafica Aziendale (Ctrl-A)",
     "anagraficaditta", false},
    {"anagrafiche", "clienti", "Anagrafica &Clienti", "F2", 1, "Anagrafica Clienti (F2)", "GestioneClienti",
     false},
    {"anagrafiche", "fornitori", "Anagrafica &Fornitori", "F3", 2, "Anagrafica Fornitori (F3)", "IFornitori",
     false},
    {"anagrafiche", "elecli", "&Elenco Clienti", "Ctrl+F1", -1, "", "Elencoclienti", false},
    {"anagrafiche", "eleforni", "Elenc&o Fornitori", "Ctrl+F2", -1, "", "ElencoFornitori", false},
    {"anagrafiche", "ciao", "&Uscita", "Ctrl+U", 21, "Uscita dall'applicazione (Ctrl-U)", "", false},
    {"iprodotti", "prodo", "Gestione &Prodotti ", "Ctrl+J", 3, "Gestione Prodotti  (Ctrl-J)",
     "GestioneProdotti", false},
    {"iprodotti", "dibase", "Gestione &Listini", "Ctrl+S", 22, "Gestione Listini (Ctrl-S)", "GestioneListini",
     false},
    {"iprodotti", "caricoscaricod", "&Carico e scarico", "Ctrl+K", 4, "Carico e Scarico (Ctrl-K)",
     "CaricoScarico", false},
    {"iprodotti", "inventa", "I&nventario", "Ctrl+I", -1, "", "GestioneInventario", false},
    {"iprodotti", "artisotto", "Articoli &Sottoscorta", "", -1, "", "Sottoscorta", false},
    {"varie", "pagaci", "Pagamenti &Clienti", "Ctrl+F3", 5, "Pagamenti Clienti (Ctrl-F3)", "Pagaeci", false},
    {"varie", "pagali", "Pagamenti &Fornitori", "Ctrl+F5", 6, "Pagamenti Fornitori (Ctrl-F5)", "Pagaeli",
     false},
    {"varie", "scadepro", "Scadenze &prossime", "Ctrl+F6", -1, "", "scadenzepro", false},
    {"varie", "edo", "Elenco &Documenti", "Ctrl+F7", -1, "", "eledocumenti", false},
    {"varie", "statcli", "&Statistica Clienti", "F8", -1, "", "StatiCli", false},
    {"varie", "statfat", "Statistica Fa&tturato", "F9", -1, "", "Statfatt", false},
    {"varie", "startiolo", "Statistica &Articolo", "Ctrl+F8", -1, "", "StatArticolo", false},
    {"varie", "coco", "&Gestione Conti Correnti", "Ctrl+L", 7, "Gestione Conti Correnti (Ctrl-L)",
     "Selezioneconti", false},
    {"varie", "prino", "Gestione Prima &Nota", "F12", 8, "Gestione Prima Nota (F12)", "LaPrimanota", false},
    {"varie", "gebol", "Gestione &Bollette", "Ctrl+F11", 9, "Gestione Bollette (Ctrl-F11)", "LeBollette",
     false},
    {"docu", "ddt", "&DdT", "Ctrl+D", 10, "DdT (Ctrl-D)", "DDdT", false},
    {"docu", "lafattura", "&Fattura", "Ctrl+F", 11, "Fattura (Ctrl-F)", "DFattura", false},
    {"docu", "RIFIS", "&Ricevuta Fiscale", "Ctrl+R", 12, "Ricevuta Fiscale (Ctrl-R)", "DRicevuta", false},
    {"docu", "preve", "&Preventivo", "Ctrl+P", 14, "Preventivo (Ctrl-P)", "DPreventivo", false},
    {"docu", "ordcli", "Ordine da &Cliente", "Ctrl+N", 15, "Ordine da Cliente (Ctrl-N)", "DOrdiCli", false},
    {"docu", "ordfor", "Ordine a F&ornitore", "Ctrl+O", 16, "Ordine a Fornitore (Ctrl-O)", "DOrdiFor", false},
    {"letabelle", "ali", "&Aliquote", "", -1, "", "tabealiquote", false},
    {"letabelle", "aspe", "Aspetto &dei beni", "", -1, "", "tabellaaspetto", false},
    {"letabelle", "ba", "&Banche", "", -1, "", "tabebanche", false},
    {"letabelle", "cautra", "Causale &Trasporto", "", -1, "", "tatrasporto", false},
    {"letabelle", "corri", "&Corrieri", "", -1, "", "TabeCorrieri", false},
    {"letabelle", "pagamenti", "&Pagamenti", "", -1, "", "tapagamenti", false},
    {"letabelle", "porta", "P&orto", "", -1, "", "Taporto", false},
    {"letabelle", "tramezzo", "Trasporto a &mezzo", "", -1, "", "tatraspoamezzo", false},
    {"letabelle", "uni", "&Unità di misura", "", -1, "", "tabeunita", false},
    {"letabelle", "coco2", "Co&nto Corrente", "", -1, "", "TaContocorrente", false},
    {"letabelle", "lecat", "Cate&gorie", "", -1, "", "TabeCat", false},
    {"letabelle", "apretutte", "Ap&re tutte le tabelle", "", -1, "", "", false},
    {"letabelle", "chiudetutte", "C&hiude tutte le tabelle", "", -1, "", "", false},
    {"uti", "moduli", "&Moduli di stampa", "F11", -1, "", "Modulibis", true},
    {"uti", "configu", "C&onfigurazione", "Ctrl+W", 19, "Configurazione (Ctrl-W)", "Confi", true},
    {"uti", "rubri", "&Rubrica", "Ctrl+H", 17, "Rubrica telefonica (Ctrl-H)", "LaRubrica", false},
    {"uti", "calcola", "&Calcolatrice", "F5", 18, "Calcolatrice (F5)", "", false},
    {"uti", "eti", "&Etichette Nominativi", "F6", -1, "", "Letichette", false},
    {"uti", "etiart", "Etichette &Articoli", "Ctrl+F9", -1, "", "Letichette2", false},
    {"uti", "conlat", "Edi&tor", "F7", -1, "", "", false},
    {"uti", "calenda", "Calen&dario", "Ctrl+F4", -1, "", "Calendario", true},
    {"uti", "impostampa", "&Impostazione stampante", "Ctrl+F12", -1, "", "", false},
    {"uti", "elimina", "Elimina&zioni", "Ctrl+E", -1, "", "Eliminazioni", true},
    {"fines", "cade", "&Cascata", "", 20, "Finestre in cascata ", "", false},
    {"fines", "affi", "&Affianca", "", -1, "", "", false},
    {"lhelp", "autore", "&Autore del programma", "", -1, "", "pexilo", true},
    {"lhelp", "info", "Talmex &Info", "", -1, "", "frminfo", true},
    {"lhelp", "aili", "&Help in linea", "F1", -1, "", "", false},
};

// The order matters: openAndCloseAllTables() expects the windows to open in this order, with the
// last one, TabeCat, ending up in front. It differs from the order of the menu.
const QStringList kTables{"tabealiquote", "tabellaaspetto",  "tabeunita",   "tapagamenti",
                          "Taporto",      "tatraspoamezzo",  "tatrasporto", "tabebanche",
                          "TabeCorrieri", "TaContocorrente", "TabeCat"};

// Never registered in this program: its commands must do nothing.
const QString kUnregistered = QStringLiteral("IFornitori");

} // namespace

// Counts the key presses that reach a widget, the modifier keys' own presses left out.
class KeyPressSpy : public QObject {
public:
    explicit KeyPressSpy(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on to the widget, so the spy counts without changing what
    // happens. QTest sends Ctrl+A as a press of Ctrl followed by a press of A; leaving out the
    // modifier makes that one press at most.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
            ++count;
        return false;
    }
};

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // The window is built on the database, and both are made after the scratch folder. Members are
    // destroyed in reverse order, so this order of declaration takes the window away first.
    std::unique_ptr<Scratch> scratch_;
    db::DatabasePtr db_;
    std::unique_ptr<Lamain> main_;

    // Loads the window without showing it, which is enough for tests that need no focus, mouse
    // position or layout. The new window is built before the assignment destroys an old one, so a
    // test that restarts the program calls main_.reset() first. A failed load ends the whole test
    // program through qFatal.
    Lamain& openMain() {
        main_ = std::make_unique<Lamain>(db_);
        if (!main_->load()) qFatal("the main window did not load");
        return *main_;
    }

    // For tests that depend on focus, real positions or visible children. A window that does not
    // become active gives only a warning, and the test goes on.
    Lamain& showMain() {
        Lamain& main = openMain();
        main.show();
        main.activateWindow();
        if (!QTest::qWaitForWindowActive(&main)) qWarning("main window not active");
        return main;
    }

    // deleteLater() waits for an event loop, and a test function runs on without returning to one.
    // Sending the pending delete events by hand removes closed windows at once, so that the checks
    // after it see what is really left.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static bool isOpen(const QString& name) { return ui::Windows::instanceByName(name) != nullptr; }

    // A busy pointer can be set for the whole application or on the window itself, so both have to
    // be back to normal.
    static bool pointerIsDefault(const Lamain& main) {
        return !QApplication::overrideCursor() && main.cursor().shape() == Qt::ArrowCursor;
    }

    // Tables are registered first and with their window group; the second loop skips them, or it
    // would register them again without the group. A window's kind follows the modal flag of its
    // row. The clock, loriolo, is added by hand because it opens from the status bar and has no
    // row in kItems.
    static void registerAllFakes() {
        for (const QString& name : kTables)
            registerFakeTask(name, false, tables::windowGroup);
        for (const Item& item : kItems) {
            const QString window = QString::fromLatin1(item.window);
            if (window.isEmpty() || window == kUnregistered || kTables.contains(window)) continue;
            if (item.modal)
                registerFakeDialog(window);
            else
                registerFakeTask(window);
        }
        registerFakeDialog(QStringLiteral("loriolo"));
    }

    QString bgrInDatabase() {
        return db_->scalar(QStringLiteral("select [colore] from [Numerazioni]")).toString();
    }

private slots:
    // Runs once for all tests. A resources folder already given in the environment is kept. The
    // fakes stay registered from test to test, so a test that registers one differently has to put
    // the usual one back.
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("AMBREVO_RESOURCES"))
            qputenv("AMBREVO_RESOURCES", Scratch::resourcesFolder().toLocal8Bit());
        registerAllFakes();
    }

    void init() {
        scratch_ = std::make_unique<Scratch>();
        // Points the settings at a file in the scratch folder, so that calculator() can write its
        // option without touching the user's settings.
        sys::AppSettings::useFile(scratch_->file(QStringLiteral("settings.ini")));
        Messages::startScript();
        ui::CommonDialogs::startScript();
        sys::Programs::startRecording();
        // Log, recorded texts and hooks are static and outlast a test. The hook that
        // versionCheck() stores captures the test object and would otherwise run whenever a later
        // test shows the same dialog.
        FakeLog::events.clear();
        FakeDialog::text2AtShow.clear();
        FakeDialog::onShow.clear();
        db_ = schema::openAmbrevo();
    }

    void cleanup() {
        // The window goes first, then the objects it left for deferred deletion, and only then the
        // database they may still use. The scripts stop after that, so a message raised during
        // destruction still meets a script.
        main_.reset();
        flushDeletes();
        db_.reset();
        sys::Programs::stopRecording();
        ui::CommonDialogs::stopScript();
        Messages::stopScript();
        scratch_.reset();
    }

    // Every item: caption, shortcut, menu, toolbar tooltip; triggering it opens its window.
    void menuItems_data() {
        // The column holds the index into kItems, which avoids a column for each field; the item's
        // name as row name tells which one failed.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kItems)); ++i)
            QTest::newRow(kItems[i].name) << i;
    }

    void menuItems() {
        QFETCH(int, row);
        const Item& item = kItems[row];
        Lamain& main = openMain();

        QAction* action = main.findChild<QAction*>(QString::fromLatin1(item.name));
        QVERIFY(action);
        // Captions and tooltips contain accented letters, as in "&Unità di misura", and need
        // UTF-8; names and shortcuts are plain ASCII.
        QCOMPARE(action->text(), QString::fromUtf8(item.caption));
        QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
        QVERIFY(action->isVisible());
        QVERIFY(action->isEnabled());
        // An action can be attached to more objects than its menu, so one owner with the right
        // name is enough.
        const QList<QObject*> owners = action->associatedObjects();
        QVERIFY(std::any_of(owners.begin(), owners.end(),
                            [&](QObject* o) { return o->objectName() == QLatin1String(item.menu); }));

        if (item.toolbar >= 0) {
            QToolButton* button = main.toolBar()->button(item.toolbar);
            QVERIFY(button);
            QCOMPARE(button->toolTip(), QString::fromUtf8(item.tooltip));
            // The window is not shown in this test, and a child of a hidden window is not visible
            // either, so the second half decides here. toolbarRow() checks the visibility on a
            // shown window.
            QVERIFY(button->isVisible() || !main.isVisible());
            QVERIFY(button->isEnabled());
        }

        const QString window = QString::fromLatin1(item.window);
        // Items without a fake window end here, after their texts have been checked; triggering
        // them would ask to end the program, start a program or do something else that has its own
        // test.
        if (window.isEmpty() || window == kUnregistered) return;
        action->trigger();
        QVERIFY2(FakeLog::events.contains(window), qPrintable(FakeLog::events.join(u',')));
        if (item.modal)
            QVERIFY(!isOpen(window)); // ran to its end
        else
            QVERIFY(isOpen(window));
        QVERIFY(pointerIsDefault(main));

        // Modal items are left out because their window is gone after the first run: a click would
        // open it a second time and the count would be 2.
        if (item.toolbar >= 0 && !item.modal) {
            // The toolbar button runs the same command: the open window comes to the front, not again.
            main.toolBar()->button(item.toolbar)->click();
            QCOMPARE(FakeLog::events.count(window), 1);
        }
    }

    // The menus in order, each with its items and separators.
    void menuLayout() {
        Lamain& main = openMain();
        // Each entry is the caption of a menu and the object names of its actions in order, with a
        // dash for a separator, joined by blanks. A moved item, a lost separator or an extra
        // action each changes the string.
        const QList<QPair<QString, QString>> expected{
            {"&Anagrafiche", "anaditta - clienti fornitori - elecli eleforni - ciao"},
            {"&Magazzino", "prodo - dibase caricoscaricod - inventa - artisotto"},
            {"&Varie", "pagaci pagali - scadepro edo - statcli statfat startiolo - coco prino gebol"},
            {"&Documenti", "ddt - lafattura RIFIS - preve - ordcli ordfor"},
            {"&Tabelle",
             "ali aspe ba cautra corri pagamenti porta tramezzo uni coco2 - lecat - apretutte chiudetutte"},
            {"&Utilità",
             "moduli configu - rubri calcola - eti etiart - conlat calenda - impostampa - elimina"},
            {"&Finestre", "cade affi"},
            {"&?", "autore info - aili"},
        };
        const QList<QAction*> tops = main.menuBar()->actions();
        QCOMPARE(tops.size(), expected.size());
        for (int i = 0; i < tops.size(); ++i) {
            QCOMPARE(tops[i]->text(), expected[i].first);
            QStringList items;
            for (QAction* a : tops[i]->menu()->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            QCOMPARE(items.join(u' '), expected[i].second);
        }
    }

    // Buttons 0 to 22 without 13, the row beginning 0, 1, 3, 10, 11, 17, 19, 20, 21.
    void toolbarRow() {
        // The window has to be shown, since the buttons get their positions only from the layout.
        Lamain& main = showMain();
        QVERIFY(!main.findChild<QToolButton*>(QStringLiteral("ordinati_13")));
        QList<QPair<int, int>> byPosition;
        for (int i = 0; i <= 22; ++i) {
            if (i == 13) continue;
            QToolButton* b = main.findChild<QToolButton*>(QStringLiteral("ordinati_%1").arg(i));
            QVERIFY2(b, qPrintable(QString::number(i)));
            QVERIFY(b->isVisible());
            QVERIFY(!b->icon().isNull());
            // Mapped to the main window, so the positions can be compared whatever parent a button
            // has.
            byPosition << qMakePair(b->mapTo(&main, QPoint()).x(), i);
        }
        // Pairs sort by their first part, here the horizontal position, which leaves the button
        // numbers in the order seen on screen. That order is not the numerical one: button 3
        // follows button 1.
        std::sort(byPosition.begin(), byPosition.end());
        QList<int> firstNine;
        for (int i = 0; i < 9; ++i)
            firstNine << byPosition[i].second;
        QCOMPARE(firstNine, (QList<int>{0, 1, 3, 10, 11, 17, 19, 20, 21}));
    }

    void unregisteredWindowDoesNothing() {
        Lamain& main = openMain();
        // Button 2 and the command "fornitori" are two ways to the same unregistered window; both
        // must pass without log entry, message or busy pointer.
        main.toolBar()->button(2)->click();
        main.runCommand(QStringLiteral("fornitori"));
        QVERIFY(FakeLog::events.isEmpty());
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(pointerIsDefault(main));
    }

    // The lists close the card of their kind first; the settings close products and price lists
    // first, unless opened from the status bar.
    void closeBeforeOpening_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("openBefore");
        QTest::addColumn<QStringList>("expectedLog");
        // Read the log from left to right: the test opens GestioneClienti, the command closes it
        // (~) and only then opens Elencoclienti. In the next row no card is open, so there is no
        // closing entry.
        QTest::newRow("elecli") << "elecli" << QStringList{"GestioneClienti"}
                                << QStringList{"GestioneClienti", "~GestioneClienti", "Elencoclienti"};
        QTest::newRow("eleforni not open") << "eleforni" << QStringList{} << QStringList{"ElencoFornitori"};
        // Confi is modal, so its own closing entry follows directly after its opening.
        QTest::newRow("configu") << "configu" << QStringList{"GestioneProdotti", "GestioneListini"}
                                 << QStringList{"GestioneProdotti", "GestioneListini", "~GestioneProdotti",
                                                "~GestioneListini", "Confi",           "~Confi"};
        // The same settings window, but reached by a click on the euro panel: there is no
        // ~GestioneProdotti, as the product window stays open.
        QTest::newRow("euroval panel") << "euroval" << QStringList{"GestioneProdotti"}
                                       << QStringList{"GestioneProdotti", "Confi", "~Confi"};
    }

    void closeBeforeOpening() {
        QFETCH(QString, command);
        QFETCH(QStringList, openBefore);
        QFETCH(QStringList, expectedLog);
        Lamain& main = showMain();
        // Opened directly and not through a command, so that the log starts with exactly these
        // names.
        for (const QString& name : openBefore)
            ui::Windows::openByName(name);
        // "euroval" names a status bar panel; it stands for a mouse click, while the other rows
        // name commands.
        if (command == QLatin1String("euroval"))
            QTest::mouseClick(main.panel(command), Qt::LeftButton);
        else
            main.runCommand(command);
        flushDeletes();
        QCOMPARE(FakeLog::events, expectedLog);
        QVERIFY(pointerIsDefault(main));
    }

    void openAndCloseAllTables() {
        Lamain& main = showMain();
        ui::Windows::openByName(QStringLiteral("tabeunita"));
        ui::Windows::openByName(QStringLiteral("TabeCorrieri"));
        // Drops the two openings made by the test, so the log holds only what the command opens.
        FakeLog::events.clear();

        main.runCommand(QStringLiteral("apretutte"));
        // Two of the eleven tables are already open and must not be opened again, which leaves
        // nine entries in the order of kTables.
        QStringList expected = kTables;
        expected.removeAll(QStringLiteral("tabeunita"));
        expected.removeAll(QStringLiteral("TabeCorrieri"));
        QCOMPARE(FakeLog::events, expected);
        for (const QString& name : kTables)
            QVERIFY2(isOpen(name), qPrintable(name));
        // The table opened last has to be the active one.
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("TabeCat"));
        QVERIFY(pointerIsDefault(main));

        // One table refuses to close: it stays, and the others still close.
        ui::Windows::closeByName(QStringLiteral("Taporto"));
        // The second argument makes a fake that asks before it closes. Registering affects windows
        // opened from now on, so the old Taporto is closed first and a new one opened after.
        registerFakeTask(QStringLiteral("Taporto"), true, tables::windowGroup);
        ui::Windows::openByName(QStringLiteral("Taporto"));
        Messages::queueAnswer(ui::Answer::No);
        main.runCommand(QStringLiteral("chiudetutte"));
        // Puts the usual fake back, because registrations outlast the test. The window already
        // open keeps its question.
        registerFakeTask(QStringLiteral("Taporto"), false, tables::windowGroup);
        flushDeletes();
        for (const QString& name : kTables)
            QCOMPARE(isOpen(name), name == QLatin1String("Taporto"));
        // A single message shows that Taporto alone asked; the other tables closed without a
        // question.
        QCOMPARE(Messages::shown().size(), 1);

        // Nothing open: nothing happens.
        ui::Windows::closeByName(QStringLiteral("Taporto"));
        Messages::queueAnswer(ui::Answer::Yes);
        main.runCommand(QStringLiteral("chiudetutte"));
        QVERIFY(pointerIsDefault(main));
    }

    // With the print preview in front, Ctrl+F4 still opens the calendar and leaves the preview open.
    void previewKeepsTheCalendarKey() {
        showMain();
        report::Form2* form = report::Form2::open();
        form->showReport(nullptr);
        // The focus arrives through posted events, so the check is repeated until the preview has
        // it.
        QTRY_VERIFY(form->preview()->isAncestorOf(QApplication::focusWidget()));
        // Ctrl+F4 is also the usual key for closing a child window, so the preview might take it
        // for itself. The test sends it to the widget with the focus, where a user's key press
        // would arrive.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+F4")));
        QVERIFY2(FakeLog::events.contains(QStringLiteral("Calendario")), qPrintable(FakeLog::events.join(u',')));
        QCOMPARE(report::Form2::instance(), form);
        QVERIFY(form->isVisible());
    }

    // A menu shortcut reaches the menu while a text field inside a child window has the focus, and
    // the field does not take the key for itself.
    void shortcutsWinOverTextFields_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("window");
        // Several of these keys already have a meaning in a line edit: Ctrl+A selects everything,
        // and on Linux desktops Ctrl+E moves the cursor while Ctrl+K, Ctrl+D and Ctrl+U delete
        // text. Ctrl+F4 has one for the child frame instead.
        QTest::newRow("Ctrl+A") << QKeySequence(QStringLiteral("Ctrl+A")) << "anagraficaditta";
        QTest::newRow("Ctrl+E") << QKeySequence(QStringLiteral("Ctrl+E")) << "Eliminazioni";
        QTest::newRow("Ctrl+K") << QKeySequence(QStringLiteral("Ctrl+K")) << "CaricoScarico";
        QTest::newRow("Ctrl+D") << QKeySequence(QStringLiteral("Ctrl+D")) << "DDdT";
        QTest::newRow("Ctrl+W") << QKeySequence(QStringLiteral("Ctrl+W")) << "Confi";
        QTest::newRow("Ctrl+F4") << QKeySequence(QStringLiteral("Ctrl+F4")) << "Calendario";
        QTest::newRow("F2") << QKeySequence(QStringLiteral("F2")) << "GestioneClienti";
        // No window opens for this key: the empty name sends the test to the branch that checks
        // the closing question.
        QTest::newRow("Ctrl+U") << QKeySequence(QStringLiteral("Ctrl+U")) << "";
    }

    void shortcutsWinOverTextFields() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, window);
        Lamain& main = showMain();

        auto* child = new QWidget;
        child->setWindowTitle(QStringLiteral("Scheda"));
        auto* edit = new QLineEdit(QStringLiteral("abcdef"), child);
        edit->setObjectName(QStringLiteral("Text1"));
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(child);
        sub->show();
        main.mdiArea()->setActiveSubWindow(sub);
        edit->setFocus();
        // The cursor stands between b and c, so that a key taken by the field shows in the text:
        // Ctrl+K would leave "ab" and Ctrl+D "abdef".
        edit->setCursorPosition(2);
        QTRY_VERIFY(edit->hasFocus());

        // Queued in each row, but used only by Ctrl+U. The No keeps the main window open, so the
        // checks after it still have a window to look at.
        Messages::queueAnswer(ui::Answer::No); // the closing question of Ctrl+U
        // The user answers with a key while the question shows: the shortcut's key press must be
        // spent by then, or the field would take it (Ctrl+U empties a field).
        QWidget keyboard;
        // The answering key goes to a separate widget, so the spy on the field does not count it.
        Messages::onShown([&](const ui::Message&) { QTest::keyClick(&keyboard, Qt::Key_N); });
        KeyPressSpy reachedField(edit);
        QTest::keySequence(edit, keys);
        // The handler refers to the local widget and must be removed before that widget goes out
        // of scope.
        Messages::onShown({});
        // Zero means that the shortcut used up the key press before the field saw it.
        QCOMPARE(reachedField.count, 0);

        if (window.isEmpty()) {
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::last().text, QStringLiteral("Confermi l'abbandono dell'applicazione ?"));
            QVERIFY(main.isVisible());
        } else {
            QVERIFY2(FakeLog::events.contains(window), qPrintable(FakeLog::events.join(u',')));
        }
        QVERIFY(sub->isVisible()); // the child frame did not close itself
        QCOMPARE(edit->text(), QStringLiteral("abcdef"));
    }

    void euroPanelFromDatabase_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("rate");
        // The panel shows the stored text unchanged, while the rate is read from it with a decimal
        // comma and grouping dots: "1.936,2" is shown as it is and counts as 1936.2. Null shows
        // nothing, text that is no number is still shown, and both give a rate of 0.
        QTest::newRow("rate") << QVariant("1936,27") << "1936,27" << 1936.27;
        QTest::newRow("grouped") << QVariant("1.936,2") << "1.936,2" << 1936.2;
        QTest::newRow("null") << QVariant() << "" << 0.0;
        QTest::newRow("not a number") << QVariant("abc") << "abc" << 0.0;
    }

    void euroPanelFromDatabase() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(double, rate);
        // Written before the window is built, because the panel takes its text while loading.
        db_->execute(QStringLiteral("update [configura] set [euro] = ?"), {stored});
        Lamain& main = openMain();

        shell::StatusPanel* euro = main.panel(QStringLiteral("euroval"));
        QCOMPARE(euro->text(), shown);
        QCOMPARE(euro->toolTip(), QStringLiteral("Valore attuale dell'Euro"));
        QCOMPARE(Modulo1::valoreeuro, rate);

        // Changes the text of the panel directly, without a new start and without going through
        // the database.
        main.setEuroPanelText(QStringLiteral("1936,30"));
        QCOMPARE(euro->text(), QStringLiteral("1936,30"));
    }

    void statusBarPanels() {
        Lamain& main = openMain();
        QStringList keys;
        // The three key panels are looked for by their captions among all panels, so their order
        // in the bar does not matter here.
        for (auto* p : main.statusBar()->findChildren<shell::StatusPanel*>())
            keys << p->text();
        QVERIFY(keys.contains(QStringLiteral("BLOC MAIUSC")));
        QVERIFY(keys.contains(QStringLiteral("NUM")));
        QVERIFY(keys.contains(QStringLiteral("INS")));

        shell::StatusPanel* date = main.panel(QStringLiteral("ladata"));
        shell::StatusPanel* time = main.panel(QStringLiteral("iltime"));
        QCOMPARE(date->toolTip(), QStringLiteral("Permette di modificare la data"));
        QCOMPARE(time->toolTip(), QStringLiteral("Permette di modificare l'ora"));
        QCOMPARE(date->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d$")).match(time->text()).hasMatch());

        // Puts an impossible date and time in the panels, so that the next checks prove that both
        // return to the running clock.
        date->setFixedText(QStringLiteral("01/01/2001"));
        time->setFixedText(QStringLiteral("00.00"));
        main.restoreLiveDate();
        main.restoreLiveTime();
        QCOMPARE(date->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Just after midnight the panel may rightly show 00.00 again, so the check lets the hour 0
        // pass.
        QVERIFY(time->text() != QLatin1String("00.00") || QTime::currentTime().hour() == 0);

        auto* timer1 = main.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer1 && timer1->isActive());
        // In milliseconds, so one minute: the time panel shows hours and minutes without seconds.
        QCOMPARE(timer1->interval(), 60000);
    }

    // Date panel: the calendar in mode "barra"; the menu's calendar: "nessuno"; time: the clock.
    void panelClicks() {
        Lamain& main = showMain();
        // text2AtShow holds the mode text that the calendar had when it was shown. The caller
        // therefore has to set it before it runs the dialog; a later setting would not be seen
        // here.
        QTest::mouseClick(main.panel(QStringLiteral("ladata")), Qt::LeftButton);
        QCOMPARE(FakeDialog::text2AtShow.value(QStringLiteral("Calendario")), QStringLiteral("barra"));
        main.runCommand(QStringLiteral("calenda"));
        QCOMPARE(FakeDialog::text2AtShow.value(QStringLiteral("Calendario")), QStringLiteral("nessuno"));
        QTest::mouseClick(main.panel(QStringLiteral("iltime")), Qt::LeftButton);
        QVERIFY(FakeLog::events.contains(QStringLiteral("loriolo")));
        QVERIFY(pointerIsDefault(main));

        FakeLog::events.clear();
        for (const char* key : {"maiuscole", "numerico", "inserimento"}) {
            shell::StatusPanel* p = main.panel(QString::fromLatin1(key));
            // The key panels are switched on first, so the check covers a click on an active
            // panel; they still have no command to run.
            p->setKeyState(true);
            QTest::mouseClick(p, Qt::LeftButton);
        }
        QVERIFY(FakeLog::events.isEmpty());
    }

    // Outdated or missing versions take the upgrade window; after it the version decides.
    void versionCheck_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("upgradeShown");
        // The version must match as a whole string: "4.1.4 " with a blank behind it counts as
        // outdated. A null, an empty table and a missing table are treated like an old version and
        // do not stop the load with an error.
        QTest::newRow("4.1.4") << "update [Versione] set [numero] = '4.1.4'" << false;
        QTest::newRow("4.1.3") << "update [Versione] set [numero] = '4.1.3'" << true;
        QTest::newRow("trailing blank") << "update [Versione] set [numero] = '4.1.4 '" << true;
        QTest::newRow("null") << "update [Versione] set [numero] = null" << true;
        QTest::newRow("no table") << "drop table [Versione]" << true;
        QTest::newRow("no row") << "delete * from [Versione]" << true;
    }

    void versionCheck() {
        QFETCH(QString, setup);
        QFETCH(bool, upgradeShown);
        db_->execute(setup);
        // Tells the database object that its tables changed underneath it, as the row that drops
        // [Versione] needs.
        db_->schemaChanged();
        registerFakeDialog(QStringLiteral("aggiorna"));

        // The upgrade window leaves the database as it is: the program ends, without the closing question.
        main_ = std::make_unique<Lamain>(db_);
        // init has emptied the hooks, so the fake upgrade window changes nothing. load() then
        // finds the same old version and returns false.
        QCOMPARE(main_->load(), !upgradeShown);
        QCOMPARE(FakeLog::events.contains(QStringLiteral("aggiorna")), upgradeShown);
        QVERIFY(Messages::shown().isEmpty());
        if (!upgradeShown) return;

        // The upgrade window brings the version up to date: the program goes on.
        FakeDialog::onShow.insert(QStringLiteral("aggiorna"), [this] {
            // Plays a successful upgrade for all the bad rows at once: the table is created only
            // where it was dropped, and deleting before inserting leaves exactly one row with
            // 4.1.4. schemaChanged() follows so that the new table is seen.
            db_->executeScript(
                QStringLiteral("CREATE TABLE IF NOT EXISTS [Versione] ([ID] INTEGER PRIMARY KEY "
                               "AUTOINCREMENT, [numero] TEXT(10));"
                               "DELETE FROM [Versione]; INSERT INTO [Versione] ([numero]) "
                               "VALUES ('4.1.4');"));
            db_->schemaChanged();
        });
        // A fresh window checks the version again: it still finds the old one, shows the fake
        // upgrade, and the hook corrects the table before load() decides.
        main_ = std::make_unique<Lamain>(db_);
        QVERIFY(main_->load());
    }

    void companyLabels() {
        db_->execute(
            QStringLiteral("update [Anagrafica Azienda] set [ragione] = 'ROSSI', [sociale] = null, "
                           "[indirizzo] = 'VIA ROMA 1', [cap] = '00100', [citta] = 'ROMA', [pr] = 'RM', "
                           "[piva] = '01234567890', [codfis] = 'RSSMRA70A01H501U', [nazione] = 'ITALIA'"));
        Lamain& main = openMain();
        // The position in this list is the index of the label, in the order of the fields set
        // above. The null [sociale] has to arrive as an empty string at index 1 and must not shift
        // the others.
        const QStringList expected{
            "ROSSI", "", "VIA ROMA 1", "00100", "ROMA", "RM", "01234567890", "RSSMRA70A01H501U", "ITALIA"};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(main.companyLabel(i), expected[i]);
            auto* label = main.findChild<QLabel*>(QStringLiteral("Label5_%1").arg(i));
            QVERIFY(label);
            // The labels are never meant to be seen; they only carry the texts.
            QVERIFY(label->isHidden());
            QCOMPARE(label->text(), expected[i]);
        }
        // An index behind the last label, 8, gives an empty string.
        QCOMPARE(main.companyLabel(9), QString());

        // The receipt printing reads the same texts; a company record saved later reaches it at the
        // next start only, as it reaches the labels.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(report::companyLabel(i), expected[i]);
        db_->execute(QStringLiteral("update [Anagrafica Azienda] set [ragione] = 'BIANCHI'"));
        QCOMPARE(report::companyLabel(0), QStringLiteral("ROSSI"));
        // Destroys the window before the next one is built, as an end and a new start of the
        // program would.
        main_.reset();
        QCOMPARE(openMain().companyLabel(0), QStringLiteral("BIANCHI"));
        QCOMPARE(report::companyLabel(0), QStringLiteral("BIANCHI"));
    }

    void storedFrameColour_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("null") << QVariant() << QColor(0x80, 0x80, 0x80);
        // The number holds red in its lowest byte and blue in its highest, the reverse of the
        // usual RRGGBB. So 0x0000FF is red, and 0x563412 splits into red 0x12, green 0x34 and blue
        // 0x56. Null gives the middle grey.
        QTest::newRow("red") << QVariant(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue") << QVariant(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << QVariant(0x563412) << QColor(0x12, 0x34, 0x56);
    }

    void storedFrameColour() {
        QFETCH(QVariant, stored);
        QFETCH(QColor, colour);
        db_->execute(QStringLiteral("update [Numerazioni] set [colore] = ?"), {stored});
        QCOMPARE(openMain().frameColour(), colour);
    }

    // A right click on the empty background picks the colour; black, cancel, a left click or a click
    // over a child window change nothing.
    void pickFrameColour() {
        Lamain& main = showMain();
        // The viewport is the widget that receives clicks on the background of an MDI area. The
        // point lies 5 pixels inside the lower right corner, away from the child window that is
        // later moved to the upper left.
        QWidget* background = main.mdiArea()->viewport();
        const QPoint empty(background->width() - 5, background->height() - 5);

        ui::CommonDialogs::queueResult(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(background, Qt::RightButton, {}, empty);
        QCOMPARE(main.frameColour(), QColor(0x12, 0x34, 0x56));
        // The colour is stored with red lowest: 0x56 * 65536 + 0x34 * 256 + 0x12 = 5636096 + 13312
        // + 18 = 5649426.
        QCOMPARE(bgrInDatabase(), QStringLiteral("5649426")); // 0x563412

        // Black is a real answer of the dialog, yet it is treated like a cancel: neither the
        // window nor the database changes.
        ui::CommonDialogs::queueResult(QColor(Qt::black));
        QTest::mouseClick(background, Qt::RightButton, {}, empty);
        QTest::mouseClick(background, Qt::RightButton, {}, empty); // cancelled: nothing queued
        QCOMPARE(main.frameColour(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(bgrInDatabase(), QStringLiteral("5649426"));
        // One dialog for each of the three right clicks so far. The count must still be 3 at the
        // end, which shows that the left click and the click over the child window open none.
        QCOMPARE(ui::CommonDialogs::calls().size(), 3);

        QTest::mouseClick(background, Qt::LeftButton, {}, empty);
        ui::Windows::openByName(QStringLiteral("GestioneClienti"));
        QMdiSubWindow* sub = main.mdiArea()->subWindowList().first();
        sub->move(0, 0);
        // QTest hands the click straight to the viewport, although the child window covers this
        // point. The main window therefore has to find out for itself that a child lies there.
        QTest::mouseClick(background, Qt::RightButton, {}, sub->geometry().center());
        QCOMPARE(ui::CommonDialogs::calls().size(), 3);

        // Applied again at the next start.
        main_.reset();
        QCOMPARE(openMain().frameColour(), QColor(0x12, 0x34, 0x56));
    }

    // The closing question: No keeps everything; Yes closes the children without their questions.
    void closingQuestion_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Uscita") << "ciao";
        QTest::newRow("toolbar 21") << "toolbar";
    }

    void closingQuestion() {
        QFETCH(QString, how);
        Lamain& main = showMain();
        // This fake asks before it closes. The plain one is registered again as soon as the window
        // is open: the open window keeps its question, and later tests get the usual fake even if
        // this one fails halfway.
        registerFakeTask(QStringLiteral("DFattura"), true);
        ui::Windows::openByName(QStringLiteral("DFattura"));
        registerFakeTask(QStringLiteral("DFattura"));
        QSignalSpy ended(&main, &Lamain::programEnded);
        // The three ways to end the program go through the same checks, so none of them may skip
        // the question or ask it twice.
        const auto closeMain = [&] {
            if (how == QLatin1String("close"))
                main.close();
            else if (how == QLatin1String("ciao"))
                main.runCommand(QStringLiteral("ciao"));
            else
                main.toolBar()->button(21)->click();
        };

        Messages::queueAnswer(ui::Answer::No);
        closeMain();
        QVERIFY(main.isVisible());
        QVERIFY(isOpen(QStringLiteral("DFattura")));
        const ui::Message question = Messages::last();
        QCOMPARE(question.text, QStringLiteral("Confermi l'abbandono dell'applicazione ?"));
        QCOMPARE(question.title, QStringLiteral("Richiesta"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        // No is the default answer, so a hasty Return keeps the program open.
        QCOMPARE(question.defaultAnswer, ui::Answer::No);
        QVERIFY(ended.isEmpty());

        Messages::clearShown();
        // Answers are used up in the order in which they are queued, so this Yes goes to the
        // question of the main window.
        Messages::queueAnswer(ui::Answer::Yes);
        Messages::queueAnswer(ui::Answer::No); // would keep the invoice open, were it asked
        closeMain();
        flushDeletes();
        QVERIFY(!main.isVisible());
        // One message in all: the invoice window, which would have asked, was closed without being
        // consulted.
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(!isOpen(QStringLiteral("DFattura")));
        QVERIFY(!FakeLog::events.contains(QStringLiteral("~DFattura"))); // its closing event never ran
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        // The signal comes once, and only after the Yes; its first argument is 0 for a normal end.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
    }

    void calculator_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("missing");
        // SCRATCH stands for the scratch folder, whose path is known only while the test runs;
        // calculator() puts it in.
        QTest::newRow("windows path") << "c:\\windows\\calc.exe" << true;
        QTest::newRow("missing file") << "SCRATCH/calc" << true;
        QTest::newRow("present") << "SCRATCH/calcolatrice --modo base" << false;
    }

    void calculator() {
        QFETCH(QString, setting);
        QFETCH(bool, missing);
        const QString program = scratch_->file(QStringLiteral("calcolatrice"));
        QFile file(program);
        // The present case needs a real file with execute permission. It is not run, as Programs
        // only records what would be started.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        sys::AppSettings::setValue(QStringLiteral("Options"), QStringLiteral("Calcolatrice"),
                                   QString(setting).replace(QLatin1String("SCRATCH"), scratch_->path()));

        Lamain& main = openMain();
        // Button 18 belongs to the item calcola, the same number as in its row of kItems.
        main.toolBar()->button(18)->click();
        QVERIFY(pointerIsDefault(main));
        if (missing) {
            QVERIFY(sys::Programs::started().isEmpty());
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(
                Messages::last().text,
                QStringLiteral("Il file relativo alla Calcolatrice - sia essa quella standard di Windows \r\n"
                               "o una qualsiasi altra a discrezione dell'utente - deve assolutamente "
                               "chiamarsi 'CALC.EXE'\r\ned essere localizzato nella Cartella C:\\Windows\r\n"
                               " \r\nAssicurarsi che detto file sia presente e riprovare a\r\n"
                               "lanciare l'applicazione.\r\n"));
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
            QCOMPARE(Messages::last().icon, ui::Icon::Information);
        } else {
            QVERIFY(Messages::shown().isEmpty());
            // The setting is a whole command line: it is split into the program and its arguments,
            // here the path, "--modo" and "base".
            QCOMPARE(sys::Programs::started(), (QList<QStringList>{{program, "--modo", "base"}}));
        }
    }

    void editor_data() {
        QTest::addColumn<QVariant>("percorso");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("started");
        const QString noPath = QStringLiteral("Inserire percorso per l'Editor di testo !");
        QTest::newRow("null") << QVariant() << noPath << false;
        // A path of blanks alone counts as no path and gives the same message as null.
        QTest::newRow("empty") << QVariant("  ") << noPath << false;
        QTest::newRow("file missing") << QVariant("SCRATCH/editor") << "File non trovato !" << false;
        QTest::newRow("folder missing")
            << QVariant("SCRATCH/nessuna/editor") << "Percorso non valido !" << false;
        // A folder given in place of a file is reported like a path whose folder is missing, not
        // like a missing file.
        QTest::newRow("a folder") << QVariant("SCRATCH") << "Percorso non valido !" << false;
        // The quotes keep "nota 1.txt" together as one argument in spite of its blank, so the
        // start is recorded with two arguments and not three.
        QTest::newRow("present") << QVariant("SCRATCH/scrivi -n \"nota 1.txt\"") << "" << true;
    }

    void editor() {
        QFETCH(QVariant, percorso);
        QFETCH(QString, message);
        QFETCH(bool, started);
        const QString program = scratch_->file(QStringLiteral("scrivi"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The null row is left alone: turned into a string it would reach the database as an empty
        // text, and the null case would no longer be tested.
        if (percorso.isValid())
            percorso = percorso.toString().replace(QLatin1String("SCRATCH"), scratch_->path());
        db_->execute(QStringLiteral("update [configura] set [percorso] = ?"), {percorso});

        Lamain& main = openMain();
        QTest::keyClick(&main, Qt::Key_F7);
        main.runCommand(QStringLiteral("conlat"));
        QVERIFY(pointerIsDefault(main));
        if (message.isEmpty()) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        }
        // value(0) gives an empty list when nothing was started, so the comparison fails with a
        // message instead of reading past the end.
        if (started)
            QCOMPARE(sys::Programs::started().value(0), (QStringList{program, "-n", "nota 1.txt"}));
        else
            QVERIFY(sys::Programs::started().isEmpty());
    }

    void printerSetup() {
        Lamain& main = openMain();
        // One result is queued for two dialogs: the first returns this printer, and the second
        // finds nothing, which counts as a cancel and must keep the printer chosen before.
        ui::CommonDialogs::queueResult(QStringLiteral("Stampante Ufficio"));
        main.runCommand(QStringLiteral("impostampa"));
        QCOMPARE(report::defaultPrinter(), QStringLiteral("Stampante Ufficio"));
        main.runCommand(QStringLiteral("impostampa")); // cancelled
        QCOMPARE(report::defaultPrinter(), QStringLiteral("Stampante Ufficio"));
        QCOMPARE(ui::CommonDialogs::calls().size(), 2);
        QCOMPARE(ui::CommonDialogs::calls().first().kind, ui::CommonDialogs::Kind::Printer);
    }

    void help() {
        Lamain& main = showMain();
        QTest::keyClick(&main, Qt::Key_F1);
        // The help window is the real one and not a fake, so it is looked up by its type and its
        // text can be checked.
        auto* help = ui::Windows::instance<shell::GuidaInLinea>();
        QVERIFY(help);
        QVERIFY(help->testo()->toPlainText().contains(QStringLiteral("Anagrafica Clienti (F2)")));
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), help);
    }

    // Closing a window activates the one the user was in before it; closing the print preview goes
    // back to the window that opened it, whatever was used in between. Steps: "open X", "click X"
    // (a click on the window's caption), "preview" (opened from the active window), "close X".
    void closingReturnsToTheWindowUsedBefore_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("active");
        // The history after the opening is DDdT, DFattura, GestioneClienti, the latest first. The
        // click moves GestioneClienti to the front, so closing it leaves DDdT, the window in use
        // before the click.
        QTest::newRow("first of three") << QStringList{"open GestioneClienti", "open DFattura", "open DDdT",
                                                       "click GestioneClienti", "close GestioneClienti"}
                                        << "DDdT";
        // After both clicks the history reads DFattura, GestioneClienti, DDdT. Two closings walk
        // back through it one window at a time, to GestioneClienti and then to DDdT.
        QTest::newRow("back along the history")
            << QStringList{"open GestioneClienti",  "open DFattura",  "open DDdT",
                           "click GestioneClienti", "click DFattura", "close DFattura",
                           "close GestioneClienti"}
            << "DDdT";
        // By the history alone GestioneClienti would come next, as it was clicked last before the
        // preview. The preview was opened from DFattura, and that decides.
        QTest::newRow("preview to its opener")
            << QStringList{"open GestioneClienti", "open DFattura", "open DDdT",
                           "click DFattura",       "preview",       "click GestioneClienti",
                           "click Form2",          "close Form2"}
            << "DFattura";
        // The opener, GestioneClienti, no longer exists when the preview closes, so the choice
        // falls back on the window that is left.
        QTest::newRow("preview, opener closed") << QStringList{"open GestioneClienti",
                                                               "open DFattura",
                                                               "click GestioneClienti",
                                                               "preview",
                                                               "close GestioneClienti",
                                                               "click Form2",
                                                               "close Form2"}
                                                << "DFattura";
    }

    void closingReturnsToTheWindowUsedBefore() {
        QFETCH(QStringList, steps);
        QFETCH(QString, active);
        Lamain& main = showMain();
        QMdiArea* area = main.mdiArea();
        // A child window's parent widget is its MDI frame, which is what gets clicked, closed and
        // activated. The result is null when no window of that name is open, and the steps check
        // for that.
        const auto frameOf = [](const QString& name) {
            QWidget* window = ui::Windows::instanceByName(name);
            return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
        };
        for (const QString& step : steps) {
            // The verb is the part before the first blank and the name is the rest; "preview" has
            // no name, which leaves it empty.
            const QString verb = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1);
            if (verb == u"open") {
                ui::Windows::openByName(name);
            } else if (verb == u"preview") {
                report::Form2::open();
            } else if (verb == u"click") {
                QMdiSubWindow* frame = frameOf(name);
                QVERIFY2(frame, qPrintable(step));
                // On the frame's caption, as a user brings a window forward.
                const int caption = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
                // Half the width and half the caption height hit the bar itself and not the
                // buttons at its end.
                QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, caption / 2));
                // The frame has to be active before the next step, since the expected results rest
                // on the order of activation.
                QCOMPARE(area->activeSubWindow(), frame);
            } else if (verb == u"close") {
                QMdiSubWindow* frame = frameOf(name);
                QVERIFY2(frame, qPrintable(step));
                frame->close();
                // Removes the closed window at once, so that a later step cannot find it again by
                // its name.
                flushDeletes();
            }
        }
        QVERIFY(area->activeSubWindow());
        QCOMPARE(area->activeSubWindow()->widget()->objectName(), active);
    }

    // "&Finestre" lists the open child windows after its own items, and arranges them.
    void windowMenu() {
        Lamain& main = showMain();
        ui::Windows::openByName(QStringLiteral("GestioneClienti"));
        ui::Windows::openByName(QStringLiteral("DFattura"));
        auto* menu = main.findChild<QMenu*>(QStringLiteral("fines"));
        // The window list is filled in when the menu is about to open. Sending the signal by hand
        // does this without popping up a menu that would have to be closed again.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"&Cascata", "&Affianca", "-", "&1 GestioneClienti", "&2 DFattura"}));
        // Entries 0 to 2 are the two fixed items and the separator, so entry 3 is the first
        // window, GestioneClienti. It is not the active one at this point, as DFattura was opened
        // after it.
        menu->actions().at(3)->trigger();
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("GestioneClienti"));

        main.runCommand(QStringLiteral("affi"));
        // Tiled here means one above the other: each child window takes the full width of the area
        // and shares its height.
        const int width = main.mdiArea()->viewport()->width();
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            QCOMPARE(sub->width(), width);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
