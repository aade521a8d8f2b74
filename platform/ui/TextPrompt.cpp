/*
 * Answers each question from one process-wide state: a running script comes first, then the
 * installed provider, then a plain Qt input dialog. startScript has to come before queueAnswer,
 * because it empties both the queue and the record of questions; stopScript leaves them alone, so
 * asked() can still be read afterwards.
 */
#include "platform/ui/TextPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QQueue>

namespace ui {

namespace {

struct State {
    TextPrompt::Provider provider;
    bool scripted = false;
    QQueue<QString> answers;
    QList<TextPrompt::Question> asked;
};

State& state() {
    static State s;
    return s;
}

} // namespace

QString TextPrompt::ask(const QString& caption, const QString& prompt, int maxLength) {
    State& s = state();
    if (s.scripted) {
        s.asked.append({caption, prompt, maxLength});
        const QString answer = s.answers.isEmpty() ? QString() : s.answers.dequeue();
        // With maxLength 3 a queued "abcd" comes back as "abc"; 0 or less means no limit. A
        // provider's text is returned uncut.
        return maxLength > 0 ? answer.left(maxLength) : answer;
    }
    if (s.provider) return s.provider(caption, prompt, maxLength);
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, {}, &ok);
    if (!ok) return {};
    return maxLength > 0 ? text.left(maxLength) : text;
}

void TextPrompt::setProvider(Provider provider) {
    state().provider = std::move(provider);
}

void TextPrompt::startScript() {
    State& s = state();
    s.scripted = true;
    s.answers.clear();
    s.asked.clear();
}

void TextPrompt::stopScript() {
    state().scripted = false;
}

void TextPrompt::queueAnswer(const QString& text) {
    state().answers.enqueue(text);
}

QList<TextPrompt::Question> TextPrompt::asked() {
    return state().asked;
}

} // namespace ui
