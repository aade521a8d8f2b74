/*
 * Routes a request for a date to the installed provider or, while a script runs, to a queue of
 * test answers. Everything works on one static State, and startScript empties the queue, so
 * answers are queued after it.
 */
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QQueue>

namespace ui {

namespace {

struct State {
    DatePicker::Provider provider;
    bool scripted = false;
    QQueue<QString> answers;
    QStringList asked;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void DatePicker::pick(const QString& mode, QLineEdit* target) {
    State& s = state();
    if (s.scripted) {
        s.asked.append(mode);
        // An exhausted queue gives the same empty string as a queued cancel, so the box keeps its
        // text.
        const QString answer = s.answers.isEmpty() ? QString() : s.answers.dequeue();
        if (target && !answer.isEmpty()) target->setText(answer);
        return;
    }
    if (s.provider) s.provider(mode, target);
}

void DatePicker::setProvider(Provider provider) {
    state().provider = std::move(provider);
}

void DatePicker::startScript() {
    State& s = state();
    s.scripted = true;
    s.answers.clear();
    s.asked.clear();
}

void DatePicker::stopScript() {
    state().scripted = false;
}

void DatePicker::queueAnswer(const QString& date) {
    state().answers.enqueue(date);
}

QStringList DatePicker::asked() {
    return state().asked;
}

} // namespace ui
