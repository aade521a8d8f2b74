#include "KeyedMessageBoxes.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

KeyedMessageBoxes::KeyedMessageBoxes() {
    ui::Messages::stopScript();
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Answered as a user answers it: once it has the keys, not while the platform is still
        // making it the active window.
        if (!box || box == m_last || !box->isVisible() || QApplication::activeWindow() != box) return;
        m_last = box;
        m_texts << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    m_poll.start();
}

KeyedMessageBoxes::~KeyedMessageBoxes() {
    m_poll.stop();
    ui::Messages::startScript();
}

bool KeyedMessageBoxes::answered(int count) const {
    return QTest::qWaitFor(
        [this, count] { return m_texts.size() >= count && !QApplication::activeModalWidget(); });
}
