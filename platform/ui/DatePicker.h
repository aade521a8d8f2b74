#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace ui {

// The shared date dialog as a service: a window asks for a day in one of the dialog's modes
// ("Clientifat", "FornitoriOrd", ...) and hands over its date box; a confirmed day is written into
// the box as "dd/mm/yyyy", a cancel leaves the box as it was. The caller reads its box afterwards.
//
// The program installs the real dialog at start; without one nothing is asked and the box keeps its
// text. In tests a script answers instead of the user: no dialog is shown, every mode asked is
// recorded, and the next queued answer is written into the box ("" leaves it as a cancel does).
class DatePicker {
public:
    using Provider = std::function<void(const QString& mode, QLineEdit* target)>;

    static void pick(const QString& mode, QLineEdit* target);
    static void setProvider(Provider provider);

    // Test scripting.
    static void startScript();
    static void stopScript();
    static void queueAnswer(const QString& date);
    static QStringList asked(); // the modes asked since startScript()
};

} // namespace ui
