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
#include <QSet>
#include <QTest>

using ui::Messages;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// A command of a toolbar that its access key presses: a button of a toolbar panel, of the lines bar,
// or of the toolbar's array standing beside the box it acts on.
bool toolbarCommand(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->shortcut().isEmpty()) return false;
    const QWidget* bar = button->parentWidget();
    return qobject_cast<const ui::ToolBar*>(bar) || (bar && bar->objectName() == QLatin1String("Panel2")) ||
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
