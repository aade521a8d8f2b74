// The big windows opened to their first screen as a user meets them, inside the main window's area:
// the product list, the customer list, the invoice window on a year of invoices, the customer card
// and the article picker over an invoice. Each is timed until the event loop is idle, against the
// plain queries that fill the same first screen.
#include "Bench.h"
#include "Generator.h"
#include "contacts/registerWindows.h"
#include "documents/frame/DocumentEditor.h"
#include "documents/frame/FrameServices.h"
#include "documents/invoice/registerWindows.h"
#include "documents/pickers/Selezionaartixdocu.h"
#include "documents/receipt/registerWindows.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/registerWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTabWidget>
#include <memory>

namespace bench {

namespace {

// Runs the event loop until nothing is left to do: posted events, painting, timers already due.
void settle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

void closeWindow(const QString& className) {
    ui::Windows::closeByName(className);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

} // namespace

// The main window with its area for child windows, shown offscreen while it lives; the windows the
// bench opens are registered, and whatever they would ask in a box gets the box's default answer.
class MainWindow {
public:
    MainWindow() {
        static bool registered = false;
        if (!registered) {
            contacts::registerWindows();
            products::registerWindows();
            invoice::registerWindows();
            receipt::registerWindows();
            registered = true;
        }
        ui::Messages::startScript();
        auto* area = new QMdiArea(&m_main);
        m_main.setCentralWidget(area);
        m_main.resize(1024, 768);
        ui::Windows::setMainWindow(&m_main);
        ui::Windows::setMdiArea(area);
        m_main.show();
        settle();
    }
    ~MainWindow() {
        ui::Windows::setMdiArea(nullptr);
        ui::Windows::setMainWindow(nullptr);
        ui::Messages::stopScript();
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    QMainWindow* widget() { return &m_main; }

private:
    QMainWindow m_main;
};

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

void windowOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const QStringList names = {QStringLiteral("Gestione Prodotti"), QStringLiteral("Elenco Clienti"),
                               QStringLiteral("invoice window"), QStringLiteral("customer card"),
                               QStringLiteral("article picker")};
    bool any = false;
    for (const QString& n : names)
        any |= b.wanted(QStringLiteral("open window: ") + n);
    if (!any) return;

    MainWindow frame;

    const auto openWindow = [](const QString& className) {
        ui::Windows::openByName(className);
        settle();
    };
    const auto window = [&](const QString& label, const QString& className, const std::function<void()>& raw) {
        b.compareWindow(
            QStringLiteral("open window: ") + label, 9, [&] { openWindow(className); },
            [&] { closeWindow(className); }, raw);
    };

    window(QStringLiteral("Gestione Prodotti"), QStringLiteral("GestioneProdotti"),
           [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM articoli ORDER BY codice")); });
    window(QStringLiteral("Elenco Clienti"), QStringLiteral("Elencoclienti"),
           [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo")); });
    window(QStringLiteral("customer card"), QStringLiteral("GestioneClienti"), [&] {
        rawRows(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo LIMIT 1"));
    });

    // The invoice window opens on today's year: the year of the generated invoices.
    docframe::setToday(QDate(kInvoiceYear, 12, 31));
    const QVariantList year = {kInvoiceYear};
    window(QStringLiteral("invoice window"), QStringLiteral("DFattura"), [&] {
        rawRows(*d, QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY fattura_n DESC LIMIT 1"),
                year);
    });

    // The picker is opened from the invoice window on its document.
    if (b.wanted(QStringLiteral("open window: article picker"))) {
        openWindow(QStringLiteral("DFattura"));
        auto* editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::instanceByName(QStringLiteral("DFattura")));
        std::unique_ptr<pickers::Selezionaartixdocu> picker;
        b.compareWindow(
            QStringLiteral("open window: article picker"), 9,
            [&] {
                picker = std::make_unique<pickers::Selezionaartixdocu>(frame.widget());
                if (editor) picker->setTarget(*editor);
                picker->show();
                settle();
            },
            [&] {
                picker.reset();
                settle();
            },
            [&] {
                rawScreenful(*d,
                             QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 ORDER BY codice"));
            });
        closeWindow(QStringLiteral("DFattura"));
    }
    docframe::setToday(std::nullopt);
}

} // namespace bench
