#include "HeldReads.h"
#include "HeldStep.h"
#include "ListsRead.h"
#include "Scratch.h"
#include "SlowRow.h"
#include "StoredRows.h"

#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/pickers/PickerLines.h"
#include "documents/pickers/Selezionafamixdocu.h"
#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using pickers::PickRequest;
using pickers::Selezionaartixdocu;
using pickers::Selezionafamixdocu;
using ui::Messages;

namespace {

// The input boxes, answered from a queue: an empty queue cancels.
struct InputScript {
    // Static because the boxes are created by a factory inside the picker's command, out of the
    // test's reach. Init empties the queue, so answers left over by one test do not reach the
    // next.
    static inline QStringList answers;
};

// Stands for both input boxes of the pickers. It needs no Q_OBJECT, having no signals or slots of
// its own; its timer calls a lambda.
class FakeInputBox : public QDialog {
public:
    // The child widgets get object names so that code holding only a QDialog can look them up.
    FakeInputBox() {
        (new QLabel(this))->setObjectName(QStringLiteral("Label"));
        testo = new QLineEdit(this);
        testo->setObjectName(QStringLiteral("testo"));
    }
    QLineEdit* testo;

protected:
    // Each showing uses up one answer. The reply is put off by a zero timer so that the box is
    // accepted or rejected from its running modal loop, after the showing is finished.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            if (InputScript::answers.isEmpty()) {
                reject();
                return;
            }
            testo->setText(InputScript::answers.takeFirst());
            accept();
        });
    }
};

// A document of any of the six kinds over its own tables, as an editor offers it to the pickers.
class TestTarget : public docframe::LineTarget {
public:
    // Inserts a header row of its own into the given table, so each target is a new, empty
    // document. It keeps a reference to the database and must be gone before cleanup resets it;
    // the tests hold targets as locals for that reason.
    TestTarget(db::Database& db, const QString& kind, const QString& header, const QString& lines)
        : m_db(db) {
        m_kind.windowClass = kind;
        m_kind.headerTable = header;
        m_kind.linesTable = lines;
        // Quotes and orders are never closed: their headers have no closed flag.
        const bool closable =
            db.scalar(QStringLiteral("select count(*) from pragma_table_info(?) where name = 'stampata'"),
                      {header})
                .toInt() > 0;
        // Set only where the header really has the column; otherwise the store would be told of a
        // field that does not exist.
        if (closable) m_kind.closedField = QStringLiteral("stampata");
        // Writing Null into an INTEGER PRIMARY KEY makes SQLite choose the next id, which is then
        // read back as the highest one.
        db.execute(QStringLiteral("Insert into [%1] ([id fattura]) values (null)").arg(header));
        m_id = db.scalar(QStringLiteral("Select max([id fattura]) from [%1]").arg(header)).toLongLong();
    }
    qint64 documentId() const override { return m_id; }
    qint64 partyId() const override { return 1; }
    QString kind() const override { return m_kind.windowClass; }
    QString importKind() const override { return {}; }
    bool inLire() const override { return lire; }
    bool vatExempt() const override { return exempt; }
    QString priceList() const override { return list; }
    // Passes on with an empty CopiedLines, so that both overloads store lines and count refreshes
    // in one place.
    QString appendLines(const QList<docframe::NewLine>& lines) override {
        return appendLines(lines, docframe::CopiedLines{});
    }
    // Writes through the real DocumentStore, so refusals and rollbacks are the real ones. An empty
    // string means that the lines were stored; only then is a refresh counted, as an editor would
    // redraw its lines.
    QString appendLines(const QList<docframe::NewLine>& lines, const docframe::CopiedLines& copied) override {
        const QString refused = docframe::DocumentStore(m_db, m_kind).appendLines(m_id, lines, copied);
        if (refused.isEmpty()) ++refreshes;
        return refused;
    }
    // Counts in the same number as a successful append, so a pick that did both would show 2.
    void refreshLines() override { ++refreshes; }

    // What the document offers to a picker. Change these before setTarget, whose result the
    // picker's boxes show.
    bool lire = false;
    bool exempt = false;
    QString list = QStringLiteral("1");
    int refreshes = 0;

private:
    db::Database& m_db;
    docframe::DocumentKind m_kind;
    qint64 m_id = 0;
};

// Ties a window class name to its header and lines tables; used both to create missing tables and
// to find where a pick was stored.
struct KindTables {
    const char* kind;
    const char* header;
    const char* lines;
};
const KindTables Kinds[] = {
    {"DFattura", "fattura", "fattura_voci"},        {"DRicevuta", "ricevuta", "ricevuta_voci"},
    {"DPreventivo", "preventivi", "preventi_voci"}, {"DOrdiCli", "ordcli", "ordcli_voci"},
    {"DOrdiFor", "ordifor", "ordifor_voci"},
};

} // namespace

class TestPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // The lines tables the other editors own, shaped as they are, where the schema lacks them.
    void createDocumentTables() {
        // The columns shared by the four lines tables below; each adds its own after them. The
        // supplier's lines get neither discount nor article reference, and only the receipt's get
        // prices with VAT, which the expected values rely on.
        const QString standard = QStringLiteral(
            "[id voce] INTEGER PRIMARY KEY AUTOINCREMENT, [id fattura] INTEGER, [codice] TEXT(18), "
            "[articolo] TEXT(250), [unità] TEXT(3), [qtà] REAL, [iva] REAL, [prezzo] REAL");
        const QStringList tables{
            QStringLiteral("ricevuta_voci (%1, [sconto] INTEGER, [importo] REAL, [rifarticolo] INTEGER, "
                           "[prezzoconiva] REAL, [importoconiva] REAL)")
                .arg(standard),
            QStringLiteral("preventi_voci (%1, [sconto] INTEGER, [importo] REAL, [rifarticolo] INTEGER)")
                .arg(standard),
            QStringLiteral("ordcli_voci (%1, [sconto] INTEGER, [importo] REAL, [rifarticolo] INTEGER)")
                .arg(standard),
            QStringLiteral("ordifor_voci (%1, [importo] REAL)").arg(standard),
        };
        // IF NOT EXISTS leaves alone any table the schema already made. The invoice lines are not
        // in the list, so they have to come from the schema.
        for (const QString& t : tables)
            m_db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + t);
        // Headers are created only where missing, and then with the closed flag; a header that the
        // schema made keeps its own columns, which TestTarget looks up.
        for (const KindTables& k : Kinds) {
            const QString header = QString::fromLatin1(k.header);
            if (!m_db->hasTable(header))
                m_db->execute(
                    QStringLiteral("CREATE TABLE [%1] ([id fattura] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[stampata] BOOLEAN DEFAULT 0)")
                        .arg(header));
        }
    }
    // Compares the name exactly. A name not in the table gives the first entry, the invoice's
    // tables, so a misspelt kind in a test would look at the wrong lines.
    static const KindTables& tablesOf(const QString& kind) {
        for (const KindTables& k : Kinds)
            if (kind == QLatin1String(k.kind)) return k;
        return Kinds[0];
    }
    // Each call adds one more header row. The kind goes in unchanged, while the tables come from
    // the lookup.
    std::unique_ptr<TestTarget> target(const QString& kind) {
        const KindTables& k = tablesOf(kind);
        return std::make_unique<TestTarget>(*m_db, kind, QString::fromLatin1(k.header),
                                            QString::fromLatin1(k.lines));
    }
    // Leaves the prices out; tests that need one set it afterwards by an update. The rate is a
    // QVariant so that an article without a rate can be stored as Null.
    qint64 addArticle(const QString& code, const QString& description, const QVariant& rate = 20,
                      bool composite = false) {
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, articolocomposto) "
                           "values (?, ?, 'PZ', ?, ?)"),
            {code, description, rate, composite});
        return m_db->scalar(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
    }
    // The unit is NR where articles have PZ, and no price is given. The last argument is the
    // component's own article, which must later show up as the line's rifarticolo.
    void addComponent(qint64 composite, const QString& description, double qty, qint64 article) {
        m_db->execute(
            QStringLiteral("Insert into articoli_famiglia ([id articolo], descrizione, [unità], [qtà], "
                           "rifarticolo) values (?, ?, 'NR', ?, ?)"),
            {composite, description, qty, article});
    }
    // The stored lines of a target, in their order: field -> value.
    QList<QVariantMap> lines(const QString& kind) {
        // Ids are handed out in rising order, so sorting by them gives the order in which the
        // lines were inserted.
        return storedRows(m_db, QStringLiteral("Select * from [%1] order by [id voce]")
                                    .arg(QString::fromLatin1(tablesOf(kind).lines)));
    }

    // The code of the picker's current article; none while its list is still to be read.
    static QString currentCode(const Selezionaartixdocu& p) {
        // Asking first whether there is a current row lets QTRY_COMPARE call this repeatedly while
        // a list is being read again.
        return p.list()->hasCurrent() ? p.list()->text(QStringLiteral("codice")) : QString();
    }

private slots:
    // Runs once for the whole class. The two box names are registered with the same fake, as modal
    // windows, so a picker's command waits in the box until the queue has answered.
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
        ui::Windows::registerFactory(QStringLiteral("boxinputta"), [] { return new FakeInputBox; },
                                     {.opening = ui::Opening::Modal});
        ui::Windows::registerFactory(QStringLiteral("boxinputta2"), [] { return new FakeInputBox; },
                                     {.opening = ui::Opening::Modal});
    }
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        // Comes after the schema is opened, because it only adds what the schema left out.
        createDocumentTables();
        Messages::startScript();
        InputScript::answers.clear();
    }
    // The order matters. A reading that is still held would keep waitForAll waiting, so both holds
    // are released first; the database is reset only when no reader is left, and the scratch place
    // goes last.
    void cleanup() {
        SlowRow::release();
        HeldStep::release();
        db::ReadAside::waitForAll();
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The line of one pick, by kind, currency, list, exemption and quantity: the net price and
    // amount, the prices with VAT of a receipt (VAT rounded per unit), the rate.
    void composedLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<bool>("composite");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QVariant>("price"); // the article's price in the list (Null: none)
        QTest::addColumn<QVariant>("rate");
        // expected: prezzo, importo, prezzoconiva, importoconiva, iva (Null: stored empty, or a field
        // the kind's lines do not have)
        QTest::addColumn<QVariantList>("expected");
        const QVariant none;
        // 12 x 2750 = 33000. An invoice line has no prices with VAT, hence the two Nulls.
        QTest::newRow("Lire list 2, composite of 12")
            << "DFattura" << true << "2" << false << true << 12 << QVariant(2750.0) << QVariant(20)
            << QVariantList{2750.0, 33000.0, none, none, 20.0};
        // 3 x 1.115 is 3.345, stored as 3.35: the amount of a composite is rounded to cents, but
        // the price keeps its three decimals.
        QTest::newRow("Euro 1,115 x 3 to cents")
            << "DPreventivo" << false << "1" << false << true << 3 << QVariant(1.115) << QVariant(20)
            << QVariantList{1.115, 3.35, none, none, 20.0};
        // A simple article is not rounded at all: 3.333 is both price and amount.
        QTest::newRow("Euro article keeps its decimals")
            << "DOrdiCli" << false << "3" << false << false << 1 << QVariant(3.333) << QVariant(10)
            << QVariantList{3.333, 3.333, none, none, 10.0};
        // Exemption sets the rate to 0 and leaves the price as it is.
        QTest::newRow("exempt") << "DFattura" << false << "1" << true << false << 1 << QVariant(5.0)
                                << QVariant(20) << QVariantList{5.0, 5.0, none, none, 0.0};
        // The article does have a price in list 1, yet without a list the line's price stays Null:
        // there is no falling back to list 1, and no zero in its place.
        QTest::newRow("no list, no price")
            << "DFattura" << true << "" << false << false << 1 << QVariant(5000.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        // A list outside 1 to 5 counts as no list. On a receipt the prices with VAT stay Null as
        // well.
        QTest::newRow("list 6, no price")
            << "DRicevuta" << true << "6" << false << false << 1 << QVariant(5000.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        QTest::newRow("invoice, list 6, no price")
            << "DFattura" << false << "6" << false << false << 1 << QVariant(5.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        QTest::newRow("customer order, list 0, no price")
            << "DOrdiCli" << false << "0" << false << false << 1 << QVariant(5.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        // The list is taken as written: " 3" is not trimmed to 3 and gives no price.
        QTest::newRow("quote, list with a blank, no price")
            << "DPreventivo" << false << " 3" << false << false << 1 << QVariant(5.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        QTest::newRow("customer order composite, no list, no price")
            << "DOrdiCli" << true << "" << false << true << 4 << QVariant(5000.0) << QVariant(10)
            << QVariantList{none, none, none, none, 10.0};
        QTest::newRow("receipt composite, list 6, no price")
            << "DRicevuta" << false << "6" << false << true << 2 << QVariant(5.0) << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        // Here the list is valid and the article's price is Null; the result is the same as
        // without a list.
        QTest::newRow("invoice, empty Lire price")
            << "DFattura" << true << "2" << false << false << 1 << none << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
        // A supplier order gets 0, not Null, although the article has a Euro price of 9.5. The
        // rate is still the article's.
        QTest::newRow("supplier order, Euro")
            << "DOrdiFor" << false << "" << false << true << 2 << QVariant(9.5) << QVariant(4)
            << QVariantList{0.0, 0.0, none, none, 4.0};
        // 999 x 1.04 is 1038.96, so 1039 whole Lire.
        QTest::newRow("receipt Lire 999 at 4")
            << "DRicevuta" << true << "1" << false << false << 1 << QVariant(999.0) << QVariant(4)
            << QVariantList{999.0, 999.0, 1039.0, 1039.0, 4.0};
        QTest::newRow("receipt Lire 2500 at 20")
            << "DRicevuta" << true << "1" << false << false << 1 << QVariant(2500.0) << QVariant(20)
            << QVariantList{2500.0, 2500.0, 3000.0, 3000.0, 20.0};
        // 7.49 x 1.20 is 8.988, so 8.99.
        QTest::newRow("receipt Euro 7,49 at 20")
            << "DRicevuta" << false << "1" << false << false << 1 << QVariant(7.49) << QVariant(20)
            << QVariantList{7.49, 7.49, 8.99, 8.99, 20.0};
        // 0.99 x 1.04 is 1.0296, so 1.03; the row also covers list 5, the last valid one.
        QTest::newRow("receipt Euro 0,99 at 4")
            << "DRicevuta" << false << "5" << false << false << 1 << QVariant(0.99) << QVariant(4)
            << QVariantList{0.99, 0.99, 1.03, 1.03, 4.0};
        // The unit price with VAT is rounded first, 8.99, and 4 x 8.99 is 35.96. VAT on the whole
        // amount, 29.96 x 1.20 = 35.952, would give 35.95, so the row fixes the order of the two
        // steps.
        QTest::newRow("receipt composite Euro x 4")
            << "DRicevuta" << false << "1" << false << true << 4 << QVariant(7.49) << QVariant(20)
            << QVariantList{7.49, 29.96, 8.99, 35.96, 20.0};
        // 4990 x 1.20 is 5988 exactly, and five of them are 29940.
        QTest::newRow("receipt composite Lire x 5")
            << "DRicevuta" << true << "1" << false << true << 5 << QVariant(4990.0) << QVariant(20)
            << QVariantList{4990.0, 24950.0, 5988.0, 29940.0, 20.0};
        // With no VAT to add, the prices with VAT equal the net ones.
        QTest::newRow("receipt exempt Euro")
            << "DRicevuta" << false << "1" << true << false << 1 << QVariant(3.99) << QVariant(20)
            << QVariantList{3.99, 3.99, 3.99, 3.99, 0.0};
        QTest::newRow("receipt, empty Euro price")
            << "DRicevuta" << false << "1" << false << false << 1 << none << QVariant(20)
            << QVariantList{none, none, none, none, 20.0};
    }
    // Stores one article with one price, picks it once and compares the single line written. The
    // price goes into the column of the list asked for, so a pick that read another column would
    // find nothing.
    void composedLine() {
        QFETCH(QString, kind);
        QFETCH(bool, lire);
        QFETCH(QString, list);
        QFETCH(bool, exempt);
        QFETCH(bool, composite);
        QFETCH(int, quantity);
        QFETCH(QVariant, price);
        QFETCH(QVariant, rate);
        QFETCH(QVariantList, expected);

        const qint64 article = addArticle(QStringLiteral("A1"), QStringLiteral("Vite"), rate, composite);
        // For a list that does not exist the price is put in list 1, so that a wrong fallback to
        // list 1 would be noticed.
        const bool known = QStringList{"1", "2", "3", "4", "5"}.contains(list);
        const QString field =
            (lire ? QStringLiteral("pre") : QStringLiteral("euro")) + (known ? list : QStringLiteral("1"));
        m_db->execute(QStringLiteral("Update articoli set [%1]=?").arg(field), {price});
        // The target keeps its defaults, Euro, list 1 and not exempt, whatever the row says. The
        // expected values can therefore come only from the request passed to addPicked.
        auto t = target(kind);
        const QString refused =
            pickers::addPicked(*m_db, *t, article,
                               {.kind = kind,
                                .priceList = list,
                                .currency = lire ? QStringLiteral("Lire") : QStringLiteral("Euro"),
                                .exempt = exempt,
                                .quantity = quantity,
                                .composite = composite});
        QCOMPARE(refused, QString());
        const QList<QVariantMap> stored = lines(kind);
        QCOMPARE(stored.size(), 1);
        const QVariantMap& line = stored.first();
        const QStringList fields{QStringLiteral("prezzo"), QStringLiteral("importo"),
                                 QStringLiteral("prezzoconiva"), QStringLiteral("importoconiva"),
                                 QStringLiteral("iva")};
        for (int i = 0; i < fields.size(); ++i) {
            // Not every kind has all five columns. A missing one is accepted only where the row
            // expects nothing.
            if (!line.contains(fields[i])) {
                QVERIFY(expected[i].isNull());
                continue;
            }
            const QVariant got = line.value(fields[i]);
            QVERIFY2(got.isNull() == expected[i].isNull(), qPrintable(fields[i]));
            if (!got.isNull()) QCOMPARE(got.toDouble(), expected[i].toDouble());
        }
        QCOMPARE(line.value(QStringLiteral("id fattura")).toLongLong(), t->documentId());
        QCOMPARE(line.value(QStringLiteral("codice")).toString(), QStringLiteral("A1"));
        QCOMPARE(line.value(QStringLiteral("articolo")).toString(), QStringLiteral("Vite"));
        QCOMPARE(line.value(QStringLiteral("qtà")).toDouble(), double(quantity));
        // The supplier's lines table has neither rifarticolo nor sconto; the other kinds must
        // store the article's id and a discount of 0.
        if (kind == QLatin1String("DOrdiFor")) {
            QVERIFY(!line.contains(QStringLiteral("rifarticolo")));
        } else {
            QCOMPARE(line.value(QStringLiteral("rifarticolo")).toLongLong(), article);
            QCOMPARE(line.value(QStringLiteral("sconto")).toInt(), 0);
        }
        // One pick is one append and so one refresh, not one per field or per step.
        QCOMPARE(t->refreshes, 1);
    }

    // Components follow the composite, in their order: quantity times the typed quantity, the
    // composite's rate (0 when exempt), their own article; no code, price, discount or amount (Null,
    // not the table's 0).
    void componentLines_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<double>("rate");
        // The expected rate is the composite's 20. The components' own articles have 4, so a line
        // that took its own article's rate would fail.
        QTest::newRow("invoice") << "DFattura" << false << 20.0;
        QTest::newRow("invoice exempt") << "DFattura" << true << 0.0;
        QTest::newRow("receipt") << "DRicevuta" << false << 20.0;
        // The supplier order keeps the rate of 20 even when the target and the request both say
        // exempt.
        QTest::newRow("supplier order ignores exemption") << "DOrdiFor" << true << 20.0;
    }
    // Picks six of a kit with two components and compares the three lines written. The components
    // get different quantities and articles, so a swapped order would be seen.
    void componentLines() {
        QFETCH(QString, kind);
        QFETCH(bool, exempt);
        QFETCH(double, rate);
        const qint64 screw = addArticle(QStringLiteral("V1"), QStringLiteral("Vite"), 4);
        const qint64 plug = addArticle(QStringLiteral("T1"), QStringLiteral("Tassello"), 4);
        const qint64 kit = addArticle(QStringLiteral("K1"), QStringLiteral("Kit"), 20, true);
        addComponent(kit, QStringLiteral("Vite"), 3, screw);
        addComponent(kit, QStringLiteral("Tassello"), 0.25, plug);
        // Only the kit gets a price; its components must stay without one.
        m_db->execute(QStringLiteral("Update articoli set pre1=1000 where codice='K1'"));
        auto t = target(kind);
        t->exempt = exempt;
        QCOMPARE(pickers::addPicked(*m_db, *t, kit,
                                    {.kind = kind,
                                     .priceList = "1",
                                     .currency = "Lire",
                                     .exempt = exempt,
                                     .quantity = 6,
                                     .composite = true}),
                 QString());
        const QList<QVariantMap> stored = lines(kind);
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].value(QStringLiteral("codice")).toString(), QStringLiteral("K1"));
        // Per piece times the six picked: 3 x 6 = 18 and 0.25 x 6 = 1.5. The fraction shows that
        // quantities are not cut to whole numbers.
        const double quantities[] = {18, 1.5};
        const qint64 articles[] = {screw, plug};
        // Starts at 1, because row 0 is the composite itself.
        for (int i = 1; i < 3; ++i) {
            const QVariantMap& c = stored[i];
            QCOMPARE(c.value(QStringLiteral("qtà")).toDouble(), quantities[i - 1]);
            QCOMPARE(c.value(QStringLiteral("iva")).toDouble(), rate);
            // The fields that must be there but Null. Those that exist only for some kinds are
            // added below, so that contains() can be required of each one.
            QStringList unpriced{QStringLiteral("codice"), QStringLiteral("prezzo"),
                                 QStringLiteral("importo")};
            if (kind != QLatin1String("DOrdiFor")) {
                QCOMPARE(c.value(QStringLiteral("rifarticolo")).toLongLong(), articles[i - 1]);
                unpriced << QStringLiteral("sconto");
            }
            if (kind == QLatin1String("DRicevuta"))
                unpriced << QStringLiteral("prezzoconiva") << QStringLiteral("importoconiva");
            for (const QString& f : unpriced)
                QVERIFY2(c.contains(f) && c.value(f).isNull(), qPrintable(f));
        }
    }

    // What writes nothing: a kind outside the six; a receipt line of an article without a rate (a
    // message says so); a component the table refuses takes its composite with it.
    void refusedPicksWriteNothing() {
        // An empty QVariant stores the rate as Null, which is not the same as a rate of 0.
        const qint64 noRate = addArticle(QStringLiteral("N1"), QStringLiteral("Senza aliquota"), QVariant());
        auto receipt = target(QStringLiteral("DRicevuta"));
        const PickRequest r{.kind = "DRicevuta", .priceList = "1", .currency = "Euro"};
        // A text that is not empty is the reason for the refusal. The receipt needs the rate to
        // work out its prices with VAT.
        QVERIFY(!pickers::addPicked(*m_db, *receipt, noRate, r).isEmpty());
        QVERIFY(lines(QStringLiteral("DRicevuta")).isEmpty());
        // With exemption the rate is no longer needed, and the same article is accepted.
        receipt->exempt = true;
        QCOMPARE(pickers::addPicked(*m_db, *receipt, noRate,
                                    {.kind = "DRicevuta", .priceList = "1", .exempt = true}),
                 QString());
        QCOMPARE(lines(QStringLiteral("DRicevuta")).size(), 1);

        const qint64 article = addArticle(QStringLiteral("A1"), QStringLiteral("Vite"));
        auto invoice = target(QStringLiteral("DFattura"));
        // A kind that is not known exactly, here by one letter or by its case, writes nothing and
        // still returns an empty string. An empty result alone does not prove that a line was
        // stored, which is why the table and the refresh count are checked as well.
        QCOMPARE(pickers::addPicked(*m_db, *invoice, article, {.kind = "DFatture", .priceList = "1"}),
                 QString());
        QCOMPARE(pickers::addPicked(*m_db, *invoice, article, {.kind = "dfattura", .priceList = "1"}),
                 QString());
        QVERIFY(lines(QStringLiteral("DFattura")).isEmpty());
        QCOMPARE(invoice->refreshes, 0);

        const qint64 kit = addArticle(QStringLiteral("K1"), QStringLiteral("Kit"), 20, true);
        addComponent(kit, QStringLiteral("Vite"), 1, article);
        // The component that will be refused comes last, after the composite and a good component,
        // so there are earlier lines to be taken back.
        addComponent(kit, QStringLiteral("Rotta"), 7, article);
        // Makes the database itself refuse a line with quantity 7, part way through the pick. The
        // table must then be empty again, so the lines of one pick are stored together or not at
        // all.
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER refuse_seven BEFORE INSERT ON fattura_voci WHEN NEW.[qtà]=7 "
                           "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
        QVERIFY(!pickers::addPicked(*m_db, *invoice, kit,
                                    {.kind = "DFattura", .priceList = "1", .composite = true})
                     .isEmpty());
        QVERIFY(lines(QStringLiteral("DFattura")).isEmpty());
    }

    // The simple articles A01..A60 ("Vite 1".."Vite 60"), read through a view that picks them by
    // `held` (SlowRow, HeldStep).
    void heldArticles(const QString& held) {
        // The number is padded to two digits, so the order by code is the order of creation: A01,
        // A02 and so on to A60.
        for (int n = 1; n <= 60; ++n)
            addArticle(QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Vite %1").arg(n));
        // From here on rows are stored under articoli_tenuti, as pickerReadAside does, while the
        // picker goes on reading articoli.
        holdTable(*m_db, QStringLiteral("articoli"), QStringLiteral("articoli_tenuti"), held);
    }

    // The picker's list is read off the window's thread: while the reading holds at its first row, the
    // picker is drawn with no row and takes the keys; what they asked for is done on the articles of
    // the moment the reading began once they are read (one stored meanwhile not among them): the
    // letters typed find their row, a confirm adds the row then current, a code asked for by Alt+B is
    // found; nothing is refused only because the rows were not there yet. Alt+B lists the articles by
    // code again, as it always did, so the one stored meanwhile is listed then.
    void pickerReadAside_data() {
        QTest::addColumn<QString>("command"); // "type", "confirm" (Alt+O) or "code" (Alt+B)
        QTest::addColumn<QString>("keys");    // typed into the list, or answered to the code's box
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("added"); // the codes of the lines added
        QTest::addColumn<int>("listed");
        // The three letters come while there are no rows; the search must be made with the whole
        // text once the rows are there.
        QTest::newRow("letters typed") << "type"
                                       << "a12"
                                       << "A12" << QStringList{} << 60;
        // "a" alone would stop at A01; "a3" has A30 as its first match, so the text typed last is
        // the one that counts.
        QTest::newRow("letters typed, the latest text") << "type"
                                                        << "a3"
                                                        << "A30" << QStringList{} << 60;
        // The confirm is kept until there is a current row, which is the first one, A01.
        QTest::newRow("confirm") << "confirm"
                                 << ""
                                 << "A01" << QStringList{"A01"} << 60;
        // Lists 61 and not 60, because the search by code reads the list again and finds the
        // article stored meanwhile.
        QTest::newRow("code") << "code"
                              << "a07"
                              << "A07" << QStringList{} << 61;
    }
    void pickerReadAside() {
        // Holds the reading, gives one command, checks that nothing has happened yet, then lets
        // the reading go and checks the outcome. The row names the command; the shared part before
        // and after it is the same for all.
        QFETCH(QString, command);
        QFETCH(QString, keys);
        heldArticles(QStringLiteral("slow_row([id articolo]) = 1"));
        // Armed before the picker exists, because its reading may begin as soon as it is
        // constructed.
        SlowRow::arm(1);
        auto t = target(QStringLiteral("DFattura"));
        Selezionaartixdocu p;
        // The picker is created directly here, not by the window registry, so the Alt keys have to
        // be installed by hand.
        ui::installAccessKeys(&p);
        p.setTarget(*t);
        QVERIFY(shownActive(&p));
        // From this point the reader is known to be stopped, so the checks that follow do not
        // depend on timing.
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(p.grid->isVisible());
        QCOMPARE(p.grid->model()->rowCount(), 0);
        // The keys are sent to the grid; it must have the focus although it is empty.
        QCOMPARE(QApplication::focusWidget(), p.grid);
        // Stored after the reading began. A00 would sort first, so if it were wrongly listed, the
        // confirm would add it instead of A01.
        m_db->execute(QStringLiteral("INSERT INTO articoli_tenuti (codice, descrizione, articolocomposto) "
                                     "VALUES ('A00', 'Nuova', 0)"));
        if (command == u"type") {
            QTest::keyClicks(p.grid, keys);
        } else if (command == u"confirm") {
            QTest::keyClick(p.grid, Qt::Key_O, Qt::AltModifier);
        } else {
            InputScript::answers << keys;
            QTest::keyClick(p.grid, Qt::Key_B, Qt::AltModifier);
            QTRY_VERIFY(InputScript::answers.isEmpty()); // the code is asked while the list reads
        }
        // The command has been given, but the list is still empty and no line is written: it is
        // waiting, not lost and not refused.
        QCOMPARE(p.grid->model()->rowCount(), 0);
        QVERIFY(lines(QStringLiteral("DFattura")).isEmpty());

        SlowRow::release();
        QTRY_VERIFY(listsRead(&p));
        QTEST(p.list()->recordCount(), "listed");
        QTEST(currentCode(p), "current");
        // The grid's selection and the list's position are kept apart and must point to the same
        // row.
        QCOMPARE(p.grid->currentIndex().row(), p.list()->absolutePosition());
        QStringList added;
        for (const QVariantMap& line : lines(QStringLiteral("DFattura")))
            added << line.value(QStringLiteral("codice")).toString();
        QTEST(added, "added");
        // No message at all: a command given too early must not be answered with "not found".
        QVERIFY(Messages::shown().isEmpty());
    }

    // Closing the picker (Alt+X) while its list reads closes it at once, as the documents' lines open
    // it; the reading ends there and leaves nothing open on the file: the journal folds back whole.
    void pickerClosedWhileRead() {
        // This condition holds the reading without looking at a column, and the number of steps
        // taken is counted for the check at the end.
        heldArticles(QStringLiteral("held_step() = 1"));
        HeldStep::reset();
        auto t = target(QStringLiteral("DFattura"));
        bool drawn = false;
        QElapsedTimer opened;
        // The picker runs in a modal loop that blocks this function, so the test has to act from a
        // timer that fires inside that loop.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // Until the picker is the active modal window there is nothing to do, and the next
            // tick tries again.
            auto* p = qobject_cast<Selezionaartixdocu*>(QApplication::activeModalWidget());
            if (!p) return;
            if (!opened.isValid()) opened.start();
            // Waits for the reading to be held before closing. If that does not happen within five
            // seconds, the picker is closed all the same, so that the test fails at its checks and
            // does not hang.
            if (!HeldStep::waiting()) {
                if (opened.hasExpired(5000)) p->reject(); // the list was read before the picker showed
                return;
            }
            // Stopped before the key is sent, so that a later tick cannot press it twice.
            poll.stop();
            // Noted now, because the window no longer exists when the checks are made.
            drawn = p->grid->isVisible() && p->grid->model()->rowCount() == 0;
            QTest::keyClick(p->grid, Qt::Key_X, Qt::AltModifier);
        });
        poll.start(10);
        // Returns only when the picker has closed. The target is handed over in the function given
        // to it.
        ui::Windows::execWith<Selezionaartixdocu>([&](Selezionaartixdocu& p) { p.setTarget(*t); });
        QVERIFY(drawn);
        QVERIFY(HeldStep::waiting()); // closed while the reading still held
        HeldStep::release();
        // The reader must have ended before the journal is looked at, since an open reading would
        // keep it from folding back.
        db::ReadAside::waitForAll();
        // At most two steps out of sixty articles: the reading stopped soon after it was let go
        // and did not run to the end of the list.
        QVERIFY2(HeldStep::calls() <= 2, qPrintable(QString::number(HeldStep::calls())));
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(lines(QStringLiteral("DFattura")).isEmpty());
        QVERIFY(Messages::shown().isEmpty());
    }

    // The picker opens as wide as the descriptions of its first rows ask: opened while its list is
    // read aside, as wide as when they were there at its first showing (its list read in a write).
    void openingWidthFromTheFirstRows() {
        // Forty letters M make a description wide enough to push the picker beyond its minimum
        // width.
        for (int n = 0; n < 50; ++n)
            addArticle(QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')), QString(40, QLatin1Char('M')));
        auto t = target(QStringLiteral("DFattura"));
        int rowsAtShowing = 0;
        {
            // Inside a write the list is read on the spot, so this picker has its rows at the
            // first showing and gives the width to compare with. The block ends both picker and
            // transaction, so the second picker reads aside again.
            db::Transaction write(*m_db);
            Selezionaartixdocu p;
            p.setTarget(*t);
            QVERIFY(shownActive(&p));
            rowsAtShowing = p.width();
        }
        Selezionaartixdocu p;
        p.setTarget(*t);
        QVERIFY(shownActive(&p));
        // Without this the comparison would prove nothing: two pickers at their minimum width
        // would be equal too.
        QVERIFY(rowsAtShowing > p.minimumWidth());
        // The width is tried repeatedly, because it can grow only when the first rows have
        // arrived.
        QTRY_COMPARE(p.width(), rowsAtShowing);
    }

    // The article picker: non-composite articles by code, the hand-over boxes from the target, each
    // confirm one more line while the picker stays open.
    void articlePickerConfirms() {
        // Stored out of order and with mixed case. "a1" has to come before "B2", which needs an
        // order that ignores case; the composite K1 must not be listed.
        addArticle(QStringLiteral("B2"), QStringLiteral("Bullone"));
        addArticle(QStringLiteral("K1"), QStringLiteral("Kit"), 20, true);
        addArticle(QStringLiteral("a1"), QStringLiteral("Anello"));
        auto t = target(QStringLiteral("DFattura"));
        // Set before setTarget, which carries them over into the picker's boxes checked below.
        t->lire = true;
        t->list = QStringLiteral("2");
        Selezionaartixdocu p;
        p.setTarget(*t);
        QCOMPARE(p.windowTitle(), QStringLiteral("Seleziona Articolo per Documenti"));
        QCOMPARE(p.Text1->text(), QStringLiteral("2"));
        QCOMPARE(p.Text2->text(), QStringLiteral("DFattura"));
        QCOMPARE(p.Text3->text(), QStringLiteral("Lire"));
        QVERIFY(!p.Check1->isChecked());
        QTRY_VERIFY(listsRead(&p));
        // Two of the three articles, the composite being left out.
        QCOMPARE(p.list()->recordCount(), 2);
        QCOMPARE(p.list()->text(QStringLiteral("codice")), QStringLiteral("a1"));
        const QAbstractItemModel* shown = p.findChild<QTableView*>(QStringLiteral("grid"))->model();
        QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
        p.show();
        // The same row is confirmed twice: the second confirm adds another line and neither closes
        // the picker nor changes the first.
        p.run(Selezionaartixdocu::Confirm);
        p.run(Selezionaartixdocu::Confirm);
        QVERIFY(p.isVisible());
        const QList<QVariantMap> stored = lines(QStringLiteral("DFattura"));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].value(QStringLiteral("codice")).toString(), QStringLiteral("a1"));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Keys typed in the list find the first row whose sorted column starts with them: the code while
    // the list is by code (digits too, any case), the description once Alt+2 sorts
    // by it; a text that starts no row leaves the current one; a pause starts a new text.
    void typedKeysFindInTheSortedColumn_data() {
        QTest::addColumn<bool>("byDescription");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current"); // the current row's code
        // By code the rows are *X, 123, D400, D410, G7, so "d" stops at D400.
        QTest::newRow("code, one letter") << false << "d"
                                          << "D400";
        // The letters build up one text; if each were searched for alone, the last one, "1", would
        // lead to 123.
        QTest::newRow("code, letters in a row") << false << "d41"
                                                << "D410";
        QTest::newRow("code, digits") << false << "12"
                                      << "123";
        // No code starts with Z, so the first row, *X, stays current.
        QTest::newRow("code, none") << false << "Z"
                                    << "*X";
        // G7 is found through its description, Guarnizione.
        QTest::newRow("description") << true << "gu"
                                     << "G7";
        // "d" finds Dado, the article D400; "d4" starts no description, so the row stays there,
        // although a code D410 exists.
        QTest::newRow("description, not the code") << true << "d41"
                                                   << "D400";
    }
    // Types into the sorted list, checks the row found, then waits and types one more letter to
    // see that a new text begins.
    void typedKeysFindInTheSortedColumn() {
        QFETCH(bool, byDescription);
        QFETCH(QString, typed);
        for (const auto& [code, description] : QList<std::pair<QString, QString>>{{"D410", "Dado largo"},
                                                                                  {"D400", "Dado"},
                                                                                  {"123", "Anello"},
                                                                                  {"*X", "Bullone"},
                                                                                  {"G7", "Guarnizione"}})
            addArticle(code, description);
        auto t = target(QStringLiteral("DFattura"));
        Selezionaartixdocu p;
        ui::installAccessKeys(&p); // as the window registry opens it
        p.setTarget(*t);
        p.show();
        // Key clicks and focus need an active window, so the test waits for it before checking who
        // has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&p));
        QCOMPARE(QApplication::focusWidget(), p.grid);
        QTRY_VERIFY(listsRead(&p));
        if (byDescription) {
            QTest::keyClick(p.grid, Qt::Key_2, Qt::AltModifier);
            // Sorting reads the list again. Waiting for its first row, Anello, makes sure that the
            // keys are tried on the new order.
            QTRY_COMPARE(currentCode(p), QStringLiteral("123")); // Anello first
        }
        QTRY_COMPARE(QApplication::focusWidget(), p.grid);
        QTest::keyClicks(p.grid, typed);
        QTEST(p.list()->text(QStringLiteral("codice")), "current");
        QCOMPARE(p.grid->currentIndex().row(), p.list()->absolutePosition());
        // Waits a little longer than the interval Qt uses to join keys into one text. Without it
        // the next letter would be added to the old text, "d" and "1" giving "d1", and find
        // nothing.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(p.grid, byDescription ? QStringLiteral("b") : QStringLiteral("1"));
        QCOMPARE(p.list()->text(QStringLiteral("codice")), byDescription ? QStringLiteral("*X") : "123");
    }

    // Searches bind what was typed: the code is a literal prefix in code order whatever the case; the
    // description keeps its wildcards, an apostrophe matches any one character, a lone "[" is literal.
    void articlePickerSearches_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // the list's codes, the current one first
        QTest::addColumn<QString>("message");
        // Codes are compared as text, so VT10 comes before VT2 and is the first match.
        QTest::newRow("code prefix, any case") << true << false << "vt" << QStringList{"VT10"} << "";
        // A failed search by code leaves the first row in code order current, AB[1.
        QTest::newRow("code not found") << true << false << "ZZ" << QStringList{"AB[1"}
                                        << "Articolo con questo Codice non presente in archivio !";
        QTest::newRow("code with bracket literal") << true << false << "AB[" << QStringList{"AB[1"} << "";
        // The list is put in the order of descriptions, where "Vite x 10" comes before "Vite x 2".
        QTest::newRow("description begins") << false << false << "vite" << QStringList{"VT10"} << "";
        QTest::newRow("description apostrophe") << false << false << "dell'" << QStringList{"DX"} << "";
        // The current row is now DX, the first by description, where the failed code search stayed
        // on AB[1: the search sorts the list even when it finds nothing.
        QTest::newRow("description not found")
            << false << false << "zz" << QStringList{"DX"}
            << "Articolo con questa Descrizione non presente in archivio !";
        // With the box ticked the list is cut down to the matches, in code order; the bracket
        // article has no x in its description.
        QTest::newRow("contains, by code") << false << true << "x" << QStringList{"DX", "VT10", "VT2"} << "";
        // The star stands for any run of characters, here the " x " between the two parts.
        QTest::newRow("contains star") << false << true << "vite*10" << QStringList{"VT10"} << "";
        QTest::newRow("contains lone bracket") << false << true << "[" << QStringList{"AB[1"} << "";
        // A ticked search that finds nothing leaves the list empty and shows no message, unlike
        // the two searches above.
        QTest::newRow("contains nothing") << false << true << "nessuno" << QStringList{} << "";
    }
    void articlePickerSearches() {
        QFETCH(bool, byCode);
        QFETCH(bool, contains);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        addArticle(QStringLiteral("VT2"), QStringLiteral("Vite x 2"));
        addArticle(QStringLiteral("VT10"), QStringLiteral("Vite x 10"));
        addArticle(QStringLiteral("DX"), QStringLiteral("Dell'Orto x"));
        addArticle(QStringLiteral("AB[1"), QStringLiteral("Staffa [A]"));
        // No target is set: searching does not need a document.
        Selezionaartixdocu p;
        // The first reading has to be over, so that the searches are tried on a full list.
        QTRY_VERIFY(listsRead(&p));
        p.Check1->setChecked(contains);
        InputScript::answers << typed;
        if (byCode)
            p.searchByCode();
        else
            p.run(Selezionaartixdocu::SearchByDescription);
        // A search may read the list again, so its result is looked at only after that reading.
        QTRY_VERIFY(listsRead(&p));
        QCOMPARE(Messages::shown().isEmpty() ? QString() : Messages::last().text, message);
        // A ticked search is judged by the whole list it leaves; the others only by the row that
        // becomes current.
        if (contains) {
            QStringList codes;
            for (int i = 0; i < p.list()->recordCount(); ++i)
                codes << p.list()->valueAt(i, p.list()->fieldIndex(QStringLiteral("codice"))).toString();
            QCOMPARE(codes, expected);
        } else {
            QCOMPARE(p.list()->text(QStringLiteral("codice")), expected.first());
        }
    }

    // After a ticked search that found nothing, searches and confirm do nothing until a sort
    // brings the articles back; a cancelled search leaves the list it reset.
    void emptyListWaitsForASort() {
        // One article is enough: the list goes from one row to none and back.
        addArticle(QStringLiteral("A1"), QStringLiteral("Vite"));
        auto t = target(QStringLiteral("DFattura"));
        Selezionaartixdocu p;
        p.setTarget(*t);
        p.Check1->setChecked(true);
        InputScript::answers << QStringLiteral("nessuno");
        QTRY_VERIFY(listsRead(&p));
        p.run(Selezionaartixdocu::SearchByDescription);
        QTRY_VERIFY(listsRead(&p));
        QCOMPARE(p.list()->recordCount(), 0);
        // This answer must stay in the queue. If the search opened its box on the empty list, the
        // box would take it and the count below would be 0.
        InputScript::answers << QStringLiteral("A");
        p.searchByCode();
        p.run(Selezionaartixdocu::Confirm);
        QCOMPARE(InputScript::answers.size(), 1); // the code box never opened
        QVERIFY(lines(QStringLiteral("DFattura")).isEmpty());
        // Sorting reads all the articles again and so drops the restriction left by the search.
        p.run(Selezionaartixdocu::SortByDescription);
        QTRY_COMPARE(p.list()->recordCount(), 1);
        p.run(Selezionaartixdocu::Confirm);
        QCOMPARE(lines(QStringLiteral("DFattura")).size(), 1);
    }

    // The composite picker: composites only, the components of the current one, the quantity box
    // (empty counts as 1, 0 accepted), the description search within the list as it stands.
    void compositePicker() {
        // The kits are named so that the two orders disagree: KA is Beta kit and KB is Alfa kit.
        // By code KA is first, so a search for "alfa" has to move to the second row.
        const qint64 screw = addArticle(QStringLiteral("V1"), QStringLiteral("Vite"), 4);
        const qint64 kitB = addArticle(QStringLiteral("KB"), QStringLiteral("Alfa kit"), 20, true);
        const qint64 kitA = addArticle(QStringLiteral("KA"), QStringLiteral("Beta kit"), 10, true);
        addComponent(kitA, QStringLiteral("Vite di A"), 2, screw);
        addComponent(kitB, QStringLiteral("Vite di B"), 5, screw);
        addComponent(kitB, QStringLiteral("Dado di B"), 1, screw);
        // Gives all articles the same Euro price; the target is in Euro with list 1 by default.
        m_db->execute(QStringLiteral("Update articoli set euro1 = 2.5"));
        auto t = target(QStringLiteral("DRicevuta"));
        Selezionafamixdocu p;
        p.setTarget(*t);
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("Seleziona Famiglia x Documenti"));
        QCOMPARE(p.Text4->text(), QStringLiteral("1"));
        // Covers both lists, the composites and the components of the current one.
        QTRY_VERIFY(listsRead(&p));
        QCOMPARE(p.list()->recordCount(), 2);
        QCOMPARE(p.list()->text(QStringLiteral("codice")), QStringLiteral("KA"));
        // KA has one component and KB two, so the count alone shows whose components are listed.
        QCOMPARE(p.components()->recordCount(), 1);
        QCOMPARE(p.components()->text(QStringLiteral("Descrizione")), QStringLiteral("Vite di A"));

        // Letters and a fourth digit do not get in.
        QTest::keyClicks(p.Text4, QStringLiteral("x2,-"));
        // Of "x2,-" only the 2 gets in, and it is added to the 1 already there.
        QCOMPARE(p.Text4->text(), QStringLiteral("12"));
        p.Text4->clear();
        QTest::keyClicks(p.Text4, QStringLiteral("1234"));
        QCOMPARE(p.Text4->text(), QStringLiteral("123"));

        // Searched in code order: "Alfa" is found and its components follow.
        InputScript::answers << QStringLiteral("alfa");
        p.run(Selezionaartixdocu::SearchByDescription);
        // The list keeps its code order here; only the current row moves, and the components are
        // read for it.
        QCOMPARE(p.list()->text(QStringLiteral("codice")), QStringLiteral("KB"));
        QCOMPARE(p.components()->recordCount(), 2);
        // A cancelled search changes nothing.
        p.run(Selezionaartixdocu::SearchByDescription);
        QCOMPARE(p.list()->text(QStringLiteral("codice")), QStringLiteral("KB"));

        p.Text4->clear();
        // An empty quantity is filled in as 1 by the confirm itself, so the box shows what was
        // used.
        p.run(Selezionaartixdocu::Confirm);
        QCOMPARE(p.Text4->text(), QStringLiteral("1"));
        // Zero is a valid quantity and must not be treated like an empty box.
        p.Text4->setText(QStringLiteral("0"));
        p.run(Selezionaartixdocu::Confirm);
        const QList<QVariantMap> stored = lines(QStringLiteral("DRicevuta"));
        // Two confirms of a kit with two components: 2 x (1 + 2) = 6 lines. Rows 0 to 2 belong to
        // the first confirm, 3 to 5 to the second.
        QCOMPARE(stored.size(), 6);
        QCOMPARE(stored[0].value(QStringLiteral("codice")).toString(), QStringLiteral("KB"));
        // 2.5 plus 20% VAT is 3.00.
        QCOMPARE(stored[0].value(QStringLiteral("prezzoconiva")).toDouble(), 3.0);
        QCOMPARE(stored[1].value(QStringLiteral("articolo")).toString(), QStringLiteral("Vite di B"));
        QCOMPARE(stored[1].value(QStringLiteral("qtà")).toDouble(), 5.0);
        // Row 3 is the composite of the second confirm, stored with quantity 0 and so with amount
        // 0.
        QCOMPARE(stored[3].value(QStringLiteral("qtà")).toDouble(), 0.0);
        QCOMPARE(stored[3].value(QStringLiteral("importo")).toDouble(), 0.0);
        QVERIFY(Messages::shown().isEmpty());

        // The composite picker has a message of its own for a failed search, not the article
        // picker's text.
        InputScript::answers << QStringLiteral("gamma");
        p.run(Selezionaartixdocu::SearchByDescription);
        QCOMPARE(Messages::last().text, QStringLiteral("Articolo non presente in archivio !"));
    }
};

// Supplies main with an application object for the windows; the .moc file follows because
// TestPickers is declared in this source file.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
