/*
 * Builds a small main window with menus and an MDI area and lends both to the window registry, so
 * that tests can open registered windows inside it. The constructor lends them, open() relies on
 * them, and the destructor takes them back.
 */
#include "MenuMainWindow.h"

#include "platform/ui/Windows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

MenuMainWindow::MenuMainWindow(const QStringList& titles) {
    for (const QString& title : titles) {
        QMenu* menu = m_window.menuBar()->addMenu(title);
        menu->addAction(QStringLiteral("Voce"));
        // "&Tabelle" gives the mnemonic Alt+T, so its menu is stored under Qt::Key_T.
        m_menus.insert(QKeySequence::mnemonic(title)[0].key(), menu);
    }
    auto* area = new QMdiArea;
    m_window.setCentralWidget(area);
    m_window.resize(1000, 700);
    m_window.show();
    ui::Windows::setMdiArea(area);
    ui::Windows::setMainWindow(&m_window);
}

MenuMainWindow::~MenuMainWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ui::Windows::closeAll();
    // Deletes the closed windows while the area still exists; the registry's pointers are cleared
    // before m_window is destroyed with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Windows::setMdiArea(nullptr);
    ui::Windows::setMainWindow(nullptr);
}

QWidget* MenuMainWindow::open(const QString& className) {
    if (!QTest::qWaitForWindowActive(&m_window)) return nullptr;
    QWidget* opened = ui::Windows::openByName(className);
    // The keys are in the window, or on its frame when none of its boxes takes them (an empty archive).
    if (!opened || !QTest::qWaitFor([frame = opened->parentWidget()] {
            QWidget* focus = QApplication::focusWidget();
            return frame && (focus == frame || frame->isAncestorOf(focus));
        }))
        return nullptr;
    return opened;
}
