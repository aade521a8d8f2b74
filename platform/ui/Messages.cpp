#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>

namespace ui {

namespace {

struct Script {
    bool active = false;
    QQueue<Answer> answers;
    QList<Message> shown;
    std::function<void(const Message&)> hook;
};

Script& script() {
    static Script s;
    return s;
}

QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The window a box is shown over: the active one or, when a box follows another at once and the
// window system has not yet made the window under the first one active again, that window.
QWidget* windowUnderBox() {
    static QPointer<QWidget> last;
    if (QWidget* active = QApplication::activeWindow()) last = active;
    return last && last->isVisible() ? last.data() : nullptr;
}

Answer showBox(const Message& message) {
    const QList<Answer> answers = answersOf(message.buttons);
    QMessageBox::StandardButtons buttons;
    for (Answer a : answers)
        buttons |= standardButton(a);

    const QPointer<QWidget> from = windowUnderBox();
    QMessageBox box(boxIcon(message.icon), message.title, message.text, buttons, from);
    // Texts often carry data (a name, a file name, a program title): shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(standardButton(message.defaultAnswer));
    const int result = box.exec();
    // The box gone, the window it was shown over is the active one again, as it is with a window
    // manager that gives the focus back: the box that has the focus there shows it (its colour and
    // caret) and takes the keys. Without this, a desktop that leaves the focus nowhere leaves the
    // window inactive, its focused box unmarked.
    if (from && from->isVisible()) from->activateWindow();
    for (Answer a : answers) {
        if (result == standardButton(a)) return a;
    }
    return message.defaultAnswer;
}

} // namespace

QString Messages::applicationTitle() {
    return QStringLiteral("ZELTO AMBREVO LINDRO 2");
}

Answer Messages::show(const QString& text, Buttons buttons, Icon icon, const QString& title,
                      Answer defaultAnswer) {
    Message message;
    message.text = text;
    message.title = title.isEmpty() ? applicationTitle() : title;
    message.icon = icon;
    message.buttons = buttons;
    // A default that is not one of the box's buttons falls back to the first button, as a plain box does.
    const QList<Answer> answers = answersOf(buttons);
    message.defaultAnswer = answers.contains(defaultAnswer) ? defaultAnswer : answers.first();

    Script& s = script();
    if (!s.active) return showBox(message);

    s.shown.append(message);
    if (s.hook) s.hook(message);
    return s.answers.isEmpty() ? message.defaultAnswer : s.answers.dequeue();
}

void Messages::refuse(const QString& text, const QString& title) {
    show(text, Buttons::Ok, Icon::Information, title, Answer::Ok);
}

bool Messages::ask(const QString& text, const QString& title) {
    return show(text, Buttons::YesNo, Icon::Question, title, Answer::No) == Answer::Yes;
}

void Messages::done(const QString& text, const QString& title) {
    show(text, Buttons::Ok, Icon::Information, title, Answer::Ok);
}

void Messages::startScript() {
    Script& s = script();
    s = Script{};
    s.active = true;
}

void Messages::stopScript() {
    script() = Script{};
}

bool Messages::scripted() {
    return script().active;
}

void Messages::queueAnswer(Answer answer) {
    script().answers.enqueue(answer);
}

QList<Message> Messages::shown() {
    return script().shown;
}

Message Messages::last() {
    const QList<Message>& shown = script().shown;
    return shown.isEmpty() ? Message{} : shown.last();
}

void Messages::clearShown() {
    script().shown.clear();
}

void Messages::onShown(std::function<void(const Message&)> hook) {
    script().hook = std::move(hook);
}

} // namespace ui
