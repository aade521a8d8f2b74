/*
 * Drives the date picker Calendario and the clock entry loriolo through their own widgets: a test
 * builds the window, fills its boxes or lists, clicks a button and reads back the boxes, the
 * target line edit and the finished signal. In the calendar, the hidden Text2 holds the mode that
 * decides what confirming does with the date: write it to the target, set the system date, just
 * close, or nothing. SystemClock and Messages stand in for the real clock and message boxes. Both
 * are reached through static calls, so init sets them up again before each test and data row.
 */
#include "platform/money/Money.h"
#include "platform/system/SystemClock.h"
#include "platform/ui/Messages.h"
#include "shell/Calendario.h"
#include "shell/loriolo.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using sys::SystemClock;
using ui::Messages;

namespace {

// Acts as a user choosing an item: activated is the signal for a user's choice, and QComboBox does
// not emit it when code sets the index. A missing item fails the test but returns from this helper
// only, so the caller runs on.
void pick(QComboBox* list, const QString& item) {
    const int index = list->findText(item);
    QVERIFY(index >= 0);
    emit list->activated(index);
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SystemClock::useRecorder(); // these tests never touch the computer's clock
    }

    // Runs before each data row too, so a refusing recorder set up by barraSetsTheSystemDate or
    // clockRefusedBySystem does not last into the next test.
    void init() {
        SystemClock::useRecorder();
        Messages::startScript();
    }

    void cleanup() { Messages::stopScript(); }

    void opensOnTodayWithFullLists() {
        Calendario calendar;
        const QDate today = QDate::currentDate();
        QCOMPARE(calendar.calendario->selectedDate(), today);
        QCOMPARE(calendar.Text1->text(), today.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(calendar.Text1->isReadOnly());
        QCOMPARE(calendar.Combo1->count(), 12);
        QCOMPARE(calendar.Combo1->itemText(0), QStringLiteral("Gennaio"));
        QCOMPARE(calendar.Combo1->itemText(11), QStringLiteral("Dicembre"));
        // The lists start with nothing chosen, although the calendar already stands on today.
        QCOMPARE(calendar.Combo1->currentIndex(), -1);
        QCOMPARE(calendar.Combo2->currentIndex(), -1);
        QCOMPARE(calendar.Combo2->itemText(0), QStringLiteral("1998"));
        QVERIFY(calendar.Combo2->findText(QString::number(today.year())) >= 0);
        // The years run from 1998 to two past the current one: in 2024 the last entry would be
        // 2026.
        QCOMPARE(calendar.Combo2->itemText(calendar.Combo2->count() - 1), QString::number(today.year() + 2));
        // The window is never shown, so isVisible() would be false for any child; isHidden() tells
        // that this box was hidden by itself.
        QVERIFY(calendar.Text2->isHidden());
    }

    void listsMoveTheCalendar() {
        Calendario calendar;
        calendar.calendario->setSelectedDate(QDate(2004, 1, 31));
        pick(calendar.Combo1, QStringLiteral("Febbraio"));
        QCOMPARE(calendar.Text1->text(), QStringLiteral("29/02/2004")); // the month's last day
        pick(calendar.Combo2, QStringLiteral("2005"));
        QCOMPARE(calendar.Text1->text(), QStringLiteral("28/02/2005"));
        // The day is carried over from the shortened date: 31 became 29, then 28, and March keeps
        // 28 instead of going back to 31.
        pick(calendar.Combo1, QStringLiteral("Marzo"));
        QCOMPARE(calendar.calendario->selectedDate(), QDate(2005, 3, 28));
        QCOMPARE(calendar.calendario->yearShown(), 2005);
        QCOMPARE(calendar.calendario->monthShown(), 3);
    }

    // Writing and closing are separate columns because "nessuno" closes without writing, while a
    // mode the window does not know does neither.
    void modes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<bool>("closes");
        for (const char* mode :
             {"Fornitorifat", "FornitoriOrd", "Clientifat", "Clientipre", "Clientiord", "Clientiddt"})
            QTest::newRow(mode) << QString::fromLatin1(mode) << true << true;
        QTest::newRow("nessuno") << "nessuno" << false << true;
        // Modes are matched with their exact letter case: "Fornitorifat" writes the date,
        // "fornitorifat" counts as unknown.
        QTest::newRow("other letter case") << "fornitorifat" << false << false;
        QTest::newRow("empty mode") << "" << false << false;
    }
    void modes() {
        QFETCH(QString, mode);
        QFETCH(bool, writes);
        QFETCH(bool, closes);
        QLineEdit target;
        target.setText(QStringLiteral("previous"));
        Calendario calendar;
        calendar.Text2->setText(mode);
        calendar.setTarget(&target);
        pick(calendar.Combo2, QStringLiteral("2004"));
        pick(calendar.Combo1, QStringLiteral("Marzo"));
        calendar.calendario->setSelectedDate(QDate(2004, 3, 5));
        // The dialog is never shown, so its visibility cannot tell whether the click closed it;
        // the count of finished can.
        QSignalSpy finished(&calendar, &QDialog::finished);

        calendar.bottone[0]->click();
        QCOMPARE(target.text(), writes ? QStringLiteral("05/03/2004") : QStringLiteral("previous"));
        QCOMPARE(finished.count(), closes ? 1 : 0);
        // These modes leave the system date alone, and an unknown mode is passed over without a
        // message.
        QVERIFY(SystemClock::recorded().isEmpty());
        QVERIFY(Messages::shown().isEmpty());
    }

    void cancelWritesNothing() {
        QLineEdit target;
        Calendario calendar;
        // A mode that would write on confirming, so the empty target shows that it was the cancel
        // button that held the date back.
        calendar.Text2->setText(QStringLiteral("Clientifat"));
        calendar.setTarget(&target);
        QSignalSpy finished(&calendar, &QDialog::finished);
        calendar.bottone[1]->click();
        QCOMPARE(finished.count(), 1);
        QVERIFY(target.text().isEmpty());
    }

    void barraSetsTheSystemDate_data() {
        QTest::addColumn<bool>("systemAccepts");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void barraSetsTheSystemDate() {
        QFETCH(bool, systemAccepts);
        // Replaces the recorder from init, and must do so before the click that asks for the
        // change.
        SystemClock::useRecorder(systemAccepts);
        Calendario calendar;
        calendar.Text2->setText(QStringLiteral("barra"));
        calendar.calendario->setSelectedDate(QDate(2009, 12, 24));
        QSignalSpy finished(&calendar, &QDialog::finished);
        calendar.bottone[0]->click();

        // The request is recorded even when the system refuses it; only closing and the message
        // depend on the answer.
        QCOMPARE(SystemClock::recorded().size(), 1);
        QCOMPARE(SystemClock::recorded().first().date, std::optional<QDate>(QDate(2009, 12, 24)));
        QCOMPARE(finished.count(), systemAccepts ? 1 : 0);
        if (systemAccepts) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(Messages::last().text, QStringLiteral("Impossibile modificare la data del sistema."));
        }
    }

    // An empty message means that the window closes silently; an invalid QTime means that no
    // request reaches the clock.
    void clockEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QTime>("setTo");
        const QString format = QStringLiteral("Inserire l'ora nel formato hh.mm.ss");
        const QString range = QStringLiteral("Orario in formato errato !");
        QTest::newRow("seven characters") << "9.30.00" << format << QTime();
        // With the colons dropped, "123000" is left: six characters, hence the format message and
        // not the range one.
        QTest::newRow("colons cannot be typed") << "12:30:00" << format << QTime();
        QTest::newRow("hour 24") << "24.00.00" << range << QTime();
        QTest::newRow("minute 60") << "12.60.00" << range << QTime();
        // Eight characters, so the length passes, but a stop stands where the hour's second digit
        // belongs.
        QTest::newRow("stop among the digits") << "1..00.00" << range << QTime();
        QTest::newRow("last second of the day") << "23.59.59"
                                                << "" << QTime(23, 59, 59);
        QTest::newRow("empty closes, changes nothing") << ""
                                                       << "" << QTime();
    }
    void clockEntry() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QTime, setTo);
        loriolo clock;
        // Sent as keystrokes, so that the box can refuse characters; setText would put the colons
        // in.
        QTest::keyClicks(clock.Text2, typed);
        QSignalSpy finished(&clock, &QDialog::finished);
        clock.bottone[0]->click();

        if (message.isEmpty()) {
            QCOMPARE(finished.count(), 1);
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(finished.count(), 0);
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        }
        if (setTo.isValid()) {
            QCOMPARE(SystemClock::recorded().size(), 1);
            QCOMPARE(SystemClock::recorded().first().time, std::optional<QTime>(setTo));
        } else {
            QVERIFY(SystemClock::recorded().isEmpty());
        }
    }

    void clockRefusedBySystem() {
        SystemClock::useRecorder(false);
        loriolo clock;
        clock.Text2->setText(QStringLiteral("08.15.00"));
        QSignalSpy finished(&clock, &QDialog::finished);
        clock.bottone[0]->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Impossibile modificare l'ora del sistema."));
        QCOMPARE(finished.count(), 0);
        // After a refusal the window stays open with the typed time still in its box.
        QCOMPARE(clock.Text2->text(), QStringLiteral("08.15.00"));
    }

    void clockTicks() {
        loriolo clock;
        QVERIFY(clock.Timer1->isActive());
        QCOMPARE(clock.Timer1->interval(), 1000);
        // Parsing proves the shape of the text, 24-hour with stops, without comparing it with a
        // moving clock.
        QVERIFY(QTime::fromString(clock.Text1->text(), QStringLiteral("HH.mm.ss")).isValid());
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
