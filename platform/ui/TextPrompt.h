#pragma once

#include <QString>
#include <functional>

namespace ui {

// The shared text input box as a service: a window asks for one line of text with a caption, a
// prompt and a maximum length, and gets the confirmed text ("" when the user cancels).
//
// The program installs the real box at start; without one a plain input dialog is used. In tests a
// script answers instead of the user: no box is shown, every question is recorded and takes the
// next queued answer ("" when none is queued).
class TextPrompt {
public:
    struct Question {
        QString caption;
        QString prompt;
        int maxLength = 0;
    };
    using Provider = std::function<QString(const QString& caption, const QString& prompt, int maxLength)>;

    static QString ask(const QString& caption, const QString& prompt, int maxLength);
    static void setProvider(Provider provider);

    // Test scripting.
    static void startScript();
    static void stopScript();
    static void queueAnswer(const QString& text);
    static QList<Question> asked();
};

} // namespace ui
