#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sys {

// Starts outside programs (the text editor, the calculator) as separate processes that the program
// neither waits for nor keeps. A command line is split into the program and its arguments the way a
// shell would split it, but no shell runs it.
class Programs {
public:
    // The error numbers the callers test for, as the program always reported them.
    static constexpr int Started = 0;
    static constexpr int InvalidCall = 5;   // an empty command line
    static constexpr int FileNotFound = 53; // no such program
    static constexpr int AccessDenied = 75; // the path names something that cannot be run
    static constexpr int PathNotFound = 76; // the program's folder does not exist

    // 0 when the program started, otherwise one of the numbers above.
    static int start(const QString& commandLine);

    // The calculator's command line: the setting "Calcolatrice" of section "Options"; without one,
    // the first of the usual desktop calculators found on the PATH, else "c:\windows\calc.exe".
    static QString calculator();

    // The desktop's text editor: the first of the usual ones found on the PATH; "" when there is none.
    static QString textEditor();

    // Tests: programs that would start are recorded (program first, then its arguments) instead.
    static void startRecording();
    static void stopRecording();
    static QList<QStringList> started();
};

} // namespace sys
