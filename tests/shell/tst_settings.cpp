/*
 * Drives the settings window Confi through its widgets and checks what reaches the configura and
 * Numerazioni tables, the ini settings and the global Modulo1::valoreeuro. The window reads its
 * rows while it is being built, so a test that needs particular rows stores them first and calls
 * open() afterwards. Saved values are then read back from the tables, apart from the widgets.
 * Message boxes are mostly scripted: answers are queued before the action that asks, and the text
 * shown is read afterwards. init and cleanup give every test its own scratch folder, so no stored
 * row passes from one test to the next.
 */
#include "KeyedMessageBoxes.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/system/AppSettings.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/Confi.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

using ui::Answer;
using ui::Messages;

// Lets a test data column hold an Answer, as counterReset_data needs.
Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Both settings rows as one text, to see whether anything was written.
QString settingsRows() {
    db::DatabasePtr database = schema::openAmbrevo();
    QString rows;
    for (const QString& table : {QStringLiteral("configura"), QStringLiteral("Numerazioni")}) {
        db::Recordset rs(database, table);
        // Field names go into the text too, so a value that moved to another field shows as a
        // difference. Values are compared as text, so a change from null to an empty string does
        // not show.
        for (const QString& name : rs.fieldNames())
            rows += name + u'=' + rs.field(name).toString() + u';';
    }
    return rows;
}

// Opens a recordset of its own on every call, so a check sees the table and not what the window
// still holds in its widgets.
QVariant stored(const QString& table, const QString& field) {
    db::Recordset rs(schema::openAmbrevo(), table);
    return rs.field(field);
}

// Call it before open(): a window already built does not pick up the change by itself.
void store(const QString& sql) {
    schema::openAmbrevo()->execute(sql);
}

// A stand-in for the products' markup window: on showing it notes the list number it was given,
// writes a new percentage into the settings window's display and stores it through its record set,
// then closes, as the real one does after a confirmed repricing.
class FakeMarkupWindow : public QDialog {
public:
    // Both pointers are borrowed and must outlive this window, whose delayed step still writes
    // through settings and reads seen.
    FakeMarkupWindow(Confi* settings, QString* seenListNumber) : settings_(settings), seen_(seenListNumber) {
        auto* label = new QLabel(this);
        // The list number arrives through this object name. Nothing in this class fills the label,
        // so the opener has to do it before the window is shown.
        label->setObjectName(QStringLiteral("Label2"));
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        *seen_ = findChild<QLabel*>(QStringLiteral("Label2"))->text();
        // Runs when the event loop next turns, so accept() does not close the window in the middle
        // of its own show event. With this as context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            // The label counts lists from 1, the widgets and fields from 0: "3" gives 2, hence
            // Text4[2] and ricarico2.
            const int list = seen_->toInt() - 1;
            settings_->Text4[list]->setText(QStringLiteral("25"));
            settings_->Data2->edit();
            settings_->Data2->setField(QStringLiteral("ricarico%1").arg(list), 25);
            settings_->Data2->update();
            accept();
        });
    }

private:
    Confi* settings_;
    QString* seen_;
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> scratch;
    // Declared after scratch, so it is also destroyed first should both still be alive.
    std::unique_ptr<Confi> confi;

    // Replaces the window of an earlier call, which leaves references to that one dangling. The
    // new window is built before the old one is destroyed.
    Confi& open() {
        confi = std::make_unique<Confi>();
        return *confi;
    }

private slots:
    // Qt Test runs this before every test function and every data row. The scratch folder comes
    // first because the ini file lies in it.
    void init() {
        scratch = std::make_unique<Scratch>();
        sys::AppSettings::useFile(scratch->file(QStringLiteral("Ambrevo4LT.ini")));
        schema::openAmbrevo();
        Messages::startScript();
        // A global that outlives the window; without the reset a rate saved by one test would
        // reach the next one.
        Modulo1::valoreeuro = 0;
    }

    // Runs after a failed check too. The window goes before the scratch folder that holds its
    // files.
    void cleanup() {
        confi.reset();
        Messages::stopScript();
        scratch.reset();
    }

    void savedSettingsSurviveReopening() {
        Confi& w = open();
        const QStringList counters{"12", "007", "", "3", "999999", "0", "45"};
        for (int i = 0; i < 7; ++i)
            w.Text3[i]->setText(counters[i]);
        w.Check2[0]->setChecked(true);
        w.Check2[1]->setChecked(true);
        w.Check1->setChecked(true);
        const QStringList address{"Forlì", "47121", "FC", "Italia", "1936,27"};
        for (int i = 0; i < 5; ++i)
            w.Text7[i]->setText(address[i]);
        // A click emits clicked, which setChecked would not. Choice 3 is the one that goes with an
        // enabled Text2.
        w.opt1[3]->click();
        w.Text2->setText(QStringLiteral("Kate"));
        w.Text1->setText(QStringLiteral("/usr/bin/kate"));

        QVERIFY(w.save());
        QCOMPARE(Messages::last().text, QStringLiteral("Memorizzazione effettuata "));
        QCOMPARE(Messages::last().title, QStringLiteral("Conferma"));
        // The typed decimal comma becomes a double here, 1936.27, while the table keeps the text
        // "1936,27".
        QCOMPARE(Modulo1::valoreeuro, 1936.27);

        // Counters are stored as numbers: "007" becomes 7 and the empty field 0, so the reopened
        // window shows "7" and "0".
        const QList<qint64> numbers{12, 7, 0, 3, 999999, 0, 45};
        // In the order of the Text3 indexes: Text3[0] belongs to FT, Text3[6] to OC.
        const QStringList fields{"FT", "BO", "RF", "NC", "PR", "OR", "OC"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(stored("Numerazioni", fields[i]).toLongLong(), numbers[i]);
        QCOMPARE(stored("Numerazioni", "ci").toBool(), true);
        QCOMPARE(stored("Numerazioni", "scarico").toBool(), true);
        QCOMPARE(stored("configura", "euro").toString(), QStringLiteral("1936,27"));
        QCOMPARE(stored("configura", "suggerimentisino").toInt(), 5);
        QCOMPARE(stored("configura", "editor").toInt(), 3);

        // Destroyed before the second window is built, so that what the second shows can only come
        // from storage.
        confi.reset();
        Confi& again = open();
        for (int i = 0; i < 7; ++i)
            QCOMPARE(again.Text3[i]->text(), QString::number(numbers[i]));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(again.Text7[i]->text(), address[i]);
        QVERIFY(again.Check2[0]->isChecked() && again.Check2[1]->isChecked() && again.Check1->isChecked());
        QVERIFY(again.opt1[3]->isChecked());
        QVERIFY(again.Text2->isEnabled());
        QCOMPARE(again.Text2->text(), QStringLiteral("Kate"));
        QCOMPARE(again.Text1->text(), QStringLiteral("/usr/bin/kate"));
        QCOMPARE(again.tabbe->currentIndex(), int(Confi::Tab::Editor));
    }

    void editorChoiceOnLoad_data() {
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("selected");
        QTest::newRow("WinWord 6") << 0 << 0;
        QTest::newRow("WordPad") << 2 << 2;
        QTest::newRow("other editor") << 3 << 3;
        QTest::newRow("unknown code keeps WordPad") << 7 << 2;
    }
    // Code 7 belongs to no button, so opt1[2] stays chosen and Text2 stays disabled, just as for
    // code 2.
    void editorChoiceOnLoad() {
        QFETCH(int, editor);
        QFETCH(int, selected);
        store(QStringLiteral("update configura set editor = %1").arg(editor));
        Confi& w = open();
        QVERIFY(w.opt1[selected]->isChecked());
        QCOMPARE(w.Text2->isEnabled(), selected == 3);
    }

    void refusedSaveStoresNothing_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("tab");
        const QString badRate = QStringLiteral("Euro: valore non valido !");
        QTest::newRow("two commas") << "1,2,3"
                                    << "/bin/ed" << badRate << int(Confi::Tab::Opzioni);
        QTest::newRow("letters") << "12a"
                                 << "/bin/ed" << badRate << int(Confi::Tab::Opzioni);
        QTest::newRow("comma alone") << ","
                                     << "/bin/ed" << badRate << int(Confi::Tab::Opzioni);
    }
    // The counter and the address are changed to acceptable values along with the bad rate, so a
    // save that wrote part of the fields before refusing would show in the rows.
    void refusedSaveStoresNothing() {
        QFETCH(QString, rate);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(int, tab);
        // Taken before the window is built, so a write made while loading would be noticed as
        // well.
        const QString before = settingsRows();
        Confi& w = open();
        w.Text3[0]->setText(QStringLiteral("77"));
        w.Text7[0]->setText(QStringLiteral("Cesena"));
        w.Text7[4]->setText(rate);
        w.Text1->setText(path);

        QVERIFY(!w.save());
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        // A new window starts on the Editor tab, so the refusal itself must have brought the
        // rate's tab forward.
        QCOMPARE(w.tabbe->currentIndex(), tab);
        QCOMPARE(settingsRows(), before);
        QCOMPARE(Modulo1::valoreeuro, 0.0);
    }

    // Settings and counters are stored without a path for the text editor; the path is asked for
    // only where the editor is started.
    void savedWithoutAnEditorPath() {
        Confi& w = open();
        w.Text3[0]->setText(QStringLiteral("77"));
        w.Text7[4]->setText(QStringLiteral("1936,27"));
        // Cleared explicitly, because a new window may have filled in an editor found on the PATH.
        w.Text1->clear();
        QVERIFY(w.save());
        QCOMPARE(Messages::last().text, QStringLiteral("Memorizzazione effettuata "));
        QCOMPARE(stored("Numerazioni", "FT").toLongLong(), 77);
        QCOMPARE(stored("configura", "euro").toString(), QStringLiteral("1936,27"));
        QCOMPARE(stored("configura", "percorso").toString(), QString());
    }

    // Coming back from its own refusal the window keeps what was typed; a real return from another
    // window loads the stored rows again.
    void refusalKeepsTypedText() {
        Confi& w = open();
        w.show();
        w.activateWindow();
        // Activation loads the rows, so the typing has to wait for it or it would be overwritten.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Text3[0]->setText(QStringLiteral("42"));
        w.Text7[4]->setText(QStringLiteral("1,2,3"));
        {
            KeyedMessageBoxes boxes;
            QVERIFY(!w.save());
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts().size(), 1);
        }
        // Activation comes back through the event loop after the box closes. Checking the text
        // earlier could pass before a reload had its chance to run.
        QTRY_VERIFY(w.isActiveWindow());
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("42"));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The typed 42 was never saved, so the reload puts back the stored 0.
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("0"));
    }

    void counterReset_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("yes") << Answer::Yes << "0";
        QTest::newRow("no") << Answer::No << "5";
    }
    void counterReset() {
        QFETCH(Answer, answer);
        QFETCH(QString, shown);
        // OR is an SQL keyword and needs the brackets as a field name.
        store(QStringLiteral(
            "update Numerazioni set FT = 5, BO = 5, RF = 5, NC = 5, PR = 5, [OR] = 5, OC = 5"));
        Confi& w = open();
        // Queued before the click, because the question is asked while the click is being handled.
        Messages::queueAnswer(answer);
        w.azzera->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Azzeriamo tutti i contatori dei documenti ?"));
        QCOMPARE(Messages::last().title, QStringLiteral("ATTENZIONE"));
        QCOMPARE(Messages::last().defaultAnswer, Answer::No);
        for (QLineEdit* counter : w.Text3)
            QCOMPARE(counter->text(), shown);
        QCOMPARE(stored("Numerazioni", "OC").toInt(), 5); // nothing stored before a save

        w.Text1->setText(QStringLiteral("/bin/ed"));
        QVERIFY(w.save());
        QCOMPARE(stored("Numerazioni", "OR").toString(), shown);
    }

    void tipsBoxWritesSettingAtOnce() {
        // Set before the window is built, since the box takes its state from this setting and not
        // from the stored 9.
        sys::AppSettings::setShowTipsAtStartup(false);
        Confi& w = open();
        QVERIFY(!w.Check1->isChecked()); // suggerimentisino 9
        w.Check1->click();
        QVERIFY(sys::AppSettings::showTipsAtStartup());
        QCOMPARE(w.tabbe->currentIndex(), int(Confi::Tab::Varie));
        w.sino[0]->click(); // "&Uscita" stores nothing
        QCOMPARE(stored("configura", "suggerimentisino").toInt(), 9);
        QVERIFY(sys::AppSettings::showTipsAtStartup());
    }

    // The box is disabled, so the user cannot change it, yet a save must not turn the stored true
    // into false.
    void modulesSwitchIsWrittenBackUnchanged() {
        store(QStringLiteral("update Numerazioni set moduli = true"));
        Confi& w = open();
        QVERIFY(!w.Check2[2]->isEnabled());
        QVERIFY(w.Check2[2]->isChecked());
        w.Text1->setText(QStringLiteral("/bin/ed"));
        QVERIFY(w.save());
        QCOMPARE(stored("Numerazioni", "moduli").toBool(), true);
    }

    void emptiedRateBecomesZero() {
        Confi& w = open();
        w.Text7[4]->clear();
        // The window is never shown and its field has no real focus to lose, so the event is sent
        // by hand.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.Text7[4], &out);
        QCOMPARE(w.Text7[4]->text(), QStringLiteral("0"));
        w.Text1->setText(QStringLiteral("/bin/ed"));
        // Given a value other than zero, so that the zero checked below must come from the save.
        Modulo1::valoreeuro = 1936.27;
        QVERIFY(w.save());
        QCOMPARE(stored("configura", "euro").toString(), QStringLiteral("0"));
        QCOMPARE(Modulo1::valoreeuro, 0.0);
    }

    // Every comma typed stays in the rate field, so a mistyped rate is refused rather than stored as
    // another number.
    void typedRateKeepsEveryComma() {
        const QString before = settingsRows();
        Confi& w = open();
        w.Text1->setText(QStringLiteral("/bin/ed"));
        w.Text7[4]->clear();
        // Typed key by key, so the characters pass through the field's key handling, which setText
        // would bypass.
        QTest::keyClicks(w.Text7[4], QStringLiteral("1,23,4"));
        QCOMPARE(w.Text7[4]->text(), QStringLiteral("1,23,4"));
        QVERIFY(!w.save());
        QCOMPARE(Messages::last().text, QStringLiteral("Euro: valore non valido !"));
        QCOMPARE(settingsRows(), before);
    }

    // A newcomer's settings: the path is the desktop's editor found on the PATH, so the first save
    // passes; the tips box shows what the start-up does.
    void firstOpeningOffersDesktopEditor() {
        const QString folder = scratch->file(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(folder));
        QFile editor(folder + QStringLiteral("/mousepad"));
        QVERIFY(editor.open(QIODevice::WriteOnly));
        editor.close();
        editor.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The PATH holds only the scratch folder while the window is built, so an editor installed
        // on the machine cannot be found. It is restored before the first check that could leave
        // the function early.
        qputenv("PATH", folder.toLocal8Bit());
        Confi& w = open();
        qputenv("PATH", path);
        QCOMPARE(w.Text1->text(), editor.fileName());
        QVERIFY(w.Check1->isChecked()); // tips are shown at start-up until switched off
        QVERIFY(w.save());
        QCOMPARE(stored("configura", "percorso").toString(), editor.fileName());
        QCOMPARE(stored("configura", "suggerimentisino").toInt(), 5);
    }

    // An access key pressed while another tab is shown brings the key's tab forward and acts there.
    void accessKeysBringTheirTabForward() {
        ui::Windows::registerWindow<Confi>({.opening = ui::Opening::Modal});
        // A failed check inside the timer's lambda would leave only the lambda, so results are
        // collected in these flags and checked once the window has closed.
        bool asked = false;
        int tabAfterReset = -1;
        bool closedByKey = false;
        Messages::queueAnswer(Answer::No);
        Messages::onShown(
            [&](const ui::Message& m) { asked = m.text.startsWith(QStringLiteral("Azzeriamo")); });
        // Queued beforehand because openByName returns only after the modal window closes; the
        // lambda runs inside that window's event loop.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<Confi*>(QApplication::activeModalWidget());
            if (!w) return;
            // Once shown and active, so that its activation does not reload it under the keys.
            if (QTest::qWaitForWindowActive(w)) {
                w->showTab(Confi::Tab::Opzioni);
                w->Text7[0]->setFocus();
                QTest::keyClick(w->Text7[0], Qt::Key_Z, Qt::AltModifier);
                if (QTest::qWaitFor([&] { return asked; })) tabAfterReset = w->tabbe->currentIndex();
                w->Text3[0]->setFocus();
                QTest::keyClick(w->Text3[0], Qt::Key_U, Qt::AltModifier);
                closedByKey = QTest::qWaitFor([&] { return !w->isVisible(); });
            }
            // If the access key did not close the window, this does, or openByName would never
            // return.
            if (w->isVisible()) w->reject();
        });
        ui::Windows::openByName(QStringLiteral("Confi"));
        // The handler refers to a local variable, so it is removed before the function ends.
        Messages::onShown({});
        QVERIFY(asked);
        QCOMPARE(tabAfterReset, int(Confi::Tab::Varie));
        QVERIFY(closedByKey);
    }

    // Typed keys are filtered: counters keep digits only, Text7[2] turns to capitals, and the rate
    // drops the point and the letter but keeps the comma.
    void fieldFilters() {
        Confi& w = open();
        w.Text3[0]->clear();
        QTest::keyClicks(w.Text3[0], QStringLiteral("1a2-3"));
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("123"));
        w.Text7[2]->clear();
        QTest::keyClicks(w.Text7[2], QStringLiteral("fc"));
        QCOMPARE(w.Text7[2]->text(), QStringLiteral("FC"));
        w.Text7[4]->clear();
        QTest::keyClicks(w.Text7[4], QStringLiteral("1.936,27x"));
        QCOMPARE(w.Text7[4]->text(), QStringLiteral("1936,27"));
    }

    void markupWindowGetsListAndReloads() {
        Confi& w = open();
        QString seen;
        // The factory captures this test's locals by reference, so it may only be used while the
        // test runs.
        ui::Windows::registerFactory(QStringLiteral("xricarico"),
                                     [&] { return new FakeMarkupWindow(&w, &seen); },
                                     {.opening = ui::Opening::Modal});
        w.Text3[0]->setText(QStringLiteral("88")); // typed, not saved
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTabBar* tabs = w.tabbe->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(Confi::Tab::Varie)).center());
        QCOMPARE(w.tabbe->currentIndex(), int(Confi::Tab::Varie));
        QTest::mouseClick(w.ricarico[2], Qt::LeftButton);
        QCOMPARE(seen, QStringLiteral("3"));
        QCOMPARE(w.Text4[2]->text(), QStringLiteral("25"));
        QCOMPARE(stored("Numerazioni", "ricarico2").toInt(), 25);
        // The reload after the markup window drops the unsaved 88 and shows the stored 0 again.
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("0"));
        QCOMPARE(w.tabbe->currentIndex(), int(Confi::Tab::Varie)); // the user's tab, not the first
    }
};

// Supplies a main with a QApplication, which the widgets need.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
