/*
 * Opens a registered window by class name and lets the caller fill it in and read it back.
 * execByName keeps a ModalWatch on the application during the openByName call; the watch runs
 * prepare on the window's first Show and collect on its first Hide after that. askBox builds on
 * this to return the text of a confirmed box, for inputText and inputCode.
 */
#include "platform/ui/ModalByName.h"

#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace ui {

namespace {

// Watches the application's windows for the one of the class being opened: the registry names a
// window after its class before showing it.
class ModalWatch : public QObject {
public:
    ModalWatch(const QString& className, const std::function<void(QWidget&)>& prepare,
               const std::function<void(QWidget&, int)>& collect)
        : m_className(className), m_prepare(prepare), m_collect(collect) {
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() ||
            watched->objectName() != m_className)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        // The flag is set before the callback, so prepare runs once even if it causes another
        // Show; a second window of the same name is ignored.
        if (type == QEvent::Show && !m_prepared) {
            m_prepared = true;
            m_window = window;
            if (m_prepare) m_prepare(*window);
        } else if (type == QEvent::Hide && m_prepared && !m_collected && m_window == window) {
            m_collected = true;
            auto* dialog = qobject_cast<QDialog*>(window);
            // A window that is not a QDialog has no result and counts as rejected.
            if (m_collect) m_collect(*window, dialog ? dialog->result() : int(QDialog::Rejected));
        }
        return false;
    }

private:
    QString m_className;
    std::function<void(QWidget&)> m_prepare;
    std::function<void(QWidget&, int)> m_collect;
    QPointer<QWidget> m_window;
    bool m_prepared = false;
    bool m_collected = false;
};

} // namespace

bool execByName(const QString& className, const std::function<void(QWidget&)>& prepare,
                const std::function<void(QWidget&, int result)>& collect) {
    if (!Windows::isRegistered(className)) return false;
    // The watch ends with this function, so collect runs only if the window hides before
    // openByName returns.
    ModalWatch watch(className, prepare, collect);
    Windows::openByName(className);
    return true;
}

} // namespace ui

#include <QLabel>
#include <QLineEdit>

namespace ui {

namespace {

// A cancelled box, an unregistered class and a missing field give the same empty text as a box
// confirmed empty.
QString askBox(const QString& className, const std::function<void(QWidget&)>& prepare) {
    QString answer;
    execByName(className, prepare, [&](QWidget& box, int result) {
        if (result != QDialog::Accepted) return;
        if (auto* field = box.findChild<QLineEdit*>(QStringLiteral("testo"))) answer = field->text();
    });
    return answer;
}

} // namespace

QString inputText(const QString& caption, const QString& prompt, int maxLength) {
    return askBox(QStringLiteral("boxinputta"), [&](QWidget& box) {
        box.setWindowTitle(caption);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("Label"))) label->setText(prompt);
        if (auto* field = box.findChild<QLineEdit*>(QStringLiteral("testo")))
            setMaxLength(field, maxLength); // 0: no limit
    });
}

QString inputCode() {
    // The watch skips an empty prepare, so the box opens as it was built.
    return askBox(QStringLiteral("boxinputta2"), {});
}

} // namespace ui
