#include "KeyedMessageBoxes.h"
#include "MenuMainWindow.h"
#include "Scratch.h"

#include "accounts/registerWindows.h"
#include "contacts/registerWindows.h"
#include "documents/ddt/registerWindows.h"
#include "documents/invoice/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "documents/receipt/registerWindows.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "products/registerWindows.h"
#include "schema/Schema.h"
#include "shell/anagraficaditta.h"
#include "shell/registerWindows.h"
#include "tables/registerWindows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using ui::Messages;

namespace {

constexpr int Ragione = 0; // the boxes "Ragione" and "Nato il"
constexpr int NatoIl = 20;

QWidget* focused() {
    return QApplication::focusWidget();
}

// The box the user types into when the focus is on this widget: the combo or spin box that owns a
// line edit, the widget itself for a text box; none for anything else.
QWidget* boxOf(QWidget* w) {
    if (!w) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QWidget* owner = edit->parentWidget();
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)) return owner;
        // A grid's cell editor has the grid's look, not a box's.
        for (QWidget* p = owner; p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p)) return nullptr;
        return edit;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? combo : nullptr;
    if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return w;
    return nullptr;
}

QColor colourOf(QWidget* box) {
    return box->palette().color(QPalette::Active, QPalette::Base);
}

// A list that keeps Tab for itself (a lines grid goes from cell to cell) is left for the next widget
// of the chain, as the user would leave it by a click.
void leaveList(QWidget* window) {
    QWidget* next = focused();
    do {
        next = next->nextInFocusChain();
    } while (next && next != focused() &&
             (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() ||
              !window->isAncestorOf(next)));
    if (next) next->setFocus(Qt::TabFocusReason);
}

// The focus goes to the page's first widget in the focus chain that takes it by Tab.
void enterPage(QWidget* page) {
    QWidget* w = page;
    for (int i = 0; i < 1000; ++i) {
        w = w->nextInFocusChain();
        if (!w || w == page) return;
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Document 1 of the current year in the header table, so that its editor opens on it.
void addDocument(const QString& table) {
    schema::openAmbrevo()->execute(
        QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, inlire) values (1, ?, ?, 0)")
            .arg(table),
        {QDate::currentDate().year(), QDate::currentDate()});
}

} // namespace

class TestFocusLook : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;

private slots:
    void initTestCase() {
        shell::registerWindows();
        tables::registerWindows();
        contacts::registerWindows();
        products::registerWindows();
        accounts::registerWindows();
        invoice::registerWindows();
        ddt::registerWindows();
        receipt::registerWindows();
        quotes::registerWindows();
        orders::registerWindows();
    }
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_scratch->copyResource(QStringLiteral("reports/k4ana.rpt"));
        schema::openAmbrevo();
        Messages::startScript();
    }
    void cleanup() {
        Messages::stopScript();
        m_scratch.reset();
    }

    // Each window of the main window, walked with Tab over every page of its tabs: every box that
    // has the focus shows the focus colour, whatever it is (line, notes, drop-down list).
    void tabWalkShowsTheFocusedBox_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("document"); // the header table of a document shown, if any
        QTest::addColumn<QString>("resting");  // boxes that keep their resting colour with the focus
        QTest::addColumn<QString>("type");     // the invoice's type, which makes its tabs available
        QTest::newRow("company") << "anagraficaditta"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("articles") << "GestioneProdotti"
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("price lists") << "GestioneListini"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("invoice") << "DFattura"
                                 << "fattura"
                                 << ""
                                 << "Fattura";
        // The invoice's transport and destination boxes, on the tab an immediate invoice offers, and
        // the delivery note's transport boxes keep their colour when entered, by design.
        QTest::newRow("immediate invoice") << "DFattura"
                                           << "fattura"
                                           << "^Text[46]_"
                                           << "Fattura Immediata";
        QTest::newRow("delivery note") << "DDdT"
                                       << "ddt"
                                       << "^Text4_"
                                       << "";
        QTest::newRow("quote") << "DPreventivo"
                               << "preventivi"
                               << ""
                               << "";
        QTest::newRow("customer order") << "DOrdiCli"
                                        << "ordcli"
                                        << ""
                                        << "";
    }
    void tabWalkShowsTheFocusedBox() {
        QFETCH(QString, window);
        QFETCH(QString, document);
        QFETCH(QString, resting);
        QFETCH(QString, type);
        const QRegularExpression keepsItsColour(resting.isEmpty() ? QStringLiteral("(?!)") : resting);
        if (!document.isEmpty()) addDocument(document);
        if (!type.isEmpty())
            schema::openAmbrevo()->execute(QStringLiteral("Update fattura set tipofattura=?"), {type});
        MenuMainWindow main({});
        QWidget* w = main.open(window);
        QVERIFY(w);
        QList<QTabWidget*> tabs = w->findChildren<QTabWidget*>();
        if (tabs.isEmpty()) tabs << nullptr;
        int seen = 0;
        int restingSeen = 0;
        for (QTabWidget* tab : tabs) {
            for (int page = 0; page < (tab ? tab->count() : 1); ++page) {
                if (tab) {
                    if (!tab->isTabEnabled(page)) continue;
                    tab->setCurrentIndex(page);
                    if (!tab->currentWidget()->isAncestorOf(focused())) enterPage(tab->currentWidget());
                }
                QSet<QWidget*> visited;
                for (int step = 0; step < 80; ++step) {
                    QWidget* now = focused();
                    if (!now || !w->isAncestorOf(now)) break;
                    if (QWidget* box = boxOf(now); box && !box->property("readOnly").toBool()) {
                        ++seen;
                        const bool keeps = keepsItsColour.match(box->objectName()).hasMatch();
                        restingSeen += keeps ? 1 : 0;
                        const QColor expected = keeps ? ui::restingFieldColour : ui::focusedFieldColour;
                        QVERIFY2(colourOf(box) == expected,
                                 qPrintable(QStringLiteral("%1 on page %2: %3 shows %4")
                                                .arg(window)
                                                .arg(page)
                                                .arg(box->objectName(), colourOf(box).name())));
                    }
                    if (visited.contains(now)) {
                        if (qobject_cast<QAbstractItemView*>(now) ||
                            qobject_cast<QAbstractItemView*>(
                                now->parentWidget() ? now->parentWidget()->parentWidget() : nullptr)) {
                            leaveList(w);
                            continue;
                        }
                        break;
                    }
                    visited.insert(now);
                    QTest::keyClick(now, Qt::Key_Tab);
                }
            }
        }
        QVERIFY2(seen > 0, "no box took the focus");
        QVERIFY2(resting.isEmpty() || restingSeen > 0, "no box that keeps its colour took the focus");
    }

    // A new document or card saved with Alt+L from a box that Save refuses: after OK the box the
    // message is about has the keys, whether the check puts the focus there or leaves it where it
    // was, and it shows it with the focus colour. The next keys land in it.
    void saveRefusalKeepsTheKeysInItsBox_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString year = QString::number(QDate::currentDate().year());
        for (const char* window : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            QTest::addRow("%s, date of another year", window)
                << window << "Text1_1"
                << "01/03/2003"
                << "Anno della data diverso da quello concesso per l'immissione ";
            QTest::addRow("%s, short date", window)
                << window << "Text1_1"
                << "1/3/" + year << "Inserire la data nel formato 'gg/mm/aaaa'";
            QTest::addRow("%s, no such day", window) << window << "Text1_1"
                                                     << "31/02/" + year << "Data in formato non valido !";
        }
        QTest::newRow("customer card, no name") << "GestioneClienti"
                                                << "Text1_0"
                                                << ""
                                                << "Inserire Ragione Sociale !";
        QTest::newRow("supplier card, no name") << "IFornitori"
                                                << "Text1_0"
                                                << ""
                                                << "Inserire Ragione Sociale !";
    }
    void saveRefusalKeepsTheKeysInItsBox() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MenuMainWindow main({});
        QWidget* w = main.open(window);
        QVERIFY(w);
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        auto* field = w->findChild<QLineEdit*>(box);
        QVERIFY(field);
        QTRY_VERIFY(field->isEnabled() && field->isVisible());
        QTRY_VERIFY(w->isAncestorOf(focused()));
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(focused(), field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        {
            KeyedMessageBoxes boxes;
            QTest::keyClick(field, Qt::Key_L, Qt::AltModifier);
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts(), QStringList{message});
        }
        QTRY_COMPARE(focused(), field);
        QTRY_COMPARE(colourOf(field), ui::focusedFieldColour);
        QTest::keyClick(focused(), Qt::Key_End);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_5);
        QCOMPARE(field->text(), typed.chopped(typed.isEmpty() ? 0 : 1) + QLatin1Char('5'));
    }

    // Alt+I while a cell of the lines is being typed, the lines tab showing: the next letters go on
    // into that cell, after what was typed.
    void linesTabKeyKeepsTheCellBeingTyped_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("document");
        QTest::newRow("invoice") << "DFattura"
                                 << "fattura";
        QTest::newRow("delivery note") << "DDdT"
                                       << "ddt";
        QTest::newRow("quote") << "DPreventivo"
                               << "preventivi";
    }
    void linesTabKeyKeepsTheCellBeingTyped() {
        QFETCH(QString, window);
        QFETCH(QString, document);
        addDocument(document);
        MenuMainWindow main({});
        QWidget* w = main.open(window);
        QVERIFY(w);
        auto* grid = w->findChild<QAbstractItemView*>(QStringLiteral("grid"));
        QVERIFY(grid);
        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(grid->isVisible() && grid->hasFocus());
        const auto cellText = [grid]() -> QString {
            auto* cell = qobject_cast<QLineEdit*>(focused());
            return cell && grid->isAncestorOf(cell) ? cell->text() : QStringLiteral("(no cell)");
        };
        QTest::keyClick(focused(), 'a');
        QTest::keyClick(focused(), 'b');
        QCOMPARE(cellText(), QStringLiteral("ab"));
        auto* tabs = w->findChild<QTabWidget*>();
        QSignalSpy lineTabKey(tabs->tabBar(), &QTabBar::tabBarClicked);
        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(lineTabKey.count(), 1);
        QTest::keyClick(focused(), 'c');
        QCOMPARE(cellText(), QStringLiteral("abc"));
    }

    // After Save's refusal of the birth date, the box "Nato il" has the keys, and it shows it: the
    // focus colour, while the box the user left with the command rests. The message box closed, its
    // window is the active one again by itself (a desktop without a window manager gives it nothing).
    void companyBoxAfterItsMessage_data() {
        QTest::addColumn<QString>("natoil");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("no such day, Alt+L") << "31/02/1970" << true;
        QTest::newRow("short date, Alt+L") << "1/1/1970" << true;
        QTest::newRow("no such day, click") << "31/02/1970" << false;
    }
    void companyBoxAfterItsMessage() {
        QFETCH(QString, natoil);
        QFETCH(bool, byKey);
        Messages::stopScript(); // the real message box, closed by its OK key
        MenuMainWindow main({});
        auto* w = qobject_cast<anagraficaditta*>(main.open(QStringLiteral("anagraficaditta")));
        QVERIFY(w);
        QTest::keyClicks(focused(), QStringLiteral("ACME"));
        w->Tabbe->setCurrentIndex(1);
        w->Text1[NatoIl]->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(focused(), natoil);
        w->Tabbe->setCurrentIndex(0);
        w->Text1[Ragione]->setFocus(Qt::MouseFocusReason);
        bool answered = false;
        auto* poll = new QTimer;
        connect(poll, &QTimer::timeout, poll, [poll, &answered] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            poll->stop();
            poll->deleteLater();
            answered = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll->start(10);
        if (byKey)
            QTest::keyClick(focused(), Qt::Key_L, Qt::AltModifier);
        else
            QTest::mouseClick(w->SSPanel2->button(0), Qt::LeftButton);
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QLineEdit* box = w->Text1[NatoIl];
        QTRY_COMPARE(focused(), box);
        QTRY_COMPARE(colourOf(box), ui::focusedFieldColour);
        QCOMPARE(colourOf(w->Text1[Ragione]), ui::restingFieldColour);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QCOMPARE(box->text(), natoil.chopped(1));
    }
};

QTEST_MAIN(TestFocusLook)
#include "tst_focuslook.moc"
