/*
 * Drives the statistics windows for customers, articles and documents as a user would: rows are
 * written to a fresh database, a window is opened, a year picked and commands given, then grids,
 * fields, messages and previews are read back. Modal boxes are answered by code queued beforehand,
 * since the call that opens one returns only when it closes. Previews are checked as page text.
 * Tests of reading aside put a view in place of the table read, so the reading can be held while
 * keys, writes or a closing window arrive. init and cleanup keep the tests apart.
 */
#include "HeldReads.h"
#include "HeldStep.h"
#include "ListsRead.h"
#include "Scratch.h"
#include "ShownReport.h"
#include "SlowRow.h"

#include "reports/DocumentLists.h"
#include "reports/LATORTA.h"
#include "reports/StatArticolo.h"
#include "reports/StatiCli.h"
#include "reports/eledocumenti.h"
#include "reports/staeledoc.h"

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/report/Form2.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using ui::Messages;

namespace {

// The code box as far as the find reads it: it confirms the queued code, or cancels without one.
QStringList queuedCodes;

// Stands in for the code box and takes its answer from queuedCodes, which a test fills before it
// gives the find command.
class FakeCodeBox : public QDialog {
public:
    FakeCodeBox() {
        auto* testo = new QLineEdit(this);
        testo->setObjectName(QStringLiteral("testo"));
        // Runs on the first turn of the event loop, which is the box's own once it is open.
        // Accepting already in the constructor would come before the box is run and have no
        // effect. The code is written before accept, because the find reads the field once the box
        // has closed.
        QTimer::singleShot(0, this, [this, testo] {
            if (queuedCodes.isEmpty()) return reject();
            testo->setText(queuedCodes.takeFirst());
            accept();
        });
    }
};

} // namespace

// The customer, article and document statistics, driven through their windows.
class TestStatWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Shared by all helpers; init opens it after the scratch folder and cleanup closes it before
    // the folder.
    db::DatabasePtr m_db;

    // The customer id is worked out from the name, so payments under one name belong to one
    // customer without the tests having to give ids. The date is 10 March of the year given, so
    // date and year agree.
    void payment(const QString& name, const QString& type, bool lire, double amount, int year = 2003) {
        m_db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([id_paziente], [nominativo], [tipo_documento], "
                           "[data_documento], [anno], [inlire], [Importo]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {int(qHash(name) % 1000), name, type, QStringLiteral("%1-03-10").arg(year), year, lire, amount});
    }
    // A document header of one kind; returns its id.
    qint64 document(const QString& table, int number, const QString& date, int year = 0, bool lire = false,
                    const QString& type = QStringLiteral("Fattura")) {
        // Only the invoice table gets a currency and a type here; for other tables those two
        // arguments are ignored. A year of 0 is taken from the date; any other makes a document
        // numbered in one year and dated in another. The customer is 7 for every document, and the
        // name, made from the number, tells them apart.
        const bool invoice = table == QLatin1String("fattura");
        m_db->execute(
            QStringLiteral("INSERT INTO [%1] ([fattura_n], [anno_fattura], [data_fattura], [id_paziente], "
                           "[nominativo]%2) VALUES (?, ?, ?, ?, ?%3)")
                .arg(table, invoice ? QStringLiteral(", [inlire], [tipofattura]") : QString(),
                     invoice ? QStringLiteral(", ?, ?") : QString()),
            invoice ? QVariantList{number, year ? year : date.left(4).toInt(), date, 7,
                                   QStringLiteral("Cliente %1").arg(number), lire, type}
                    : QVariantList{number, year ? year : date.left(4).toInt(), date, 7,
                                   QStringLiteral("Cliente %1").arg(number)});
        return m_db->scalar(QStringLiteral("SELECT max([id fattura]) FROM [%1]").arg(table)).toLongLong();
    }
    void line(const QString& table, qint64 id, const QString& code, qint64 article, double qty,
              double amount) {
        // Receipt lines also store the amount with VAT, here 1.2 times the amount, so 10 is kept
        // as 12. An article of 0 makes a text line, which belongs to no article.
        const bool receipt = table == QLatin1String("ricevuta_voci");
        m_db->execute(
            QStringLiteral("INSERT INTO [%1] ([id fattura], [codice], [articolo], [qtà], [importo], "
                           "[rifarticolo]%2) VALUES (?, ?, ?, ?, ?, ?%3)")
                .arg(table, receipt ? QStringLiteral(", [importoconiva]") : QString(),
                     receipt ? QStringLiteral(", ?") : QString()),
            receipt ? QVariantList{id, code, QStringLiteral("Articolo ") + code, qty, amount, article,
                                   amount * 1.2}
                    : QVariantList{id, code, QStringLiteral("Articolo ") + code, qty, amount, article});
    }
    // Reads the text as displayed, from the rows the model holds at this moment; while a list is
    // still being read that can be only a part of it.
    static QStringList column(QTableView* grid, int col) {
        QStringList values;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values << grid->model()->index(r, col).data().toString();
        return values;
    }
    // Gives the text in the current row, whatever column is current, or an empty text when there
    // is no current row.
    static QString current(QTableView* grid, int col) {
        return grid->currentIndex().isValid()
                   ? grid->model()->index(grid->currentIndex().row(), col).data().toString()
                   : QString();
    }
    // Setting the combo from code does not send activated, which only a user's pick does, so the
    // signal is sent by hand. The wait afterwards lets the new year's lists arrive before the test
    // looks at them.
    static void pickYear(QWidget* w, int year) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
        combo->setCurrentText(QString::number(year));
        emit combo->activated(combo->currentIndex());
        QTest::qWaitFor([w] { return listsRead(w); });
    }
    // What the open preview shows, page by page, as one text.
    QString previewText() {
        // Without an open preview the text is empty, so a check for a name in it fails instead of
        // crashing.
        const report::ReportDocument* doc = shownReport();
        if (!doc) return {};
        // The check sits in a lambda because on failure the macro returns without a value, which a
        // function returning text cannot do. The failure is recorded and the text still built, to
        // be shown by the caller.
        [&] { QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u','))); }();
        // The writer gives the renderer a page to lay the text out on. The orientation must be set
        // before the pages are asked for, since it decides how much fits on each.
        QPdfWriter pdf(m_scratch->file(QStringLiteral("preview.pdf")));
        report::ReportRenderer::setUpPage(pdf, doc->definition.orientation);
        QStringList all;
        for (const QStringList& page : report::ReportRenderer(*doc).pageTexts(pdf))
            all << page;
        return all.join(u'\n');
    }
    // Runs `act` on the modal dialog D as soon as it shows, then closes it.
    template <class D> void onModal(std::function<void(D*)> act) {
        // Must be called before the command that opens the dialog: that command blocks until the
        // dialog closes, and the timer fires inside the dialog's own event loop. If another dialog
        // or none is up, act does not run, and closing with reject is what lets the command
        // return.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dialog) return;
            act(dialog);
            dialog->reject();
        });
    }

private slots:
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
        ui::Windows::registerFactory(QStringLiteral("boxinputta2"), [] { return new FakeCodeBox; },
                                     {.opening = ui::Opening::Modal});
    }
    // The report definitions are copied into each new scratch folder, since the previews are built
    // from them there. The queue of codes is emptied because a test may rightly leave one behind,
    // as articleYearWithoutInvoices does.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        for (const char* r : {"k4stacli.rpt", "k4properfat.rpt", "k4properric.rpt", "k4aaa.rpt", "k4aab.rpt",
                              "k4aac.rpt", "k4aad.rpt", "k4aae.rpt"})
            m_scratch->copyResource(QStringLiteral("reports/") + QString::fromLatin1(r));
        Messages::startScript();
        queuedCodes.clear();
    }
    // Runs after failed tests too. Windows and preview close first and their deferred deletion is
    // carried out; then the holds are let go, before the wait for the readings, which would not
    // end otherwise; the database and its folder go last.
    void cleanup() {
        for (const char* w : {"StatiCli", "StatArticolo", "eledocumenti", "staeledoc"})
            ui::Windows::closeByName(QString::fromLatin1(w));
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SlowRow::release();
        HeldStep::release();
        db::ReadAside::waitForAll();
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The customers of a year by name, the totals per currency, the orderings by amount; a new
    // year goes back to both currencies by name. Credit notes count nowhere.
    void customerListAndTotals() {
        // The sums come out round: 125000 + 875000 is 1.000.000 in Lire, and 1.15 + 998.85 is
        // 1.000,00 in Euro. The credit note of 50000 would break the first one if it were counted.
        payment(QStringLiteral("Rossi"), QStringLiteral("FT"), true, 125000);
        payment(QStringLiteral("Bianchi"), QStringLiteral("RF"), true, 875000);
        payment(QStringLiteral("Bianchi"), QStringLiteral("NC"), true, 50000);
        payment(QStringLiteral("Verdi"), QStringLiteral("FT"), false, 1.15);
        payment(QStringLiteral("Neri"), QStringLiteral("FT"), false, 998.85);
        payment(QStringLiteral("Gialli"), QStringLiteral("FT"), false, 40, 2004);
        auto* w = ui::Windows::open<reports::StatiCli>();
        pickYear(w, 2003);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QCOMPARE(column(grid, 1), (QStringList{"Bianchi", "Neri", "Rossi", "Verdi"}));
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("ordinati_0"))->shortcut(),
                 QKeySequence(QStringLiteral("Alt+G")));
        // Amounts follow the order of the names and are written by currency, without decimals for
        // Lire and with two for Euro.
        QCOMPARE(column(grid, 3), (QStringList{"875.000", "998,85", "125.000", "1,15"}));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("1.000.000"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text(), QStringLiteral("1.000,00"));

        // Largest amount first over both currencies, compared as bare numbers without converting:
        // 125000 Lire comes before 998.85 Euro.
        w->findChild<QPushButton*>(QStringLiteral("trovate_2"))->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(column(grid, 1), (QStringList{"Bianchi", "Rossi", "Neri", "Verdi"}));
        // Only the customers in Euro are left, again with the larger amount first.
        w->findChild<QPushButton*>(QStringLiteral("trovate_1"))->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(column(grid, 1), (QStringList{"Neri", "Verdi"}));

        // The pick has to drop the Euro-only choice made above. The Lire total of 0 shows that the
        // totals are those of the new year too.
        pickYear(w, 2004);
        QCOMPARE(column(grid, 1), (QStringList{"Gialli"}));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("0"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text(), QStringLiteral("40,00"));

        // The report lists the year's customers with a total per currency.
        pickYear(w, 2003);
        // Opens the preview. Rossi is in Lire and has to be printed again, so the return to 2003
        // must have left both currencies listed.
        w->command(2);
        const QString printed = previewText();
        QVERIFY2(printed.contains(QStringLiteral("Rossi")) && printed.contains(QStringLiteral("125.000")) &&
                     printed.contains(QStringLiteral("1.000.000")) &&
                     printed.contains(QStringLiteral("1.000,00")) &&
                     !printed.contains(QStringLiteral("Gialli")),
                 qPrintable(printed));
    }

    // The pie of the current customer: the total of its currency, its amount and its share.
    void customerShare_data() {
        // The name picks the customer's row; the fields are what the pie window should show, and
        // the message what should appear when there is no pie.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields"); // Text1(0) to Text1(2); empty: no pie
        QTest::addColumn<QString>("message");
        // 125000 of 1000000 is 12.5 per cent, shown with the one decimal it needs.
        QTest::newRow("lire") << "Rossi" << QStringList{"1.000.000", "125.000", "12,5"} << "";
        // 1.15 of 1000 is 0.115 per cent, halfway between two hundredths. It must round up to
        // 0,12, although 1.15 has no exact binary form and is stored slightly below its value.
        QTest::newRow("euro, decimal half") << "Verdi" << QStringList{"1.000,00", "1,15", "0,12"} << "";
        QTest::newRow("half") << "Neri" << QStringList{"1.000,00", "500,00", "50"} << "";
        // With a total of zero a share would be a division by zero, so a message comes up in place
        // of the pie.
        QTest::newRow("zero total") << "Zero" << QStringList{} << "Totale=0 ; Nessun grafico creato !";
    }
    void customerShare() {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        // The Euro amounts 1.15, 500 and 498.85 add up to 1000 and the Lire ones to 1000000, so
        // that the shares are easy to check. Zero has a year of his own, because there the total
        // must be 0.
        payment(QStringLiteral("Rossi"), QStringLiteral("FT"), true, 125000);
        payment(QStringLiteral("Bianchi"), QStringLiteral("FT"), true, 875000);
        payment(QStringLiteral("Verdi"), QStringLiteral("FT"), false, 1.15);
        payment(QStringLiteral("Neri"), QStringLiteral("FT"), false, 500);
        payment(QStringLiteral("Bruni"), QStringLiteral("FT"), false, 498.85);
        payment(QStringLiteral("Zero"), QStringLiteral("FT"), false, 0, 2005);
        auto* w = ui::Windows::open<reports::StatiCli>();
        pickYear(w, name == QLatin1String("Zero") ? 2005 : 2003);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        // The pie is drawn for the current customer, so the row is chosen by name and does not
        // depend on the order of the list.
        grid->selectRow(column(grid, 1).indexOf(name));
        QStringList shown;
        // Values that no slice can have: if the dialog does not come up or holds no pie of two
        // slices, the comparisons at the end fail.
        double slices[2] = {-1, -1};
        bool exploded = false;
        onModal<reports::LATORTA>([&](reports::LATORTA* pie) {
            // The four fields are the total, the customer's amount, the share and the name, the
            // order in which they are compared below.
            for (int i = 0; i < 4; ++i)
                shown << pie->text1(i)->text();
            auto* series = qobject_cast<QPieSeries*>(qobject_cast<QChart*>(pie->chart())->series().value(0));
            if (!series || series->count() != 2) return;
            slices[0] = series->slices()[0]->value();
            slices[1] = series->slices()[1]->value();
            exploded = series->slices()[1]->isExploded();
        });
        // Forgets the messages shown so far, so that the checks speak only of this command.
        Messages::clearShown();
        // Returns only when the pie has been closed by the code queued above, or straight after
        // the message; what was collected is complete by then.
        w->command(0);
        if (fields.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
            return;
        }
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(shown, fields + QStringList{name});
        const double total = *money::parseNumber(fields[0]);
        const double customer = *money::parseNumber(fields[1]);
        // The first slice is the rest of the total and the second the customer's part, pulled out
        // of the pie. Both are checked against the numbers read back from the fields, so chart and
        // text must agree.
        QCOMPARE(slices[0], total - customer);
        QCOMPARE(slices[1], customer);
        QVERIFY(exploded);
    }

    // An empty year: no pie, no preview, no print, no message.
    void emptyCustomerYearDoesNothing() {
        auto* w = ui::Windows::open<reports::StatiCli>();
        pickYear(w, 2001);
        // These are the pie, the preview and the print; the ordering of the list is not among
        // them.
        for (int i : {0, 2, 3})
            w->command(i);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());
    }

    // Both lists by article code, one row per article and currency; the receipts with VAT; text
    // lines and credit notes count nowhere.
    void articleLists() {
        // Three invoices, in Lire, in Euro and a credit note, so that article A1 occurs in each.
        // It may make two rows, one for each currency, and the credit note may change neither.
        const qint64 lire = document(QStringLiteral("fattura"), 1, QStringLiteral("2003-02-01"), 0, true);
        const qint64 euro = document(QStringLiteral("fattura"), 2, QStringLiteral("2003-03-01"));
        const qint64 credit = document(QStringLiteral("fattura"), 3, QStringLiteral("2003-03-02"), 0, false,
                                       QStringLiteral("Nota di Credito"));
        line(QStringLiteral("fattura_voci"), lire, QStringLiteral("B2"), 2, 3, 30000);
        line(QStringLiteral("fattura_voci"), lire, QStringLiteral("A1"), 1, 1, 10000);
        line(QStringLiteral("fattura_voci"), lire, QStringLiteral("A1"), 1, 2, 20000);
        line(QStringLiteral("fattura_voci"), euro, QStringLiteral("A1"), 1, 1, 5.5);
        // A line without an article; its 99 would show up as a row of its own if text lines were
        // listed.
        line(QStringLiteral("fattura_voci"), euro, QStringLiteral("TESTO"), 0, 1, 99);
        line(QStringLiteral("fattura_voci"), credit, QStringLiteral("A1"), 1, 1, 5.5);
        const qint64 receipt = document(QStringLiteral("ricevuta"), 1, QStringLiteral("2003-04-01"));
        line(QStringLiteral("ricevuta_voci"), receipt, QStringLiteral("C3"), 3, 2, 10);
        line(QStringLiteral("ricevuta_voci"), receipt, QStringLiteral("C3"), 3, 1, 5);
        auto* w = ui::Windows::open<reports::StatArticolo>();
        pickYear(w, 2003);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        auto* grid1 = w->findChild<QTableView*>(QStringLiteral("grid1"));
        QCOMPARE(column(grid, 1), (QStringList{"A1", "A1", "B2"}));
        const QStringList amounts = column(grid, 4);
        // The two A1 rows have the same code and their order is not fixed, so the amounts are
        // compared as a set: 10000 + 20000 in Lire and 5.50 in Euro. Counting the credit note
        // would give 11,00.
        QCOMPARE(QSet<QString>(amounts.begin(), amounts.begin() + 2), (QSet<QString>{"30.000", "5,50"}));
        QCOMPARE(column(grid, 2).last(), QStringLiteral("3"));
        QCOMPARE(column(grid1, 1), (QStringList{"C3"}));
        QCOMPARE(column(grid1, 2), (QStringList{"3"}));
        // With VAT: 10 and 5 are stored as 12 and 6, which makes 18,00 over a quantity of 3.
        QCOMPARE(column(grid1, 4), (QStringList{"18,00"}));
        QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(5));

        // The receipt report when "Stampa art. fatture" is not ticked.
        w->findChild<QCheckBox*>(QStringLiteral("ilcheck"))->setChecked(false);
        w->command(2);
        const QString printed = previewText();
        QVERIFY2(printed.contains(QStringLiteral("Articolo C3")) &&
                     printed.contains(QStringLiteral("18,00")) &&
                     !printed.contains(QStringLiteral("Articolo A1")),
                 qPrintable(printed));
    }

    // Find by code in both lists: the first code in code order that begins with the typed one, the
    // typed wildcards taken literally; a list without it says so, invoices first.
    void findArticleByCode_data() {
        // Each row gives the code typed, the code that should be current in either list afterwards
        // and the messages in their order. A list without a match stays on its first row, ABC for
        // invoices and ABD for receipts.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("invoiceRow");
        QTest::addColumn<QString>("receiptRow");
        QTest::addColumn<QStringList>("messages");
        const QString noInvoice =
            QStringLiteral("Articolo con questo Codice non presente in archivio (FATTURE) !");
        const QString noReceipt =
            QStringLiteral("Articolo con questo Codice non presente in archivio (RICEVUTE) !");
        // Both ABC and ABE begin with AB among the invoices, and the first in code order wins; the
        // receipts have only ABD.
        QTest::newRow("both") << "AB"
                              << "ABC"
                              << "ABD" << QStringList{};
        QTest::newRow("invoices only") << "X"
                                       << "X1"
                                       << "ABD" << QStringList{noReceipt};
        QTest::newRow("receipts only") << "R"
                                       << "ABC"
                                       << "R9" << QStringList{noInvoice};
        QTest::newRow("neither") << "Q"
                                 << "ABC"
                                 << "ABD" << QStringList{noInvoice, noReceipt};
        // Taken as a wildcard the text would match ABC. Taken literally it begins no code, so both
        // lists report it.
        QTest::newRow("wildcard is literal") << "A*C"
                                             << "ABC"
                                             << "ABD" << QStringList{noInvoice, noReceipt};
        // An empty text queues no code, which makes the box cancel: nothing moves and nothing is
        // said.
        QTest::newRow("cancelled") << ""
                                   << "ABC"
                                   << "ABD" << QStringList{};
    }
    void findArticleByCode() {
        QFETCH(QString, typed);
        QFETCH(QString, invoiceRow);
        QFETCH(QString, receiptRow);
        QFETCH(QStringList, messages);
        const qint64 invoice = document(QStringLiteral("fattura"), 1, QStringLiteral("2003-02-01"));
        // The lines are not written in code order, so finding ABC first shows that the list sorts
        // by code and not by entry. The article ids run from 1 to 500 for invoices and from 600 up
        // for receipts, so they are never 0, which would make a text line, and never shared
        // between the two lists.
        for (const char* code : {"X1", "ABC", "ABE"})
            line(QStringLiteral("fattura_voci"), invoice, QString::fromLatin1(code),
                 qHash(QString::fromLatin1(code)) % 500 + 1, 1, 1);
        const qint64 receipt = document(QStringLiteral("ricevuta"), 1, QStringLiteral("2003-02-01"));
        for (const char* code : {"R9", "ABD"})
            line(QStringLiteral("ricevuta_voci"), receipt, QString::fromLatin1(code),
                 qHash(QString::fromLatin1(code)) % 500 + 600, 1, 1);
        auto* w = ui::Windows::open<reports::StatArticolo>();
        pickYear(w, 2003);
        // Must come before the command, since the box takes the code while the command is still
        // running.
        if (!typed.isEmpty()) queuedCodes << typed;
        w->command(1);
        QStringList shown;
        // Compared as a list, so the order counts too: the message for invoices comes before the
        // one for receipts.
        for (const ui::Message& m : Messages::shown())
            shown << m.text;
        QCOMPARE(shown, messages);
        QCOMPARE(current(w->findChild<QTableView*>(QStringLiteral("grid")), 1), invoiceRow);
        QCOMPARE(current(w->findChild<QTableView*>(QStringLiteral("grid1")), 1), receiptRow);
    }

    // A year with receipts only: find, preview and print do nothing.
    void articleYearWithoutInvoices() {
        const qint64 receipt = document(QStringLiteral("ricevuta"), 1, QStringLiteral("2003-04-01"));
        line(QStringLiteral("ricevuta_voci"), receipt, QStringLiteral("C3"), 3, 2, 10);
        auto* w = ui::Windows::open<reports::StatArticolo>();
        pickYear(w, 2003);
        // The receipts are listed, so it is the lack of invoices and not an empty window that
        // keeps the commands from acting.
        QCOMPARE(w->findChild<QTableView*>(QStringLiteral("grid1"))->model()->rowCount(), 1);
        w->findChild<QCheckBox*>(QStringLiteral("ilcheck"))->setChecked(false);
        queuedCodes << QStringLiteral("C");
        // Find, preview and print in turn, with the receipt report chosen and a code waiting that
        // would match C3.
        for (int i : {1, 2, 3})
            w->command(i);
        QVERIFY(Messages::shown().isEmpty());
        // The code is still in the queue, which shows that the code box was not even opened.
        QCOMPARE(queuedCodes.size(), 1);
        QVERIFY(!report::Form2::instance());
    }

    // The list opens on this year's delivery notes by number; a kind lists by entry; a year pick
    // goes back to the delivery notes.
    void documentListByKindAndYear() {
        const int year = QDate::currentDate().year();
        const QString date = QStringLiteral("%1-05-05").arg(year);
        // Number 2 is written before number 1, so that a list by number and a list by entry come
        // out differently.
        document(QStringLiteral("ddt"), 2, date);
        document(QStringLiteral("ddt"), 1, date);
        document(QStringLiteral("fattura"), 9, date);
        document(QStringLiteral("fattura"), 8, date);
        document(QStringLiteral("ddt"), 5, QStringLiteral("2002-05-05"));
        auto* w = ui::Windows::open<reports::eledocumenti>();
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        auto* label2 = w->findChild<QLabel*>(QStringLiteral("Label2"));
        QCOMPARE(label2->text(), QStringLiteral("Documenti di Trasporto"));
        // The list is read aside, hence the retrying; the order 1, 2 is by number, against the
        // order of entry.
        QTRY_COMPARE(column(grid, 0), (QStringList{"1", "2"}));
        // The kind buttons show their names and keep the Alt key of their tooltips.
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("ordinati_4"))->shortcut(),
                 QKeySequence(QStringLiteral("Alt+C")));
        QCOMPARE(column(grid, 3).first(), QStringLiteral("05/05/%1").arg(year));
        // The same delivery notes picked by their kind button now come in the order of entry.
        w->command(0);
        QTRY_COMPARE(column(grid, 0), (QStringList{"2", "1"}));
        w->command(1);
        QCOMPARE(label2->text(), QStringLiteral("Fatture"));
        QTRY_COMPARE(column(grid, 0), (QStringList{"9", "8"}));
        QCOMPARE(column(grid, 2), (QStringList{"Cliente 9", "Cliente 8"}));
        // The pick changes the kind as well as the year: invoices were listed before, and the only
        // 2002 document is a delivery note.
        pickYear(w, 2002);
        QCOMPARE(label2->text(), QStringLiteral("Documenti di Trasporto"));
        QTRY_COMPARE(column(grid, 0), (QStringList{"5"}));
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
        // An empty list prints nothing.
        w->command(4);
        w->command(5);
        // The year has nothing but a delivery note, so the other kind's list is empty and the
        // print window must not open.
        QVERIFY(!ui::Windows::instance<reports::staeledoc>());
    }

    // The year's delivery notes, numbered 1 to `count`, read through a view that picks them by
    // `held`, a test function that holds the reading (SlowRow, HeldStep).
    void heldDeliveryNotes(int count, const QString& held) {
        // To be called before the window opens, so that its first reading already goes through the
        // view. The notes are written before the rename, because a view takes no inserts; later
        // writes have to go to ddt_tenuti.
        const QString date = QStringLiteral("%1-05-05").arg(QDate::currentDate().year());
        for (int n = 1; n <= count; ++n)
            document(QStringLiteral("ddt"), n, date);
        m_db->executeScript(QStringLiteral("ALTER TABLE ddt RENAME TO ddt_tenuti;"
                                           "CREATE VIEW ddt AS SELECT * FROM ddt_tenuti WHERE ") +
                            held + u';');
    }

    // The list of documents is read off the window's thread: while its reading holds, the window is
    // shown and answers keys, its first screen shown as soon as it is read; then it lists the
    // documents of the moment the reading began, a document saved meanwhile not among them. The rest
    // of the list joins the first screen where the user went on it; after a write it is listed afresh.
    void documentListReadAside_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("currentAfter");
        // The cursor was moved to the third row on the first screen and must still be there once
        // the rest has joined.
        QTest::newRow("moved on the first screen") << false << QStringLiteral("3");
        // The write makes the list start afresh, which puts the cursor back on its first row.
        QTest::newRow("a document saved meanwhile") << true << QStringLiteral("1");
    }
    void documentListReadAside() {
        QFETCH(bool, saved);
        QFETCH(QString, currentAfter);
        heldDeliveryNotes(60, QStringLiteral("slow_row(fattura_n) = 1"));
        // Held at number 50, past the 40 rows of the first screen and before the end at 60, so
        // that the window has something to show while the rest is still missing.
        SlowRow::arm(50);
        auto* w = ui::Windows::open<reports::eledocumenti>();
        QVERIFY(shownActive(w));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(grid->isVisible());
        QStringList numbers;
        for (int n = 1; n <= 60; ++n)
            numbers << QString::number(n);
        // The first forty rows appear while the reading is still held, so they do not wait for its
        // end.
        QTRY_COMPARE(column(grid, 0), numbers.mid(0, 40));
        if (saved) {
            // Number 61 goes into the table while the reading is held and must not be in the list
            // that comes out of it.
            m_db->execute(
                QStringLiteral("INSERT INTO ddt_tenuti ([fattura_n], [anno_fattura], [data_fattura]) "
                               "VALUES (61, ?, '2026-05-06')"),
                {QDate::currentDate().year()});
            grid->setFocus();
            // Tab has to reach the year box at once, which shows that the window answers keys
            // during the hold.
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w->findChild<QComboBox*>(QStringLiteral("Combo1")));
        } else {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(current(grid, 0), QStringLiteral("3"));
        }
        // Makes sure that the keys above were really answered before the reading ended.
        QVERIFY(!listsRead(w)); // the rest of the list is still read

        SlowRow::release();
        QTRY_VERIFY(listsRead(w));
        // Exactly 1 to 60: joining the rest to the first screen must neither repeat a row nor
        // leave one out.
        QCOMPARE(column(grid, 0), numbers);
        QCOMPARE(current(grid, 0), currentAfter);
        QVERIFY(Messages::shown().isEmpty());
    }

    // Closing the list while its reading holds (at its first row) closes it at once; the reading ends
    // there, reading no further row, and leaves nothing open on the file: the journal folds back into
    // it whole.
    void documentListClosedWhileRead() {
        // With held_step the reading stops at the first row it tests, so not even the first screen
        // has been read when the window closes.
        heldDeliveryNotes(60, QStringLiteral("held_step() = 1"));
        HeldStep::reset();
        auto* w = ui::Windows::open<reports::eledocumenti>();
        QVERIFY(shownActive(w));
        QTRY_VERIFY(HeldStep::waiting());
        // Leaves a change in the journal, which can be folded back whole only if the closed
        // window's reading has let go of the file.
        m_db->execute(QStringLiteral("UPDATE ddt_tenuti SET nominativo = 'Cambiato' WHERE fattura_n = 1"));
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!ui::Windows::instance<reports::eledocumenti>());
        // The window is gone and the reading still stands at its row: closing did not wait for it.
        QVERIFY(HeldStep::waiting());
        HeldStep::release();
        db::ReadAside::waitForAll();
        // The function runs once for each row read, so two calls at most mean that the reading
        // gave up after the release and did not go through the sixty rows.
        QVERIFY2(HeldStep::calls() <= 2, qPrintable(QString::number(HeldStep::calls())));
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(Messages::shown().isEmpty());
    }

    // The year's customers and their totals are read off the window's thread, together: while the
    // reading holds, the window is shown and answers keys; then it lists the customers of the moment
    // the reading began, with the totals of those same rows, a payment saved meanwhile in neither.
    void customerListReadAside() {
        // Customers and totals come from the kept sales, so it is that table which is renamed and
        // read through a view. The payments are written first, while it is still a table.
        const int year = QDate::currentDate().year();
        payment(QStringLiteral("Rossi"), QStringLiteral("FT"), true, 125000, year);
        payment(QStringLiteral("Bianchi"), QStringLiteral("RF"), true, 875000, year);
        payment(QStringLiteral("Verdi"), QStringLiteral("FT"), false, 1.15, year);
        m_db->executeScript(QStringLiteral("ALTER TABLE CustomerYearSales RENAME TO vendite_tenute;"
                                           "CREATE VIEW CustomerYearSales AS SELECT * FROM vendite_tenute "
                                           "WHERE slow_row(rowid) = 1;"));
        // The highest rowid is that of the last row, so the reading stops when all the others have
        // been passed and only the end is wanting.
        db::Statement last(*m_db, QStringLiteral("SELECT max(rowid) FROM vendite_tenute"));
        QVERIFY(last.next());
        SlowRow::arm(int(last.int64(0)));
        auto* w = ui::Windows::open<reports::StatiCli>();
        QVERIFY(shownActive(w));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(grid->isVisible());
        // The customers appear together with their totals, so nothing is listed while the last row
        // is held, unlike the first screen of documents.
        QCOMPARE(grid->model()->rowCount(), 0);
        // Two changes made during the hold. Neri would add a name to the list, and the doubled row
        // of Rossi would raise the Lire total from 1.000.000 to 1.125.000 even if only the totals
        // were read late.
        payment(QStringLiteral("Neri"), QStringLiteral("FT"), true, 1000, year);
        m_db->execute(QStringLiteral("INSERT INTO vendite_tenute SELECT * FROM vendite_tenute WHERE "
                                     "[nominativo] = 'Rossi'"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        // The focus leaves the grid while the list is still empty, so the key was answered during
        // the hold.
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(grid->model()->rowCount(), 0);

        SlowRow::release();
        // Names and totals are those of the three first payments, which shows that both were read
        // from one state of the file.
        QTRY_COMPARE(column(grid, 1), (QStringList{"Bianchi", "Rossi", "Verdi"}));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("1.000.000"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text(), QStringLiteral("1,15"));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Closing the window while its reading holds closes it at once and leaves nothing open on the
    // file: the journal folds back into it whole.
    void customerListClosedWhileRead() {
        const int year = QDate::currentDate().year();
        payment(QStringLiteral("Rossi"), QStringLiteral("FT"), true, 125000, year);
        payment(QStringLiteral("Bianchi"), QStringLiteral("RF"), true, 875000, year);
        m_db->executeScript(QStringLiteral("ALTER TABLE CustomerYearSales RENAME TO vendite_tenute;"
                                           "CREATE VIEW CustomerYearSales AS SELECT * FROM vendite_tenute "
                                           "WHERE held_step() = 1;"));
        // Starts the counter anew, so that the wait below is for this window's reading.
        HeldStep::reset();
        auto* w = ui::Windows::open<reports::StatiCli>();
        QVERIFY(shownActive(w));
        QTRY_VERIFY(HeldStep::waiting());
        // A change in the journal while the reading is held, for the fold at the end to carry
        // back.
        m_db->execute(QStringLiteral("UPDATE vendite_tenute SET [SommaDiImporto] = 1"));
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window must be gone before the hold is let go, so its closing cannot depend on the
        // reading coming to an end.
        QTRY_VERIFY(!ui::Windows::instance<reports::StatiCli>());
        HeldStep::release();
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(Messages::shown().isEmpty());
    }

    // The monthly preview of a kind and year: the month's documents of that year, by their
    // document year; no month chosen, a message.
    void monthlyDocumentPreview() {
        // Number 1 is in the month and number 2 just after it. Number 3 is dated in October 2003
        // but numbered in 2002, so by document year it belongs to the print. The delivery note has
        // the right month but is of another kind.
        document(QStringLiteral("preventivi"), 1, QStringLiteral("2002-10-31"));
        document(QStringLiteral("preventivi"), 2, QStringLiteral("2002-11-01"));
        document(QStringLiteral("preventivi"), 3, QStringLiteral("2003-10-15"), 2002);
        document(QStringLiteral("ddt"), 4, QStringLiteral("2002-10-10"));
        auto* w = ui::Windows::open<reports::eledocumenti>();
        pickYear(w, 2002);
        w->command(3);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QTRY_COMPARE(column(grid, 0), (QStringList{"1", "2", "3"}));
        // Opens the print window, which must take over the kind and the year listed at this
        // moment.
        w->command(5);
        auto* print = ui::Windows::instance<reports::staeledoc>();
        QVERIFY(print);
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Preventivi"));
        QCOMPARE(print->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("2002"));
        print->findChild<QPushButton*>(QStringLiteral("Command3d1_1"))->click();
        // With no month chosen the user is told so and no preview opens.
        QCOMPARE(Messages::last().text, QStringLiteral("Selezionare un mese per la stampa !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(!report::Form2::instance());

        // The month buttons count from 0, so number 9 is October.
        print->findChild<QRadioButton*>(QStringLiteral("opti_9"))->setChecked(true);
        print->findChild<QPushButton*>(QStringLiteral("Command3d1_1"))->click();
        const QString printed = previewText();
        // Both October dates are there, 2002 and 2003, since the year is the one of the numbering.
        // November and the delivery note are not.
        QVERIFY2(printed.contains(QStringLiteral("Elenco Preventivi")) &&
                     printed.contains(QStringLiteral("31/10/2002")) &&
                     printed.contains(QStringLiteral("15/10/2003")) &&
                     !printed.contains(QStringLiteral("01/11/2002")) &&
                     !printed.contains(QStringLiteral("10/10/2002")),
                 qPrintable(printed));

        // Closing the print window closes the preview; the list's exit closes both.
        w->command(5);
        ui::Windows::instance<reports::staeledoc>()
            ->findChild<QPushButton*>(QStringLiteral("Command3d1_0"))
            ->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!report::Form2::instance());
        QVERIFY(!ui::Windows::instance<reports::staeledoc>());
        // The print window is opened again, so that the list's exit has something to close along
        // with itself.
        w->command(5);
        w->command(8);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ui::Windows::instance<reports::staeledoc>());
        QVERIFY(!ui::Windows::instance<reports::eledocumenti>());
    }

    // Each kind's formula, the month without a leading zero; each report reads it.
    void monthFormulas_data() {
        // The caption is the name by which a kind is looked up. The formula is compared letter by
        // letter, so its capitals count as well, and they differ from one kind to the next.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("formula");
        QTest::newRow("ddt") << "Documenti di Trasporto" << 3
                             << "{DdT.anno_fattura}=2002 and Month ({DdT.Data_fattura})=3";
        QTest::newRow("fatture") << "Fatture" << 1
                                 << "{fattura.anno_fattura}=2002 and Month ({Fattura.Data_fattura})=1";
        QTest::newRow("ricevute") << "Ricevute Fiscali" << 12
                                  << "{ricevuta.anno_fattura}=2002 and Month ({ricevuta.Data_fattura})=12";
        QTest::newRow("preventivi")
            << "Preventivi" << 10
            << "{Preventivi.anno_fattura}=2002 and Month ({Preventivi.Data_fattura})=10";
        QTest::newRow("ordini") << "Ordini da Cliente" << 6
                                << "{OrdCli.anno_fattura}=2002 and Month ({OrdCli.Data_fattura})=6";
    }
    void monthFormulas() {
        QFETCH(QString, caption);
        QFETCH(int, month);
        QFETCH(QString, formula);
        // A caption that belongs to no kind gives null, which is tested before the kind is used.
        const reports::DocumentListKind* kind = reports::documentListKind(caption);
        QVERIFY(kind);
        QCOMPARE(reports::monthFormula(*kind, 2002, month), formula);
        document(kind->table, 1, QStringLiteral("2002-%1-15").arg(month, 2, 10, QLatin1Char('0')));
        // The second document is in the following month of the same year; after December comes
        // January, as 12 % 12 + 1 = 1. Both have the year 2002, so only the month part of the
        // formula can leave this one out.
        document(kind->table, 2, QStringLiteral("2002-%1-15").arg(month % 12 + 1, 2, 10, QLatin1Char('0')));
        // Loads the kind's own report file and runs the formula on it, so a field name that the
        // report does not know would show here.
        const report::ReportDocument doc =
            report::ReportDocument::build(*m_db, report::ReportDefinition::load(kind->reportFile), formula);
        // Only the document of the month asked for is left. With both parts of the formula ignored
        // there would be two rows.
        QCOMPARE(doc.rows.rowCount(), 1);
    }
};

// Needs to stand after the class, with the generated code included below it, because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TestStatWindows)
#include "tst_statwindows.moc"
