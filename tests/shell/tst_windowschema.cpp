/*
 * Checks that showing a window, and for some of them also using it, leaves the database schema as
 * it was. Each entry of openings() becomes one test run, with a new Scratch, database and message
 * script from init(). The run reads SQLite's schema version, makes, shows, uses and destroys the
 * window, then reads the number again through the same connection. The database is opened and
 * filled before the first reading, so changes made by that setup do not count.
 */
#include "Scratch.h"

#include "contacts/Elencoclienti.h"
#include "contacts/GestioneClienti.h"
#include "contacts/LaRubrica.h"
#include "contacts/Letichette.h"
#include "contacts/datirubrica.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/system/AppSettings.h"
#include "platform/ui/Messages.h"
#include "reports/Eliminazioni.h"
#include "reports/StatArticolo.h"
#include "reports/StatiCli.h"
#include "reports/Statfatt.h"
#include "reports/eledocumenti.h"
#include "schema/Schema.h"
#include "shell/Confi.h"
#include "shell/anagraficaditta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A window made and shown, then used as a user first uses it (nothing more for most).
struct Opening {
    // Becomes the name of the data row in the test output.
    const char* name;
    // Hands over a window made with new; the caller must delete it.
    std::function<QWidget*()> make;
    // May be empty, so it is tested before the call: calling an empty std::function throws.
    std::function<void(QWidget*)> use;
};

// The lambda runs new W only when it is called, so building the list makes no window. W needs a
// default constructor and must derive from QWidget.
template <class W> Opening window(const char* name, std::function<void(QWidget*)> use = {}) {
    return {name, [] { return new W; }, std::move(use)};
}

// Built on the first call and kept until the program ends, so the test can hold a reference to an
// entry, and an index means the same entry in the data function and in the test.
const QList<Opening>& openings() {
    static const QList<Opening> list = {
        window<contacts::Elencoclienti>("customer list"),
        window<contacts::GestioneClienti>("customer card"),
        window<contacts::LaRubrica>("address book"),
        window<contacts::datirubrica>("address book entry"),
        window<contacts::Letichette>("labels"),
        window<reports::StatiCli>("customer statistics"),
        window<reports::StatArticolo>("article statistics"),
        window<reports::eledocumenti>("document list"),
        window<Confi>("settings"),
        window<anagraficaditta>("company"),
        window<reports::Statfatt>("turnover",
                                  [](QWidget* w) {
                                      // The year of the invoice that init() inserts.
                                      w->findChild<QComboBox*>(QStringLiteral("Combo1"))
                                          ->setCurrentText(QStringLiteral("2003"));
                                      w->findChild<QPushButton*>(QStringLiteral("bottone_0"))->click();
                                  }),
        window<reports::Eliminazioni>("purge",
                                      [](QWidget* w) {
                                          // The two dates span the whole of 2003, so the invoice
                                          // and the payment that init() dates 2003-02-01 lie
                                          // between them.
                                          w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))
                                              ->setText(QStringLiteral("01/01/2003"));
                                          w->findChild<QLineEdit*>(QStringLiteral("Text1_1"))
                                              ->setText(QStringLiteral("31/12/2003"));
                                          w->findChild<QCheckBox*>(QStringLiteral("scelta_1"))->setChecked(true);
                                          // Queued before the click: click() runs the connected
                                          // slots before it returns, so a later answer would miss
                                          // a question asked there.
                                          ui::Messages::queueAnswer(ui::Answer::Yes);
                                          w->findChild<QPushButton*>(QStringLiteral("Command3d1_1"))->click();
                                      }),
    };
    return list;
}

} // namespace

// The schema is brought up to date once, when the program opens the file: windows read and write
// through the open connection and never make the file's tables, saved queries or triggers again.
class TestWindowSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    qint64 schemaVersion() {
        db::Statement st(*m_db, QStringLiteral("PRAGMA schema_version"));
        return st.next() ? st.int64(0) : -1;
    }

private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        sys::AppSettings::useFile(m_scratch->file(QStringLiteral("Ambrevo4LT.ini")));
        m_db = schema::openAmbrevo();
        m_db->executeScript(QStringLiteral(
            "INSERT INTO fattura ([id fattura], fattura_n, anno_fattura, data_fattura, tipofattura) VALUES "
            "(1, 1, 2003, '2003-02-01', 'Fattura');"
            "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], importo) VALUES "
            "(1, 'A1', 'Vite', 1, 2, 10);"
            "INSERT INTO PagamentiClienti (id_paziente, nominativo, tipo_documento, data_documento, anno, "
            "inlire, Importo) VALUES (1, 'Rossi', 'FT', '2003-02-01', 2003, 0, 10);"));
        ui::Messages::startScript();
    }
    void cleanup() {
        ui::Messages::stopScript();
        // Undoes init() in reverse: the test lets go of the database before the Scratch goes.
        m_db.reset();
        m_scratch.reset();
    }

    void openingLeavesTheSchema_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < openings().size(); ++i)
            QTest::newRow(openings()[i].name) << i;
    }
    void openingLeavesTheSchema() {
        QFETCH(int, index);
        const Opening& opening = openings()[index];
        const qint64 before = schemaVersion();
        {
            // The inner block destroys the window before the second reading, so whatever its
            // destructor does is checked too.
            std::unique_ptr<QWidget> w(opening.make());
            w->show();
            QCoreApplication::processEvents();
            if (opening.use) opening.use(w.get());
            QCoreApplication::processEvents();
        }
        // processEvents() leaves deleteLater() deletions pending when no event loop is running, so
        // they are carried out here, before the comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(schemaVersion(), before);
    }
};

QTEST_MAIN(TestWindowSchema)
#include "tst_windowschema.moc"
