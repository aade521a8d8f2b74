/*
 * Tests two input boxes that hand their text back through the global Modulo1::testoinput instead
 * of a return value. Each test starts with an old answer in that global, fills the field and, in
 * most cases, ends the box by a button, Return or the close box; the global must then hold the new
 * answer, or nothing after a cancel. Both boxes turn letters into capitals, but boxinputta2 also
 * refuses some characters and stops at 18.
 */
#include "platform/system/Modulo1.h"
#include "platform/ui/KeyFilterValidator.h"
#include "shell/boxinputta.h"
#include "shell/boxinputta2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Types text one character at a time, as a keyboard (or a bar-code reader) does.
void type(QLineEdit* field, const QString& text) {
    // A line edit inserts the text of the event, not its key code, so Key_unknown serves for
    // accented and non-Latin letters alike. sendEvent returns after the field has handled the
    // press, and the field needs no focus for it.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

} // namespace

class TestInputBoxes : public QObject {
    Q_OBJECT

private slots:
    // The old answer exposes a box that ends without writing the global: a test expecting an empty
    // string would find this text instead.
    void init() { Modulo1::testoinput = QStringLiteral("earlier answer"); }

    void textBoxTyping_data() {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("letters become capitals") << 50 << "rossi"
                                                 << "ROSSI";
        // This box leaves à as it is, while the code box tested further down turns è into È.
        QTest::newRow("accented letters keep their case") << 50 << "città"
                                                          << "CITTà";
        QTest::newRow("blanks and punctuation kept") << 50 << " d'angelo 3 "
                                                     << " D'ANGELO 3 ";
        QTest::newRow("maximum length") << 5 << "123456"
                                        << "12345";
    }
    void textBoxTyping() {
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        boxinputta box;
        // The limit is set from outside on the finished box, and before typing, so that the sixth
        // character of 123456 meets a full field of five.
        ui::setMaxLength(box.testo, maxLength);
        type(box.testo, typed);
        // A count of exactly 1 rules out that Return ends the box twice, say through the field and
        // again through a button.
        QSignalSpy finished(&box, &QDialog::finished);
        QTest::keyClick(box.testo, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(Modulo1::testoinput, answer);
    }

    void enterInEmptyBoxGivesEmptyAnswer() {
        boxinputta box;
        QTest::keyClick(box.testo, Qt::Key_Return);
        // A null QString equals an empty one, so this comparison accepts either.
        QCOMPARE(Modulo1::testoinput, QString());
    }

    void cancelAndCloseBoxGiveEmptyAnswer() {
        boxinputta box;
        type(box.testo, QStringLiteral("abc"));
        box.bottone[1]->click();
        QCOMPARE(Modulo1::testoinput, QString());
        QVERIFY(box.testo->text().isEmpty());

        // init runs once per test function, and the cancel above has already emptied the global,
        // so the second half needs its own old answer.
        Modulo1::testoinput = QStringLiteral("earlier answer");
        boxinputta2 codes;
        codes.show();
        type(codes.testo, QStringLiteral("A1"));
        codes.close(); // the window's close box
        QCOMPARE(Modulo1::testoinput, QString());
    }

    void escapeDoesNothing() {
        boxinputta box;
        box.show();
        type(box.testo, QStringLiteral("abc"));
        // A plain QDialog rejects on Escape; here the box must neither finish nor lose its text.
        QSignalSpy finished(&box, &QDialog::finished);
        QTest::keyClick(box.testo, Qt::Key_Escape);
        QCOMPARE(finished.count(), 0);
        QVERIFY(box.isVisible());
        QCOMPARE(box.testo->text(), QStringLiteral("ABC"));
    }

    void codeBoxFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        QTest::newRow("letters, digits, hyphen, slash, blank") << "ab-12/c 3"
                                                               << ""
                                                               << "AB-12/C 3";
        QTest::newRow("stop and plus refused, accented letters taken") << "a.b+cè"
                                                                       << ""
                                                                       << "ABCÈ";
        QTest::newRow("letters of every alphabet") << "àss ж中"
                                                   << ""
                                                   << "ÀSS Ж中";
        // Line breaks are taken out of the paste and do not cause its refusal: ab, break, 12
        // becomes AB12.
        QTest::newRow("pasted line break dropped") << ""
                                                   << "ab\r\n12"
                                                   << "AB12";
        QTest::newRow("nineteenth character refused") << "1234567890123456789"
                                                      << ""
                                                      << "123456789012345678";
        // Typing loses the refused character alone, but a paste is refused as a whole: a.b typed
        // gives AB, while AB.12 pasted after X leaves X.
        QTest::newRow("paste with a refused character") << "X"
                                                        << "AB.12"
                                                        << "X";
        QTest::newRow("clean paste") << ""
                                     << "art-12"
                                     << "ART-12";
    }
    void codeBoxFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        boxinputta2 box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Ricerca per Codice e/o con lettore BarCode"));
        type(box.testo, typed);
        // insert() adds the text at the cursor in one piece, behind what was typed, as a paste
        // does. An empty column means no paste in this row.
        if (!pasted.isEmpty()) box.testo->insert(pasted);
        box.bottone[0]->click();
        QCOMPARE(Modulo1::testoinput, answer);
    }

    void barCodeReaderEndsWithEnter() {
        boxinputta2 box;
        QSignalSpy finished(&box, &QDialog::finished);
        type(box.testo, QStringLiteral("8001234567890"));
        QTest::keyClick(box.testo, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Modulo1::testoinput, QStringLiteral("8001234567890"));
    }

    void eachOpeningStartsFromTheDesign() {
        auto first = std::make_unique<boxinputta>();
        first->setWindowTitle(QStringLiteral("Ricerca per nome"));
        first->Label->setText(QStringLiteral("Immettere nominativo da ricercare"));
        type(first->testo, QStringLiteral("rossi"));
        // The first box is destroyed before the second is built, so title, label and text can only
        // carry over if they are kept outside the object.
        first.reset();
        boxinputta second;
        QCOMPARE(second.windowTitle(), QStringLiteral("    "));
        QVERIFY(second.Label->text().isEmpty());
        QVERIFY(second.testo->text().isEmpty());
        QCOMPARE(second.bottone[0]->toolTip(), QStringLiteral("Conferma la selezione (Alt-O)"));
        QCOMPARE(second.bottone[1]->toolTip(), QStringLiteral("Annulla la selezione (Alt-X)"));
    }
};

QTEST_MAIN(TestInputBoxes)
#include "tst_inputboxes.moc"
