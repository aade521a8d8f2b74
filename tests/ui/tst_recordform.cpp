/*
 * These tests bind Qt input controls to the fields of one table through ui::RecordForm and check
 * both directions: load() fills the controls from the recordset's current row, store() puts their
 * contents into the row being edited. Each test starts from a new table with one full row and one
 * empty row. Storing needs edit() before it and update() after it, and refresh() precedes the
 * checks so that they read what the table holds.
 */
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestRecordForm : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("t.mdb"));
        m_db->execute(QStringLiteral("create table card (id integer primary key autoincrement, nome text(10), "
                                     "importo double, data datetime, attivo bit, note memo)"));
        m_db->execute(QStringLiteral("insert into card (nome, importo, data, attivo, note) "
                                     "values ('ROSSI', 1234.5, '2001-03-05', 1, 'riga uno')"));
        // Apart from its automatic id this row is Null in every column, which gives load() its
        // Null cases.
        m_db->execute(QStringLiteral("insert into card (nome) values (null)"));
    }
    void cleanup() {
        m_db.reset();
        m_scratch.reset();
    }

    void loadShowsRowAndNullText() {
        // The controls are declared before the form, which is given their addresses, so they are
        // destroyed after it.
        QLineEdit nome, importo, data;
        QCheckBox attivo;
        QPlainTextEdit note;
        ui::RecordForm form;
        // Only this binding has a text for Null. On the second row `nome` therefore reads "-"
        // while `importo`, bound without one, reads empty.
        form.bind({.control = &nome, .field = QStringLiteral("nome"), .nullText = QStringLiteral("-")});
        form.bind({.control = &importo, .field = QStringLiteral("importo")});
        form.bind({.control = &data, .field = QStringLiteral("data")});
        form.bind({.control = &attivo, .field = QStringLiteral("attivo")});
        form.bind({.control = &note, .field = QStringLiteral("note")});
        db::Recordset rs(m_db, QStringLiteral("card"));
        form.load(rs);
        QCOMPARE(nome.text(), QStringLiteral("ROSSI"));
        QCOMPARE(data.text(), QStringLiteral("05/03/2001"));
        QVERIFY(attivo.isChecked());
        QCOMPARE(note.toPlainText(), QStringLiteral("riga uno"));
        rs.moveNext();
        form.load(rs);
        QCOMPARE(nome.text(), QStringLiteral("-"));
        QCOMPARE(importo.text(), QString());
        // The first row had ticked the box, so a Null must clear it actively and not merely leave
        // it alone.
        QVERIFY(!attivo.isChecked());
    }

    void storeWritesItalianTextAndFiltersKeys() {
        QLineEdit nome, importo;
        QComboBox combo;
        combo.setEditable(true);
        ui::RecordForm form;
        form.bind({.control = &nome, .field = QStringLiteral("nome"), .filter = ui::KeyFilter::UpperCase,
                   .maxLength = 10});
        form.bind({.control = &importo, .field = QStringLiteral("importo"), .filter = ui::KeyFilter::DigitsComma});
        form.bind({.control = &combo, .field = QStringLiteral("note")});
        // Typed key by key so that the filters and the length limit act. The 13 characters
        // "bianchi verdi" become capitals and stop at ten, "BIANCHI VE"; in "12a,5" the letter is
        // dropped, and "12,5" is stored as 12.5.
        QTest::keyClicks(&nome, QStringLiteral("bianchi verdi"));
        QTest::keyClicks(&importo, QStringLiteral("12a,5"));
        combo.setEditText(QStringLiteral("nota"));
        db::Recordset rs(m_db, QStringLiteral("card"));
        rs.edit();
        form.store(rs);
        rs.update();
        rs.refresh();
        QCOMPARE(rs.text(QStringLiteral("nome")), QStringLiteral("BIANCHI VE"));
        QCOMPARE(rs.number(QStringLiteral("importo")), 12.5);
        QCOMPARE(rs.text(QStringLiteral("note")), QStringLiteral("nota"));
    }

    void storeRefusesTextThatIsNotANumber() {
        QLineEdit importo;
        ui::RecordForm form;
        form.bind({.control = &importo, .field = QStringLiteral("importo")});
        // This binding has no key filter and setText() sends no keys, so the word reaches store(),
        // which has to refuse it itself.
        importo.setText(QStringLiteral("dodici"));
        db::Recordset rs(m_db, QStringLiteral("card"));
        rs.edit();
        QVERIFY_THROWS_EXCEPTION(db::DbError, form.store(rs));
        // The failed store leaves the edit open; it is dropped before the row is read again and
        // found with its 1234.5 from init().
        rs.cancelUpdate();
        rs.refresh();
        QCOMPARE(rs.number(QStringLiteral("importo")), 1234.5);
    }

    // An emptied field writes its empty value where it has one, Null where it has none.
    void storeWritesEmptyValueOrNull() {
        // The form is never loaded, so both controls are empty when stored, while the row still
        // holds 1234.5 and a date. Both columns must therefore change: to 0 and to Null.
        QLineEdit importo, data;
        ui::RecordForm form;
        form.bind({.control = &importo, .field = QStringLiteral("importo"), .emptyValue = 0});
        form.bind({.control = &data, .field = QStringLiteral("data")});
        db::Recordset rs(m_db, QStringLiteral("card"));
        rs.edit();
        form.store(rs);
        rs.update();
        rs.refresh();
        QVERIFY(!rs.isNull(QStringLiteral("importo")));
        QCOMPARE(rs.number(QStringLiteral("importo")), 0.0);
        QVERIFY(rs.isNull(QStringLiteral("data")));
    }

private:
    // Members are destroyed in reverse order, so the database goes before the Scratch here too, as
    // in cleanup().
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
};

QTEST_MAIN(TestRecordForm)
#include "tst_recordform.moc"
