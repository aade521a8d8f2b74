#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// The answer codes of a message box, with the values the windows keep in `risposta`.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// One message shown to the user, as recorded in tests.
struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

// Every message box of the application goes through here.
//
// Kinds: a refusal ("Attenzione", information icon, OK), a question ("Richiesta", Yes/No, question
// icon, No the default) and a completed action ("Conferma", information icon, OK). A box given no
// title shows the application's title.
//
// In tests a script answers instead of the user: no modal box is ever shown while a script is
// installed; every message is recorded, and an answer not scripted is the box's default button.
class Messages {
public:
    static QString applicationTitle(); // "ZELTO AMBREVO LINDRO 2"

    static Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title = {},
                       Answer defaultAnswer = Answer::Ok);
    static void refuse(const QString& text, const QString& title = QStringLiteral("Attenzione"));
    static bool ask(const QString& text, const QString& title = QStringLiteral("Richiesta"));
    static void done(const QString& text, const QString& title = QStringLiteral("Conferma"));

    // Test scripting.
    static void startScript(); // record messages, answer from the queue
    static void stopScript();
    static bool scripted();
    static void queueAnswer(Answer answer); // answers in order; afterwards the default button
    static QList<Message> shown();          // messages since startScript()
    static Message last();
    static void clearShown();
    // Called for every message while scripted, before the answer is taken (tests may act on it).
    static void onShown(std::function<void(const Message&)> hook);
};

} // namespace ui
