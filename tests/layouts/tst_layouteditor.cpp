/*
 * Tests the editor of print layouts, its picker of voices and its preview against a formats
 * database opened for each test. Tests put voices into a layout table by SQL or through the
 * picker, work the editor by clicks and keys, then compare its boxes and messages with the stored
 * rows. Each document has two tables: a catalog of voices to choose from, such as Ricevuta, and
 * the layout itself, such as ricevuta_fmt. Questions and font choices are scripted and have to be
 * queued before the command that needs them; actions on a modal dialog have to be scheduled before
 * the click that opens it.
 */
#include "Scratch.h"

#include "documents/layouts/LayoutDocuments.h"
#include "documents/layouts/Modulibis.h"
#include "documents/layouts/Moodulibis.h"
#include "documents/layouts/Voci.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using layouts::Modulibis;
using ui::Answer;
using ui::Messages;

namespace {

// Expected from every command refused while a voice is being edited.
const QString Busy = QStringLiteral("Completare prima l'operazione corrente !");

// Numbered fields are found by object name, so box(w, "Text1", 2) looks for "Text1_2". A name that
// is not found gives null, and the callers use the result without a check.
QLineEdit* box(QWidget* w, const char* name, int i) {
    return w->findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
}
// The boxes outside the edit frame: 0 shows the document's name, 1 the offset from the top, 2 the
// offset from the left.
QLineEdit* text1(QWidget* w, int i) {
    return box(w, "Text1", i);
}
// The boxes of the edit frame: 0 to 3 hold XS, XD, YS and YD, 4 the font, 5 its size and 6 the
// name of the voice.
QLineEdit* text2(QWidget* w, int i) {
    return box(w, "Text2", i);
}
// The number of voices in the layout shown, as the text of its box.
QString count(QWidget* w) {
    return w->findChild<QLineEdit*>(QStringLiteral("Text3"))->text();
}
// The enum's value is part of the button's object name, so reordering Modulibis::Button without
// renaming the buttons would make the tests press the wrong one.
void toolbar(QWidget* w, Modulibis::Button b) {
    w->findChild<QToolButton*>(QStringLiteral("ordinati_%1").arg(int(b)))->click();
}
// The tests use 0 to open the picker of voices, 1 to delete all voices, 2 for the preview and 3 to
// delete the selected voice.
void scelta(QWidget* w, int i) {
    w->findChild<QPushButton*>(QStringLiteral("scelta_%1").arg(i))->click();
}
// In the edit frame 0 confirms, 1 opens the font dialog and 2 abandons the edit.
void bottone(QWidget* w, int i) {
    w->findChild<QPushButton*>(QStringLiteral("bottone_%1").arg(i))->click();
}
// Sends real key presses, so the field's limits on characters and length apply. setText() would go
// round a validator.
void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}
// Runs `action` on the modal dialog that the next step opens, then closes it.
void onModal(std::function<void(QWidget*)> action) {
    // Has to be called before the click that opens the dialog, as that click is expected to return
    // only once the dialog has closed. The action is copied into the timer because this function
    // returns before it runs. A failed check inside the action leaves only the action, so the
    // dialog is still closed.
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        action(dialog);
        dialog->close();
    });
}
// Double-clicks line `row` of the editor's grid, which starts editing that voice.
void editRow(QWidget* w, int row) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
    grid->selectRow(row);
    // visualRect() gives viewport coordinates, so the clicks go to the viewport and not to the
    // grid itself.
    const QModelIndex index = grid->model()->index(row, 0);
    const QPoint centre = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TestLayoutEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after m_scratch, so the handle is released before it if the members are destroyed
    // while still set.
    db::DatabasePtr m_formati;

    // Stores a voice directly, without the picker's check for duplicates. The offsets belong to
    // the document but are kept in the voice's row, which is why each voice takes them as
    // arguments. Four zero coordinates make a voice that was never placed.
    void addVoice(const QString& table, const QString& voce, double xs, double xd, double ys, double yd,
                  QVariant top = 0, QVariant left = 0) {
        m_formati->execute(
            QStringLiteral("insert into [%1] (voce, corrispondenza, ascissaxs, ascissaxd, ordinatays, "
                           "ordinatayd, font, misura, righe, scarto_stampante, scarto_left) "
                           "values (?, 'combo', ?, ?, ?, ?, 'Arial', '10', 'N', ?, ?)")
                .arg(table),
            {voce, xs, xd, ys, yd, top, left});
    }
    // Reads from the database and not from the editor's grid, so it shows what was stored. An
    // empty table gives an empty list.
    QStringList column(const QString& table, const QString& field) {
        QStringList out;
        db::Recordset rs(m_formati, table);
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(field);
        return out;
    }
    // Takes the row with the lowest id, which in these tests is the voice stored first among those
    // left.
    QVariant first(const QString& table, const QString& field) {
        return m_formati->scalar(
            QStringLiteral("select [%1] from [%2] order by id limit 1").arg(field, table));
    }
    // Waits for the window to be on the screen, so that the grid has its real geometry before it
    // is clicked or measured. Gives null if the window does not appear in time.
    std::unique_ptr<Modulibis> open() {
        auto editor = std::make_unique<Modulibis>();
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get())) return nullptr;
        return editor;
    }

private slots:
    // The database is opened after the scratch object is made, and both scripts start before a
    // test can open a window, so questions and font choices find a script in place.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_formati = schema::openFormati();
        Messages::startScript();
        ui::CommonDialogs::startScript();
    }
    // Releases in the opposite order to init(). fontDialogOpensOnTheRowsFont() has already stopped
    // the script of the common dialogs by this point, so stopping it twice has to remain harmless.
    void cleanup() {
        Messages::stopScript();
        ui::CommonDialogs::stopScript();
        m_formati.reset();
        m_scratch.reset();
    }

    // The road of a receipt layout: voices picked (one twice), a box and a font set, the offsets
    // stored by the change of document, the voice never placed gone; preview; "Totale in Euro".
    void receiptRoad() {
        auto w = open();
        QCOMPARE(text1(w.get(), 0)->text(), QStringLiteral("DdT"));
        QCOMPARE(count(w.get()), QStringLiteral("0"));
        // The editor starts on the DdT. Changing to the receipt first means that the voices below
        // are stored in ricevuta_fmt.
        toolbar(w.get(), Modulibis::Button::Ricevuta);
        QCOMPARE(text1(w.get(), 0)->text(), QStringLiteral("Ricevuta Fiscale"));

        onModal([](QWidget* d) {
            auto* picker = qobject_cast<layouts::Voci*>(d);
            QVERIFY(picker);
            auto* list = picker->findChild<QTableView*>(QStringLiteral("grid"));
            picker->acceptVoice(); // the first voice of the catalog
            picker->acceptVoice(); // again: refused
            list->selectRow(10);   // "Numero documento"
            picker->acceptVoice();
        });
        // The picker's actions above run during this click. Three accepts give two rows and one
        // message, because the second accept repeats the first voice.
        scelta(w.get(), 0);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Voce già inserita nel Modulo !"));
        QCOMPARE(column("ricevuta_fmt", "voce"), (QStringList{"Ragione sociale", "Numero documento"}));
        QCOMPARE(column("ricevuta_fmt", "corrispondenza"), (QStringList{"lamain.label5(0)", "text1(0)"}));
        // Neither voice has been given a font yet; the size of 10 is the one the picker stores
        // with a new voice.
        QCOMPARE(column("ricevuta_fmt", "misura"), (QStringList{"10", "10"}));
        QCOMPARE(count(w.get()), QStringLiteral("2"));

        editRow(w.get(), 1);
        QCOMPARE(w->mode(), Modulibis::Mode::Editing);
        QCOMPARE(text2(w.get(), 6)->text(), QStringLiteral("Numero documento"));
        // The box is 0.2 wide, from 3.1 to 3.3, and 0.5 high, from 2 to 2.5. The width is the
        // smallest that confirmChecks() accepts.
        type(text2(w.get(), 0), QStringLiteral("3,1"));
        type(text2(w.get(), 1), QStringLiteral("3,3"));
        type(text2(w.get(), 2), QStringLiteral("2"));
        type(text2(w.get(), 3), QStringLiteral("2,5"));
        QFont chosen(QStringLiteral("Arial"));
        chosen.setPointSizeF(10.5);
        // Queued before the Font button is pressed. The size of 10.5 shows the decimal comma: the
        // box, and later the table, hold the text "10,5".
        ui::CommonDialogs::queueResult(chosen);
        bottone(w.get(), 1);
        QCOMPARE(text2(w.get(), 5)->text(), QStringLiteral("10,5"));
        bottone(w.get(), 0);
        QCOMPARE(w->mode(), Modulibis::Mode::Browsing);

        // The offsets are only typed here. It is the change of document by Alt+F that stores them,
        // and the window has to be active for that key to reach it.
        type(text1(w.get(), 1), QStringLiteral("0,2"));
        type(text1(w.get(), 2), QStringLiteral("0,4"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(text1(w.get(), 0)->text(), QStringLiteral("Fattura"));

        // "Ragione sociale" was picked but never given a box, so it was removed when the document
        // changed. The one voice left carries the offsets typed above.
        QCOMPARE(column("ricevuta_fmt", "voce"), QStringList{"Numero documento"});
        QCOMPARE(first("ricevuta_fmt", "ascissaxs").toDouble(), 3.1);
        QCOMPARE(first("ricevuta_fmt", "ascissaxd").toDouble(), 3.3);
        QCOMPARE(first("ricevuta_fmt", "font").toString(), QStringLiteral("Arial"));
        QCOMPARE(first("ricevuta_fmt", "misura").toString(), QStringLiteral("10,5"));
        QCOMPARE(first("ricevuta_fmt", "scarto_stampante").toDouble(), 0.2);
        QCOMPARE(first("ricevuta_fmt", "scarto_left").toDouble(), 0.4);

        toolbar(w.get(), Modulibis::Button::Ricevuta);
        QCOMPARE(text1(w.get(), 1)->text(), QStringLiteral("0,2"));
        QCOMPARE(text1(w.get(), 2)->text(), QStringLiteral("0,4"));
        QCOMPARE(count(w.get()), QStringLiteral("1"));

        // Starts at -1 so that an action that never ran cannot be taken for a sheet without boxes.
        int boxes = -1;
        onModal([&boxes](QWidget* d) {
            auto* sheet = qobject_cast<layouts::Moodulibis*>(d);
            QVERIFY(sheet);
            QCOMPARE(sheet->windowTitle(), QStringLiteral("Vedi Modulo impostato"));
            boxes = sheet->boxes().size();
        });
        scelta(w.get(), 2);
        QCOMPARE(boxes, 1);

        Messages::clearShown();
        // This command adds to the catalog, table Ricevuta, and not to the layout, so the second
        // press finds the voice there and refuses. The voice is stored with 'nessuno' as its
        // correspondence.
        w->findChild<QToolButton*>(QStringLiteral("mio"))->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Voce 'Totale in Euro' inserita"));
        QCOMPARE(Messages::last().title, QStringLiteral("Conferma"));
        w->findChild<QToolButton*>(QStringLiteral("mio"))->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Voce già presente in archivio !"));
        QCOMPARE(column("Ricevuta", "voce").count(QStringLiteral("Totale in Euro")), 1);
        QCOMPARE(
            m_formati
                ->scalar(QStringLiteral("select corrispondenza from Ricevuta where voce = 'Totale in Euro'"))
                .toString(),
            QStringLiteral("nessuno"));

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Alt+U leaves with result Accepted, unlike missingTableOpensNothing(), where exec() gives
        // Rejected.
        QTest::keyClick(w.get(), Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    // The edit frame's checks, in order; a box passing them all is stored at once.
    void confirmChecks_data() {
        QTest::addColumn<QStringList>("texts"); // XS, XD, YS, YD, font, size
        QTest::addColumn<QString>("message");
        const QString x = QStringLiteral("I valori delle ascisse non creano una casella valida");
        const QString y = QStringLiteral("I valori delle ordinate non creano una casella valida");
        // An empty message means that the box is accepted. As doubles, 3.3 - 3.1 comes out just
        // below 0.2, so a bare comparison with 0.2 would refuse this box although it is exactly as
        // wide as the limit. The rows with 0,19 lie just on the other side.
        QTest::newRow("0,2 by 0,2 from 3,1") << QStringList{"3,1", "3,3", "0", "0,2", "Arial", "10"} << "";
        QTest::newRow("XS empty") << QStringList{"", "3,3", "0", "1", "Arial", "10"}
                                  << "Inserire un numero valido per ASCISSA XS !";
        QTest::newRow("XD a lone comma")
            << QStringList{"1", ",", "0", "1", "Arial", "10"} << "Inserire un numero valido per ASCISSA XD !";
        QTest::newRow("YD empty") << QStringList{"1", "2", "0", "", "Arial", "10"}
                                  << "Inserire un numero valido per ORDINATA YD !";
        QTest::newRow("no size") << QStringList{"1", "2", "0", "1", "Arial", ""}
                                 << "Inserire un Font per la stampa !";
        // From here on the numbers are valid and the box itself is not: no width, less than 0.2,
        // or the right edge to the left of the left one. The last row does the same for the
        // height.
        QTest::newRow("XD equal to XS") << QStringList{"5", "5", "0", "1", "Arial", "10"} << x;
        QTest::newRow("0,19 wide") << QStringList{"5", "5,19", "0", "1", "Arial", "10"} << x;
        QTest::newRow("XD left of XS") << QStringList{"5", "4", "0", "1", "Arial", "10"} << x;
        QTest::newRow("0,19 high") << QStringList{"1", "2", "3", "3,19", "Arial", "10"} << y;
    }
    void confirmChecks() {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2);
        // The stored size is emptied, so a size can only come from the box filled below.
        m_formati->execute(QStringLiteral("update ddt_fmt set misura = null"));
        auto w = open();
        editRow(w.get(), 0);
        for (int i = 0; i < 4; ++i)
            type(text2(w.get(), i), texts[i]);
        text2(w.get(), 4)->setText(texts[4]); // the font boxes are filled by the font dialog only
        text2(w.get(), 5)->setText(texts[5]);
        bottone(w.get(), 0);
        if (message.isEmpty()) {
            QVERIFY(Messages::shown().isEmpty());
            QCOMPARE(w->mode(), Modulibis::Mode::Browsing);
            // The values typed with a comma are stored as numbers, and the grid shows them with a
            // comma again: column 2 is XD, "3,3".
            QCOMPARE(first("ddt_fmt", "ascissaxs").toDouble(), 3.1);
            QCOMPARE(first("ddt_fmt", "ordinatayd").toDouble(), 0.2);
            QCOMPARE(
                w->findChild<QTableView*>(QStringLiteral("grid"))->model()->index(0, 2).data().toString(),
                QStringLiteral("3,3"));
            return;
        }
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        // After a refusal the edit stays open for correction, and the row still has its first XS
        // of 1.
        QCOMPARE(w->mode(), Modulibis::Mode::Editing);
        QCOMPARE(first("ddt_fmt", "ascissaxs").toDouble(), 1.0);
    }

    // The Font button opens the real font dialog on the row's font: its family (the one the system
    // draws it with where it is not installed), its plain face and its size; cancelled, the row's
    // boxes stay as they were.
    void fontDialogOpensOnTheRowsFont_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("size");
        // The DejaVu families call their upright face Book, so looking for a face named Normal or
        // Regular would not find it.
        QTest::newRow("faces named Book and Oblique") << "DejaVu Sans"
                                                      << "12";
        QTest::newRow("faces named Book and Condensed Italic") << "DejaVu Serif"
                                                               << "9";
        QTest::newRow("family not installed") << "Times New Roman"
                                              << "10";
    }
    void fontDialogOpensOnTheRowsFont() {
        QFETCH(QString, family);
        QFETCH(QString, size);
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2);
        m_formati->execute(QStringLiteral("update ddt_fmt set font = ?, misura = ?"), {family, size});
        auto w = open();
        editRow(w.get(), 0);
        QCOMPARE(text2(w.get(), 4)->text(), family);
        // With the script stopped, the Font button opens a real QFontDialog instead of taking a
        // queued answer.
        ui::CommonDialogs::stopScript();
        QFont opened;
        bool found = false;
        // Looks again every 10 ms until the font dialog is the active modal window. The function
        // refers to itself and to local variables, which works because bottone() below does not
        // return before the dialog is closed.
        std::function<void()> look = [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, look);
                return;
            }
            found = true;
            opened = dialog->currentFont();
            // Escape cancels the dialog, which is what the last two checks on the unchanged boxes
            // need.
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        QTimer::singleShot(0, look);
        bottone(w.get(), 1);
        QVERIFY(found);
        // QFontInfo gives the family the system really uses. For one that is not installed this is
        // the substitute, so the expected value is not tied to a particular machine.
        QCOMPARE(opened.family(), QFontInfo(QFont(family)).family());
        QVERIFY2(!opened.bold() && !opened.italic(), qPrintable(opened.styleName()));
        QCOMPARE(opened.weight(), QFont::Normal);
        QCOMPARE(QString::number(opened.pointSize()), size);
        QCOMPARE(text2(w.get(), 4)->text(), family);
        QCOMPARE(text2(w.get(), 5)->text(), size);
    }

    // A failed offset check keeps the document shown and saves nothing.
    void offsetChecks_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        // An empty box and a lone comma have different messages: nothing typed asks for an offset
        // or 0, while a text that is not a number asks for a valid one.
        QTest::newRow("top empty") << ""
                                   << "0"
                                   << "Inserire uno scarto stampante da sopra oppure 0 !";
        QTest::newRow("top a lone comma") << ","
                                          << "0"
                                          << "Inserire un numero valido per scarto stampante da sopra !";
        QTest::newRow("left empty") << "0"
                                    << ""
                                    << "Inserire uno scarto stampante da sinistra oppure 0 !";
        QTest::newRow("left a lone comma") << "0"
                                           << ","
                                           << "Inserire un numero valido per scarto stampante da sinistra !";
    }
    void offsetChecks() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, message);
        // This voice was never placed, so a save that went through would remove it. Finding it at
        // the end shows that neither command saved.
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Mai piazzata"), 0, 0, 0, 0);
        auto w = open();
        type(text1(w.get(), 1), top);
        type(text1(w.get(), 2), left);
        toolbar(w.get(), Modulibis::Button::Fattura);
        QCOMPARE(Messages::last().text, message);
        // Exit makes the same check as a change of document, so the second press brings a second
        // message and the window stays open.
        toolbar(w.get(), Modulibis::Button::Exit);
        QCOMPARE(Messages::shown().size(), 2);
        QVERIFY(w->isVisible());
        QCOMPARE(text1(w.get(), 0)->text(), QStringLiteral("DdT"));
        QCOMPARE(column("ddt_fmt", "voce"), QStringList{"Mai piazzata"});
    }

    // Only digits and one comma can be typed; a negative offset already stored passes the save.
    void typingAndNegativeOffset() {
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2, -0.3, 0.5);
        auto w = open();
        QCOMPARE(text1(w.get(), 1)->text(), QStringLiteral("-0,3"));
        QCOMPARE(text1(w.get(), 2)->text(), QStringLiteral("0,5"));
        // Pressing the button of the document already shown saves too. The stored -0.3 raises no
        // message, although the minus sign could not have been typed.
        toolbar(w.get(), Modulibis::Button::DdT);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(first("ddt_fmt", "scarto_stampante").toDouble(), -0.3);

        // Key by key: the minus, the letter and the point are dropped, 1 and the first comma stay,
        // then 5, and the second comma is dropped, which leaves "1,5".
        type(text1(w.get(), 2), QStringLiteral("-1a.,5,"));
        QCOMPARE(text1(w.get(), 2)->text(), QStringLiteral("1,5"));
        // The sixth digit is lost, as the box takes five characters.
        type(text1(w.get(), 1), QStringLiteral("123456"));
        QCOMPARE(text1(w.get(), 1)->text(), QStringLiteral("12345"));
        editRow(w.get(), 0);
        type(text2(w.get(), 0), QStringLiteral("-2x.3,4"));
        QCOMPARE(text2(w.get(), 0)->text(), QStringLiteral("23,4"));
    }

    // The close box leaves without checking or saving: typed offsets and unplaced voices stay as
    // they were stored.
    void closeBoxSkipsSave() {
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2, 0.1, 0.1);
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Mai piazzata"), 0, 0, 0, 0);
        auto w = open();
        // Left unsaved on purpose: a save on closing would store 9 and remove the voice without a
        // box, and the checks below would show both.
        type(text1(w.get(), 1), QStringLiteral("9"));
        w->close();
        QCOMPARE(first("ddt_fmt", "scarto_stampante").toDouble(), 0.1);
        QCOMPARE(column("ddt_fmt", "voce").size(), 2);
        w = open();
        QCOMPARE(text1(w.get(), 1)->text(), QStringLiteral("0,1"));
        QCOMPARE(count(w.get()), QStringLiteral("2"));
    }

    void deleteVoices() {
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2, 0.3, 0.3);
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Data"), 1, 2, 3, 4);
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Numero"), 1, 2, 5, 6);
        auto w = open();
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        grid->selectRow(1);
        // The answer is queued before the button is pressed. No is also the default answer, so a
        // hasty Return does not delete.
        Messages::queueAnswer(Answer::No);
        scelta(w.get(), 3);
        QCOMPARE(Messages::last().text, QStringLiteral("Cancellare la voce selezionata ?"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QCOMPARE(Messages::last().defaultAnswer, Answer::No);
        QCOMPARE(column("ddt_fmt", "voce").size(), 3);
        // Row 1 is selected again, so the second attempt does not depend on where the selection
        // stands after the refusal.
        grid->selectRow(1);
        Messages::queueAnswer(Answer::Yes);
        scelta(w.get(), 3);
        QCOMPARE(column("ddt_fmt", "voce"), (QStringList{"Cliente", "Numero"}));
        QCOMPARE(count(w.get()), QStringLiteral("2"));

        Messages::queueAnswer(Answer::No);
        scelta(w.get(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Cancello tutte le voci presenti nel modulo ?"));
        QCOMPARE(Messages::last().title, QStringLiteral("Richiesta"));
        QCOMPARE(column("ddt_fmt", "voce").size(), 2);
        Messages::queueAnswer(Answer::Yes);
        scelta(w.get(), 1);
        QVERIFY(column("ddt_fmt", "voce").isEmpty());
        // The offsets are kept in the voices' rows, so once the last voice is gone the 0.3 of
        // "Cliente" has no place left and the box goes back to 0.
        QCOMPARE(text1(w.get(), 1)->text(), QStringLiteral("0"));
        QCOMPARE(count(w.get()), QStringLiteral("0"));

        // With no voice left, deleting one, editing and the preview do nothing.
        Messages::clearShown();
        scelta(w.get(), 3);
        scelta(w.get(), 2);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(w->mode(), Modulibis::Mode::Browsing);
    }

    void commandsRefusedWhileEditing() {
        addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 1, 2, 1, 2);
        auto w = open();
        editRow(w.get(), 0);
        QCOMPARE(text2(w.get(), 0)->text(), QStringLiteral("1"));
        // Five commands follow: change of document, delete all, delete one, "Totale in Euro" and
        // Exit. No answer is queued, because each has to be refused before it asks anything.
        toolbar(w.get(), Modulibis::Button::Fattura);
        scelta(w.get(), 1);
        scelta(w.get(), 3);
        w->findChild<QToolButton*>(QStringLiteral("mio"))->click();
        toolbar(w.get(), Modulibis::Button::Exit);
        QCOMPARE(Messages::shown().size(), 5);
        for (const ui::Message& m : Messages::shown())
            QCOMPARE(m.text, Busy);
        QCOMPARE(text1(w.get(), 0)->text(), QStringLiteral("DdT"));
        QCOMPARE(column("ddt_fmt", "voce").size(), 1);
        // Abandoning the edit stays allowed. It returns to browsing and empties the boxes.
        bottone(w.get(), 2);
        QCOMPARE(w->mode(), Modulibis::Mode::Browsing);
        QVERIFY(text2(w.get(), 0)->text().isEmpty());
    }

    void euroTotalPerCatalog() {
        // Stored in capitals before the editor opens, so the refusal below shows that letter case
        // is ignored when looking for the voice.
        m_formati->execute(QStringLiteral("insert into Fatturaimm (voce, corrispondenza, lerighe) values "
                                          "('TOTALE IN EURO', 'nessuno', 'N')"));
        auto w = open();
        auto* mio = w->findChild<QToolButton*>(QStringLiteral("mio"));
        mio->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Nessuna voce da aggiungere in DdT !"));
        toolbar(w.get(), Modulibis::Button::FatturaImmediata);
        mio->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Voce già presente in archivio !"));
        toolbar(w.get(), Modulibis::Button::Fattura);
        mio->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Voce 'Totale in Euro' inserita"));
        QCOMPARE(column("Fattura", "voce").count(QStringLiteral("Totale in Euro")), 1);
        QVERIFY(!column("DDT", "voce").contains(QStringLiteral("Totale in Euro")));
        // The command changed the catalog of the invoice only, so the layout still counts no
        // voices.
        QCOMPARE(count(w.get()), QStringLiteral("0"));
    }

    // The editor opens with the keys on a field, not on a command: Return after a change of document
    // adds no voice, and Tab goes round the fields and lists without reaching the "Totale in Euro"
    // command (pressed by Alt+Z or the mouse).
    void opensOnAField() {
        auto w = std::make_unique<Modulibis>();
        ui::installAccessKeys(w.get()); // the keys of the program's windows, as its registry gives them
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The focus may arrive a little after the window becomes active, and the next lines use
        // the focus widget without checking for null.
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY2(!qobject_cast<QAbstractButton*>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        const qsizetype before = column("Fattura", "voce").size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(text1(w.get(), 0)->text(), QStringLiteral("Fattura"));
        // Return would press a command that had the focus or was the default one. The catalog is
        // counted before and after to show that no voice was added.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(column("Fattura", "voce").size(), before);
        QVERIFY(Messages::shown().isEmpty());
        auto* mio = w->findChild<QToolButton*>(QStringLiteral("mio"));
        // The focus is looked at after every single press, so a stop on the command anywhere in
        // the thirty steps fails the test.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != mio);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(column("Fattura", "voce").size(), before + 1);
    }

    void missingTableOpensNothing() {
        // The editor starts on the DdT, yet a missing table of another document is enough to stop
        // it. So the tables are checked at opening and not when a document is first chosen.
        m_formati->executeScript(QStringLiteral("DROP TABLE fatturaimm_fmt"));
        m_formati->schemaChanged();
        Modulibis w;
        // exec() comes back at once with Rejected; had the window opened, the test would wait here
        // for someone to close it.
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        QVERIFY2(Messages::last().text.contains(QStringLiteral("fatturaimm_fmt")),
                 qPrintable(Messages::last().text));
    }

    // A voice is a duplicate when its name equals one in the layout whatever the letter case;
    // pattern characters are ordinary characters.
    void pickerDuplicates() {
        m_formati->executeScript(QStringLiteral("DELETE FROM DDT"));
        // The names are made to trip a search by pattern. Read as a pattern, "Nota d'*ordine"
        // would also match "Nota d'Xordine" and keep it out, and "Righe [1]" would match "Righe 1"
        // but not itself, letting a repeat in.
        m_formati->execute(QStringLiteral(
            "insert into DDT (voce, corrispondenza, lerighe) values "
            "('Nota d''*ordine', 'text1(3)', 'N'), ('NOTA D''*ORDINE', 'x', 'N'), "
            "('Nota d''Xordine', 'text1(4)', 'N'), ('Righe [1]', 'grid.columns(2).text', 'S')"));
        m_formati->schemaChanged();
        db::Recordset layout(m_formati, QStringLiteral("ddt_fmt"));
        int counted = -1;
        layouts::Voci picker(*layouts::layoutDocument(QStringLiteral("DdT")), &layout,
                             [&](int n) { counted = n; });
        auto* list = picker.findChild<QTableView*>(QStringLiteral("grid"));
        // Row 1 repeats row 0 in capitals and row 3 is accepted twice, so of five accepts three
        // are stored and two refused, which gives the two messages below.
        for (int row : {0, 1, 2, 3, 3}) {
            list->selectRow(row);
            picker.acceptVoice();
        }
        QCOMPARE(column("ddt_fmt", "voce"), (QStringList{"Nota d'*ordine", "Nota d'Xordine", "Righe [1]"}));
        QCOMPARE(column("ddt_fmt", "righe"), (QStringList{"N", "N", "S"}));
        QCOMPARE(column("ddt_fmt", "font"),
                 (QStringList{"Times New Roman", "Times New Roman", "Times New Roman"}));
        QCOMPARE(first("ddt_fmt", "scarto_stampante").toDouble(), 0.0);
        // The function given to the picker receives the new number of voices; the last call
        // reports 3.
        QCOMPARE(counted, 3);
        QCOMPARE(Messages::shown().size(), 2);
        // The layout's record set is left on the voice added last, even after the refused repeat.
        QCOMPARE(layout.text(QStringLiteral("voce")), QStringLiteral("Righe [1]"));
    }

    // Every heading of the voices' grid shows whole inside the grid as the window opens, "Misura"
    // at the right end included: no column is narrower than its heading, none lies past the
    // grid's right edge, whatever the size of the desktop's font.
    void headingsShowWhole_data() {
        QTest::addColumn<double>("points"); // the application's font; 0: as it is
        QTest::addColumn<int>("voices");    // enough voices for a vertical scroll bar, or one
        QTest::newRow("one voice") << 0.0 << 1;
        QTest::newRow("many voices") << 0.0 << 40;
        QTest::newRow("large font, many voices") << 13.0 << 40;
    }
    void headingsShowWhole() {
        QFETCH(double, points);
        QFETCH(int, voices);
        const QFont before = QApplication::font();
        // A failed check leaves the function early, so the font is put back by a scope guard;
        // otherwise the tests that follow would run with the large one.
        auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        if (points > 0) {
            QFont large = before;
            large.setPointSizeF(points);
            QApplication::setFont(large);
        }
        // The same name is stored many times, which is possible only because addVoice() does not
        // go through the picker.
        for (int i = 0; i < voices; ++i)
            addVoice(QStringLiteral("ddt_fmt"), QStringLiteral("Cliente"), 2, 12, 3, 13);
        auto w = open();
        QVERIFY(w);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), voices);
        QHeaderView* header = grid->horizontalHeader();
        QCOMPARE(header->model()->headerData(header->count() - 1, Qt::Horizontal).toString(),
                 QStringLiteral("Misura"));
        const QFontMetrics metrics(header->font());
        for (int i = 0; i < header->count(); ++i) {
            const QString heading = header->model()->headerData(i, Qt::Horizontal).toString();
            // Positions are relative to the visible part of the header, so a negative value would
            // mean that the grid is scrolled sideways.
            const int left = header->sectionViewportPosition(i);
            const int width = header->sectionSize(i);
            // The width is compared with the bare text and also with the header's own size hint,
            // which allows for the margins around it.
            QVERIFY2(width >= metrics.horizontalAdvance(heading) && width >= header->sectionSizeHint(i),
                     qPrintable(QStringLiteral("%1: %2").arg(heading).arg(width)));
            QVERIFY2(left >= 0 && left + width <= header->viewport()->width() &&
                         !grid->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("%1: %2..%3 of %4")
                                    .arg(heading)
                                    .arg(left)
                                    .arg(left + width)
                                    .arg(header->viewport()->width())));
        }
    }

    // The sheet fills the window's height less 5 % above and below and starts 11 % of its height
    // from the left; boxes scale with it.
    void previewGeometry() {
        // The percentages are of the sheet's height, not the window's: 6600 / 1.1 is 6000, so 5 %
        // is 300 above and below and 11 % is 660 on the left. The width is 6000 x 21 / 29.7 =
        // 4242.42, the proportions of an A4 page, so the right edge is at 4902.42.
        const auto g = layouts::SheetGeometry::forClientHeight(6600);
        const QRectF sheet = g.sheet();
        QVERIFY(qAbs(sheet.left() - 660) < 0.01 && qAbs(sheet.top() - 300) < 0.01);
        QVERIFY(qAbs(sheet.right() - 4902.42) < 0.01 && qAbs(sheet.bottom() - 6300) < 0.01);
        // The arguments are XS, XD, YS, YD. One unit is 6000 / 29.7 = 202.02, so the left edge is
        // 660 + 2 x 202.02 = 1064.04 and the top 300 + 3 x 202.02 = 906.06.
        const QRectF b = g.box(2, 5, 3, 4);
        QVERIFY(qAbs(b.left() - 1064.04) < 1 && qAbs(b.top() - 906.06) < 1);
        QVERIFY(qAbs(b.right() - 1670.10) < 1 && qAbs(b.bottom() - 1108.08) < 1);
        // Edges given in the wrong order are swapped, so the box comes out the same.
        QCOMPARE(g.box(5, 2, 4, 3), b);
    }

    void previewDrawsStoredBoxes() {
        // A box of 10 by 10 keeps its centre well away from its border, so the two pixels sampled
        // below cannot be confused.
        addVoice(QStringLiteral("ricevuta_fmt"), QStringLiteral("Cliente"), 2, 12, 3, 13);
        layouts::Moodulibis sheet(*layouts::layoutDocument(QStringLiteral("Ricevuta Fiscale")));
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QImage picture = sheet.grab().toImage();
        // The geometry is worked out again from the height the window really got, so the pixels
        // are looked for where the sheet has drawn the box.
        const auto g = layouts::SheetGeometry::forClientHeight(sheet.height());
        const QRectF b = g.box(2, 12, 3, 13);
        const QColor inside = picture.pixelColor(b.center().toPoint());
        const QColor edge = picture.pixelColor(QPointF(b.center().x(), b.top()).toPoint());
        QCOMPARE(inside, QColor(Qt::white));
        // Only darkness is asked of the border, since smoothing can blend its pixels with the
        // white around them.
        QVERIFY2(edge.lightness() < 128, qPrintable(edge.name()));
        QCOMPARE(sheet.boxes().size(), 1);
    }
};

// Makes the main() that creates the QApplication and runs the slots; the moc output follows it
// because the class is defined in this .cpp file.
QTEST_MAIN(TestLayoutEditor)
#include "tst_layouteditor.moc"
