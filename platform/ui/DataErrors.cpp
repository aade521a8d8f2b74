/*
 * Turns data-layer errors that escape an event handler into message boxes. Application::notify
 * catches them, and reportDataError posts the box to the event queue, using one shared list of
 * texts to drop repeats.
 */
#include "DataErrors.h"

#include "Messages.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace ui {

namespace {

// The texts queued or showing.
QStringList& waitingTexts() {
    static QStringList texts;
    return texts;
}

} // namespace

void reportDataError(const db::DbError& error) {
    const QString text = error.text();
    if (waitingTexts().contains(text)) return;
    waitingTexts() << text;
    QMetaObject::invokeMethod(
        qApp,
        [text] {
            Messages::show(text, Buttons::Ok, Icon::Critical, QStringLiteral("Attenzione"));
            // The text leaves the list only when show returns, so a repeat thrown before then is
            // dropped.
            waitingTexts().removeOne(text);
        },
        Qt::QueuedConnection);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        reportDataError(e);
        return true;
    }
}

} // namespace ui
