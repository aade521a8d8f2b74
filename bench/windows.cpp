// The big windows opened to their first screen as a user meets them, inside the program's own main
// window (menus, toolbar, status bar) shown on the platform the bench runs on (`-platform xcb` under an
// X server, offscreen when none is named): the product list, the customer list, the invoice window on a
// year of invoices, the customer card, the article picker over an invoice, the upcoming due dates, the
// customers' payments and the three statistics of a year. Each is opened as a user opens it, by the
// key of its command pressed on the window that has the focus, and timed from the key until it is
// painted and the event loop is idle, its first opening in the run included, against the plain
// queries that fill the same first screen. Then a code typed into the product list's Codice column
// and a name into the customer list's Nominativo column, key by key, against the prefix query on the
// same index, once a key.
#include "platform/ui/Windows.h"
#include "Bench.h"
#include "Generator.h"
#include "Screen.h"
#include "accounts/registerWindows.h"
#include "app/ProgramMainWindow.h"
#include "contacts/registerWindows.h"
#include "documents/ddt/registerWindows.h"
#include "documents/frame/DocumentEditor.h"
#include "documents/frame/FrameServices.h"
#include "documents/invoice/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/pickers/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "documents/receipt/registerWindows.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "products/registerWindows.h"
#include "reports/registerWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeySequence>
#include <QMainWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace bench {

namespace {

// Settles, and when `window` is a window of its own (not a child of the main window's area), waits
// until the platform has shown it, so that its first painting is part of the opening; the waiting
// for the display itself takes no time of the program's thread.
void settleShown(QWidget* window) {
    settle();
    QWindow* handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle) return;
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        settle();
    }
    settle();
}

void closeWindow(const QString& className) {
    ui::Windows::closeByName(className);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// What an opening took, from the key to the window painted with nothing left to do: the main
// thread's CPU time and the clock's; the class of the modal window it opened, if any.
struct Opening {
    double cpu = 0, wall = 0;
    QString modal;
};

// The key of the menu command that opens the window of class `className`.
QKeyCombination commandKey(const QString& className) {
    const QKeySequence key = app::commandKeyOf(className);
    if (key.isEmpty()) qFatal("no command key opens %s", qPrintable(className));
    return key[0];
}

// Presses `key` on the window that has the focus as the platform delivers a key (the program's
// shortcuts and its windows' own keys take it as they take a user's), and times it until what it
// opened is painted and the event loop is idle. A modal window it opens is timed inside its own loop,
// once it is on screen and idle there, and then closed.
Opening pressAndSettle(QKeyCombination key) {
    Opening taken;
    bool timed = false, watching = true;
    QElapsedTimer wall;
    double start = 0;
    const auto stop = [&] {
        taken.cpu = threadMs() - start;
        taken.wall = wall.nsecsElapsed() / 1e6;
        timed = true;
    };
    const QMetaObject::Connection watch = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!watching || !modal) return;
            watching = false;
            QTimer::singleShot(0, modal, [&, modal] {
                settleShown(modal);
                stop();
                taken.modal = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            });
        });
    // A program started meanwhile (the bench's own, for a first opening) may have taken the focus
    // from the main window and left none when it ended: the user clicks the main window first.
    if (!QApplication::activeWindow()) takeFocus(ui::Windows::mainWindow());
    QWindow* target = keyWindow();
    if (!target) qFatal("no window takes the key");
    wall.start();
    start = threadMs();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    QObject::disconnect(watch);
    if (!timed) {
        settleShown(QApplication::activeWindow());
        stop();
    }
    return taken;
}

Opening openByKey(const QString& className) {
    return pressAndSettle(commandKey(className));
}

// Types `text` into the widget that has the focus in keyWindow() key by key, as the platform delivers keys,
// each key answered, painted and the event loop idle before the next: the main thread's CPU time a key.
double typeKeyByKey(const QString& text) {
    const double start = threadMs();
    for (const QChar c : text) {
        // A Latin-1 letter's key is its capital.
        QTest::sendKeyEvent(QTest::Click, keyWindow(), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
        settle();
    }
    return (threadMs() - start) / double(std::max<qsizetype>(text.size(), 1));
}

// The windows the bench opens, registered once for the run.
void registerBenchWindows() {
    static bool registered = false;
    if (registered) return;
    contacts::registerWindows();
    products::registerWindows();
    invoice::registerWindows();
    receipt::registerWindows();
    ddt::registerWindows();
    quotes::registerWindows();
    orders::registerWindows();
    accounts::registerWindows();
    reports::registerWindows();
    pickers::registerWindows(); // with the picker's list in the warm-up, as the program's start
    registered = true;
}

} // namespace

// The main window with its area for child windows, shown offscreen while it lives; the windows the
// bench opens are registered, and whatever they would ask in a box gets the box's default answer.
class MainWindow {
public:
    MainWindow() : m_screen((registerBenchWindows(), std::make_unique<ScreenMain>())) {}
    QMainWindow* widget() { return m_screen->widget(); }

private:
    std::unique_ptr<ScreenMain> m_screen;
};

void takeFocus(QWidget* window) {
    window = window->window();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // No window manager, and the display's focus last set by another process at a later time than
    // the program's last event: the platform ignores the request.
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    settle();
}

QWindow* keyWindow() {
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) target = ui::Windows::mainWindow();
    return target ? target->window()->windowHandle() : nullptr;
}

EditorWindow::EditorWindow(const QString& className, int year) : m_className(className) {
    m_main = std::make_unique<MainWindow>();
    // The editor opens on today's year: the year asked.
    docframe::setToday(QDate(year, 12, 31));
    m_editor = ui::Windows::openByName(className);
    settle();
}

EditorWindow::~EditorWindow() {
    closeWindow(m_className);
    docframe::setToday(std::nullopt);
}

void EditorWindow::closeShown() {
    auto* editor = qobject_cast<docframe::DocumentEditor*>(m_editor);
    if (!editor) return;
    // The command works from the first tab, as the user gives it.
    if (auto* tabs = editor->findChild<QTabWidget*>(QStringLiteral("tabbe"))) tabs->setCurrentIndex(0);
    ui::Messages::queueAnswer(ui::Answer::Ok);
    editor->runCommand(docframe::DocumentEditor::CloseDocumentCmd);
}

namespace {

// Set in a bench started again to time the first opening of one window (the operation's name) in a
// process of its own.
constexpr const char* kFreshProcess = "AMBREVO_BENCH_FIRST_OPENING";
// How long, in such a process, the main window stays on screen before the window is opened.
constexpr const char* kLookMs = "AMBREVO_BENCH_LOOK_MS";
constexpr const char* kFirstLine = "first opening in a fresh process: ";
// How long the main window stays on screen before the first window is opened in such a process: less
// than anyone takes to read it and press a key, and as long as the timing of the real program from
// outside leaves it (its warm-up reads the big lists meanwhile).
constexpr qint64 kLookAtMainWindowMs = 2000;
// The quickest user: the key pressed as soon as the main window shows.
constexpr qint64 kQuickLookMs = 300;

QString freshOnlyName() {
    return qEnvironmentVariable(kFreshProcess);
}

qint64 lookAtMainWindowMs() {
    bool ok = false;
    const qint64 ms = qEnvironmentVariable(kLookMs).toLongLong(&ok);
    return ok ? ms : kLookAtMainWindowMs;
}

// In the bench started for one window: its first opening, printed for the bench that started it.
void timeFirstOpening(const std::function<Opening()>& open) {
    const Opening taken = open();
    std::printf("%s%.2f %.2f\n", kFirstLine, taken.cpu, taken.wall);
    std::fflush(stdout);
    // Nothing else of the run is wanted from this process.
    std::_Exit(0);
}

// The first opening of the window in a process of its own (the bench started again on the same
// folder and platform, the program's main window made, the splash's pause run as at start, the
// window shown and left idle for `lookMs`: two seconds, as a user looks at it before the first
// command, or the quickest user's 0.3 s), the median of three such processes: what a user meets the
// first time after starting the program. Printed and kept as an operation of its own, "<name>
// (first)" or "<name> (first at 0.3 s)", its time the main thread's CPU time, the wall time beside it.
void firstInFreshProcess(Bench& b, const QString& name, qint64 lookMs = kLookAtMainWindowMs) {
    std::vector<double> cpu, wall;
    const QString row = lookMs == kLookAtMainWindowMs
                            ? name + QStringLiteral(" (first)")
                            : name + QStringLiteral(" (first at %1 s)").arg(double(lookMs) / 1000.0);
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFreshProcess), name);
        env.insert(QString::fromLatin1(kLookMs), QString::number(lookMs));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("run"), QDir::currentPath(), QStringLiteral("--only=") + name});
        child.waitForFinished(120'000);
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
            if (!line.startsWith(QLatin1String(kFirstLine))) continue;
            const QStringList parts = line.mid(qsizetype(strlen(kFirstLine))).split(u' ');
            cpu.push_back(parts.value(0).toDouble());
            wall.push_back(parts.value(1).toDouble());
        }
    }
    if (cpu.empty()) {
        std::printf("%s | no result\n", qPrintable(row));
        return;
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    b.addWindowResult(row, cpu[cpu.size() / 2], wall[wall.size() / 2]);
}

// The program's main window, shown as the program shows it, its area holding the windows opened; in a
// fresh process after the pause the program makes before showing it, as at start.
class ProgramWindow {
public:
    explicit ProgramWindow(const db::DatabasePtr& d, bool asAtStart) {
        registerBenchWindows();
        ui::Messages::startScript();
        // Loaded as the program loads it at start: its settings, counters and company rows.
        m_main = app::makeProgramMainWindow(d);
        if (asAtStart) app::pauseAsAtStart();
        m_main->resize(1280, 900);
        m_main->show();
        settleShown(m_main.get());
        takeFocus(m_main.get());
    }
    ~ProgramWindow() {
        ui::Windows::setMdiArea(nullptr);
        ui::Windows::setMainWindow(nullptr);
        ui::Messages::stopScript();
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;
    QMainWindow* widget() { return m_main.get(); }

private:
    std::unique_ptr<QMainWindow> m_main;
};

} // namespace

void windowOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const QStringList names = {
        QStringLiteral("Gestione Prodotti"),    QStringLiteral("Elenco Clienti"),
        QStringLiteral("invoice window"),       QStringLiteral("customer card"),
        QStringLiteral("article picker"),       QStringLiteral("Scadenze prossime"),
        QStringLiteral("Pagamenti Clienti"),    QStringLiteral("Statistica Cliente"),
        QStringLiteral("Statistica Fatturato"), QStringLiteral("Statistica per Articolo"),
        QStringLiteral("delivery note window"), QStringLiteral("receipt window"),
        QStringLiteral("quote window"),         QStringLiteral("customer order window"),
        QStringLiteral("supplier order window")};
    const QStringList typeAheads = {QStringLiteral("type-ahead: Gestione Prodotti, a code"),
                                    QStringLiteral("type-ahead: Elenco Clienti, a name")};
    // The windows whose lists are read aside, also opened on the file dropped from the page cache; so
    // are the customer card and the invoice window, which read on the main thread the few pages of the
    // row they show.
    const QStringList coldOnes = {
        QStringLiteral("Gestione Prodotti"),       QStringLiteral("Elenco Clienti"),
        QStringLiteral("Pagamenti Clienti"),       QStringLiteral("Statistica Cliente"),
        QStringLiteral("Statistica per Articolo"), QStringLiteral("customer card"),
        QStringLiteral("invoice window")};
    const auto coldRows = [](const QString& name) {
        return std::pair{name + QStringLiteral(" cold"), name + QStringLiteral(": longest wait cold")};
    };
    bool any = false;
    for (const QString& n : names)
        any |= b.wanted(QStringLiteral("open window: ") + n);
    for (const QString& n : coldOnes) {
        const auto [opening, wait] = coldRows(QStringLiteral("open window: ") + n);
        any |= b.wanted(opening) || b.wanted(wait);
    }
    for (const QString& n : typeAheads)
        any |= b.wanted(n);
    if (!any) return;
    std::printf("window openings: shown and painted on the platform \"%s\", main-thread CPU time\n",
                qPrintable(QGuiApplication::platformName()));

    ProgramWindow frame(d, !freshOnlyName().isEmpty());
    if (!freshOnlyName().isEmpty()) {
        // A user sees the main window before giving the first command: the program's event loop runs
        // meanwhile, as it does for anyone who has just started it.
        QEventLoop looking;
        QTimer::singleShot(int(lookAtMainWindowMs()), &looking, &QEventLoop::quit);
        looking.exec();
        settle();
    }

    const QString freshOnly = qEnvironmentVariable(kFreshProcess);
    const auto window = [&](const QString& label, const QString& className,
                            const std::function<void()>& raw) {
        const QString name = QStringLiteral("open window: ") + label;
        if (!freshOnly.isEmpty()) {
            if (freshOnly == name) timeFirstOpening([&] { return openByKey(className); });
            return;
        }
        if (b.wanted(name)) {
            b.compareTimedWindow(
                name, 9, [&] { return openByKey(className).cpu; }, [&] { closeWindow(className); }, raw);
            firstInFreshProcess(b, name);
            // The windows a user opens first on the working year, also by the quickest user: the
            // document editors and the statistics by article.
            if (label.endsWith(QLatin1String(" window")) || label == QLatin1String("Statistica per Articolo"))
                firstInFreshProcess(b, name, kQuickLookMs);
        }
        if (!coldOnes.contains(label)) return;
        // On the file dropped from the page cache, as the first opening of a day: from the key to the
        // first screen of its rows shown (the clock's time, the disk's included: its lists are read
        // off the main thread), and the longest the window does not answer meanwhile.
        const auto [coldName, waitName] = coldRows(name);
        if (!b.wanted(coldName) && !b.wanted(waitName)) return;
        std::vector<Wait> waits;
        recordCold(
            b, coldName, 5,
            [&] {
                const Wait w = longestWait([&] {
                    openByKey(className);
                    while (QWidget* opened = ui::Windows::instanceByName(className)) {
                        if (listsRead(opened)) break;
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    }
                    settle();
                });
                closeWindow(className);
                waits.push_back(w);
                return w.whole;
            },
            raw);
        b.holdToOwnAim(coldName, 0,
                       QStringLiteral("a window drawn and its list read aside, which no query does"));
        if (b.wanted(waitName)) b.recordWaits(waitName, waits);
    };

    window(QStringLiteral("Gestione Prodotti"), QStringLiteral("GestioneProdotti"),
           [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM articoli ORDER BY codice")); });
    window(QStringLiteral("Elenco Clienti"), QStringLiteral("Elencoclienti"),
           [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo")); });
    window(QStringLiteral("customer card"), QStringLiteral("GestioneClienti"), [&] {
        rawRows(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo LIMIT 1"));
    });

    // Every window opens on the program's today, as in the program: the data's last year.
    window(QStringLiteral("Scadenze prossime"), QStringLiteral("scadenzepro"), [&] {
        rawRows(*d, QStringLiteral("SELECT count(*) FROM Lescadenze"));
        rawRows(*d, QStringLiteral("SELECT * FROM Lescadenze LIMIT 1"));
    });
    window(QStringLiteral("Pagamenti Clienti"), QStringLiteral("Pagaeci"), [&] {
        rawScreenful(*d, QStringLiteral("SELECT * FROM PagamentiClienti ORDER BY data_documento DESC"));
    });
    // The statistics open on the calendar's year.
    const QVariantList thisYear = {currentYear()};
    window(QStringLiteral("Statistica Cliente"), QStringLiteral("StatiCli"), [&] {
        const QVariantList yearText = {QString::number(currentYear())};
        rawScreenful(*d,
                     QStringLiteral("SELECT * FROM CustomerYearSales WHERE anno = ? ORDER BY nominativo, "
                                    "id_paziente, inlire"),
                     yearText);
        // The year's totals in each currency, shown beside the list.
        rawRows(
            *d,
            QStringLiteral("SELECT count(CASE WHEN InLire <> 0 THEN 1 END), SUM(CASE WHEN InLire <> 0 THEN "
                           "SommaDiImporto END), count(CASE WHEN InLire = 0 THEN 1 END), SUM(CASE WHEN "
                           "InLire = 0 THEN SommaDiImporto END) FROM CustomerYearSales WHERE anno = ?"),
            yearText);
    });
    window(QStringLiteral("Statistica Fatturato"), QStringLiteral("Statfatt"), [&] {
        // It opens on the year's figures in Lire.
        rawRows(
            *d,
            QStringLiteral("SELECT substr(data_documento, 6, 2), sum(Importo) FROM PagamentiClienti WHERE "
                           "anno = ? AND inlire = 1 AND tipo_documento <> 'NC' GROUP BY 1"),
            thisYear);
    });
    window(QStringLiteral("Statistica per Articolo"), QStringLiteral("StatArticolo"), [&] {
        for (const char* totals : {"totali_articolo_fattura", "totali_articolo_ricevuta"})
            rawScreenful(*d,
                         QStringLiteral("SELECT * FROM %1 WHERE anno_fattura = ? ORDER BY primodicodice, "
                                        "rifarticolo, inlire")
                             .arg(QLatin1String(totals)),
                         thisYear);
    });
    const QVariantList year = {currentYear()};
    window(QStringLiteral("invoice window"), QStringLiteral("DFattura"), [&] {
        rawRows(*d, QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY fattura_n DESC LIMIT 1"),
                year);
    });
    // The other document editors, each on its year's last document.
    const struct {
        const char *label, *className, *table;
    } editors[] = {{"delivery note window", "DDdT", "ddt"},
                   {"receipt window", "DRicevuta", "ricevuta"},
                   {"quote window", "DPreventivo", "preventivi"},
                   {"customer order window", "DOrdiCli", "ordcli"},
                   {"supplier order window", "DOrdiFor", "ordifor"}};
    for (const auto& e : editors)
        window(QString::fromLatin1(e.label), QString::fromLatin1(e.className), [&] {
            rawRows(*d,
                    QStringLiteral("SELECT * FROM %1 WHERE anno_fattura = ? ORDER BY fattura_n DESC LIMIT 1")
                        .arg(QLatin1String(e.table)),
                    year);
        });

    // Letters typed into a list's column, key by key at a typist's pace (each key answered and
    // painted before the next, the next within the keyboard's input interval), a new text after a
    // pause: the time a key, against the plain prefix query on the same index filling the screen from
    // the row found, once a key.
    const auto typeAhead = [&](const QString& name, const QString& className, int column,
                               const QString& plain, const std::function<QString(QRandomGenerator&)>& draw) {
        if (!freshOnly.isEmpty() || !b.wanted(name)) return;
        openByKey(className);
        auto* grid = ui::Windows::instanceByName(className)->findChild<QTableView*>(QStringLiteral("grid"));
        if (!grid) qFatal("%s has no grid", qPrintable(className));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        settle();
        PairedDraws draws(59);
        std::vector<double> ours, raw;
        for (int run = 0; run < 15; ++run) {
            // A pause longer than the input interval: the next keys make a new text.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            ours.push_back(typeKeyByKey(draw(draws.ours())));
            const QString text = draw(draws.plain());
            raw.push_back(sampleMs(
                              [&] {
                                  for (qsizetype k = 1; k <= text.size(); ++k)
                                      rawRows(*d, plain, {text.left(k)});
                              },
                              true) /
                          double(text.size()));
        }
        b.record(name, ours, raw);
        // A key also paints the list's screen anew, which no query does: held to a window's aim.
        b.holdToOwnAim(name, kWindowMs,
                       QStringLiteral("each key paints the list's screen anew, which no query does"));
        closeWindow(className);
    };
    const int articles = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    typeAhead(typeAheads[0], QStringLiteral("GestioneProdotti"), 1,
              QStringLiteral("SELECT * FROM articoli WHERE codice >= ? ORDER BY codice LIMIT 40"),
              [&](QRandomGenerator& rng) {
                  return QStringLiteral("A%1").arg(rng.bounded(std::max(articles, 1)), 7, 10,
                                                   QLatin1Char('0'));
              });
    const qint64 lastCustomer =
        d->scalar(QStringLiteral("select max([id cliente]) from clienti")).toLongLong();
    typeAhead(typeAheads[1], QStringLiteral("Elencoclienti"), 1,
              QStringLiteral("SELECT * FROM clienti WHERE nominativo >= ? ORDER BY nominativo LIMIT 40"),
              [&](QRandomGenerator& rng) {
                  // A customer's name as the user types it: its first twelve characters, in lower case.
                  const QString name =
                      d->scalar(QStringLiteral("select nominativo from clienti where [id cliente] >= ? "
                                               "order by [id cliente] limit 1"),
                                {1 + rng.bounded(qint64(std::max<qint64>(lastCustomer, 1)))})
                          .toString();
                  return name.left(12).toLower();
              });

    // The picker is opened from the invoice window on its document, by its key in the lines.
    const QString picker = QStringLiteral("open window: article picker");
    if (b.wanted(picker) && (freshOnly.isEmpty() || freshOnly == picker)) {
        openByKey(QStringLiteral("DFattura"));
        pressAndSettle(QKeyCombination(Qt::AltModifier, Qt::Key_I));
        const auto open = [&] {
            const Opening taken = pressAndSettle(QKeyCombination(Qt::AltModifier, Qt::Key_N));
            if (taken.modal != QLatin1String("pickers::Selezionaartixdocu"))
                qFatal("the key of the picker opened \"%s\"", qPrintable(taken.modal));
            return taken;
        };
        if (!freshOnly.isEmpty()) {
            timeFirstOpening(open);
        } else {
            b.compareTimedWindow(
                picker, 9, [&] { return open().cpu; }, [] { settle(); },
                [&] {
                    rawScreenful(
                        *d,
                        QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 ORDER BY codice"));
                });
            firstInFreshProcess(b, picker);
        }
        closeWindow(QStringLiteral("DFattura"));
    }
}

namespace {

// A preview read to its last page and closed, as a user reads one.
void readPreview(const QString& file, const QString& formula) {
    report::ReportControl cri;
    cri.setReportFileName(file);
    if (!report::preview(cri, {.formula = formula})) return;
    if (report::Form2* form = report::Form2::instance()) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        while (!form->preview()->layoutComplete())
            dispatcher->processEvents(QEventLoop::AllEvents);
        form->preview()->view()->setCurrentPage(form->preview()->pageCount());
        settle();
    }
    report::Form2::closeIfOpen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

} // namespace

void roundsOperation(Bench& b) {
    const QString name = QStringLiteral("memory: rounds of windows and previews");
    if (!b.asked(name)) return;
    const db::DatabasePtr d = b.database();
    const QStringList windows = {QStringLiteral("GestioneProdotti"), QStringLiteral("Elencoclienti"),
                                 QStringLiteral("GestioneClienti"),  QStringLiteral("scadenzepro"),
                                 QStringLiteral("Pagaeci"),          QStringLiteral("StatiCli"),
                                 QStringLiteral("Statfatt"),         QStringLiteral("StatArticolo"),
                                 QStringLiteral("DFattura"),         QStringLiteral("DDdT"),
                                 QStringLiteral("DRicevuta"),        QStringLiteral("DPreventivo"),
                                 QStringLiteral("DOrdiCli"),         QStringLiteral("DOrdiFor")};
    // A list, a card and a document of the last invoice.
    const QString lastCustomer =
        d->scalar(QStringLiteral("select max([id cliente]) from clienti")).toString();
    const QString lastInvoice = d->scalar(QStringLiteral("select max([id fattura]) from fattura")).toString();
    const std::pair<QString, QString> previews[] = {
        {QStringLiteral("k4tabe6.rpt"), QString()},
        {QStringLiteral("k4scacli.rpt"), QString()},
        {QStringLiteral("K4CLIENTI.RPT"), QStringLiteral("{clienti.id cliente}=") + lastCustomer},
        {QStringLiteral("k4fte.rpt"), QStringLiteral("{fattura.id fattura}=") + lastInvoice}};
    for (const auto& [file, formula] : previews)
        installReportFile(file);
    const int rounds = std::max(1, qEnvironmentVariableIntValue("AMBREVO_BENCH_ROUNDS"));
    ProgramWindow frame(d, false);
    std::printf("%s: resident MB after each round\n", qPrintable(name));
    for (int round = 1; round <= rounds; ++round) {
        for (const QString& className : windows) {
            openByKey(className);
            closeWindow(className);
        }
        for (const auto& [file, formula] : previews)
            readPreview(file, formula);
        const struct mallinfo2 heap = mallinfo2();
        std::printf("round %d | %.1f MB | heap in use %.1f MB, free in it %.1f MB\n", round,
                    residentMemory().first, double(heap.uordblks + heap.hblkhd) / (1 << 20),
                    double(heap.fordblks) / (1 << 20));
        std::fflush(stdout);
    }
}

} // namespace bench
