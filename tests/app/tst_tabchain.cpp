#include "ProgramWindows.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/Commands.h"
#include "shell/Lamain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QSet>
#include <QTest>

using ui::Messages;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// A command of a toolbar: any push or picture button of a toolbar panel, or one of the lines bar or of
// the toolbar's array standing beside the box it acts on that its access key presses. A check box in a
// bar is an option, not a command.
bool toolbarCommand(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || qobject_cast<const QCheckBox*>(w)) return false;
    const QWidget* bar = button->parentWidget();
    if (qobject_cast<const ui::ToolBar*>(bar)) return true;
    if (button->shortcut().isEmpty()) return false;
    return (bar && bar->objectName() == QLatin1String("Panel2")) ||
           button->objectName().startsWith(QLatin1String("ordinati_"));
}

} // namespace

class TestTabChain : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    std::unique_ptr<shell::Lamain> m_main;

    // The window opened as the main window's command opens it, the main window shown and active.
    QWidget* open(const QString& window) {
        m_main = std::make_unique<shell::Lamain>(m_db);
        if (!m_main->load()) return nullptr;
        m_main->show();
        m_main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_main.get())) return nullptr;
        return ui::Windows::openByName(window);
    }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
    }
    void cleanup() {
        ui::TextPrompt::setProvider(nullptr);
        ui::Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // In every task window the main window's commands open, Tab and Shift+Tab go round the window's
    // fields and lists and never stop on a command of its toolbar (pressed by its access key or the
    // mouse): a key typed on never lands on one, nor does Space or Return press one.
    void tabPassesTheToolbar_data() {
        QTest::addColumn<QString>("window");
        QSet<QString> seen;
        for (const shell::Command& c : shell::commands()) {
            if ((c.kind != shell::CommandKind::Open && c.kind != shell::CommandKind::CloseThenOpen) ||
                c.opening != ui::Opening::Modeless || seen.contains(c.window))
                continue;
            seen.insert(c.window);
            QTest::newRow(qPrintable(c.window)) << c.window;
        }
    }
    void tabPassesTheToolbar() {
        QFETCH(QString, window);
        QWidget* w = open(window);
        QVERIFY(w);
        // The keys are in the window, or on its frame when no box of it takes them (an empty archive).
        QWidget* frame = w->parentWidget();
        const auto inWindow = [frame] {
            return focused() && (focused() == frame || frame->isAncestorOf(focused()));
        };
        QTRY_VERIFY(inWindow());
        for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(focused(), Qt::Key_Tab, direction);
                QVERIFY(inWindow());
                QVERIFY2(
                    !toolbarCommand(focused()),
                    qPrintable(QStringLiteral("Tab %1 lands on %2").arg(i).arg(focused()->objectName())));
            }
        }
    }

    // With no window open, at start or once the last one has closed, the keys find nothing to do in
    // the main window: Tab and the arrows reach no toolbar button, and Space or Return runs no command.
    void emptyMainWindowTakesNoKeys_data() {
        QTest::addColumn<bool>("afterAWindow");
        QTest::newRow("fresh start") << false;
        QTest::newRow("last window closed") << true;
    }
    void emptyMainWindowTakesNoKeys() {
        QFETCH(bool, afterAWindow);
        QWidget* customers = open(QStringLiteral("GestioneClienti"));
        QVERIFY(customers);
        if (afterAWindow) {
            QTRY_VERIFY(focused() && customers->parentWidget()->isAncestorOf(focused()) ||
                        focused() == customers->parentWidget());
            QTest::keyClick(focused(), Qt::Key_U, Qt::AltModifier);
        } else {
            ui::Windows::closeAll();
        }
        QTRY_VERIFY(!ui::Windows::instanceByName(QStringLiteral("GestioneClienti")));
        const auto keyTarget = [this] { return focused() ? focused() : static_cast<QWidget*>(m_main.get()); };
        const auto onToolbar = [] {
            return focused() && focused()->parentWidget() &&
                   qobject_cast<const ui::ToolBar*>(focused()->parentWidget());
        };
        const auto focusName = [] { return focused() ? focused()->objectName() : QString(); };
        QVERIFY2(!onToolbar(), qPrintable(focusName()));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left,
                                  Qt::Key_Space, Qt::Key_Return}) {
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(keyTarget(), key);
                QVERIFY2(!onToolbar(), qPrintable(focusName()));
            }
        }
        QCoreApplication::processEvents();
        QVERIFY(!ui::Windows::activeWindow());
        QVERIFY(ui::Windows::mdiArea()->subWindowList().isEmpty());
    }

    // A card opened on an empty archive has every box disabled and its toolbar takes no focus: the
    // keys stay in its window all the same, so its New key (Alt+N) starts a new entry at once.
    void emptyCardKeepsItsKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("customers") << "GestioneClienti";
        QTest::newRow("suppliers") << "IFornitori";
    }
    void emptyCardKeepsItsKeys() {
        QFETCH(QString, window);
        QWidget* card = open(window);
        QVERIFY(card);
        QTRY_VERIFY(focused() == card->parentWidget());
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(card->isAncestorOf(focused()));
        QVERIFY(card->windowTitle().endsWith(QStringLiteral("Modalità Immissione")));
    }
};

QTEST_MAIN(TestTabChain)
#include "tst_tabchain.moc"
