/*
 * Turns a command line into a detached process or an error number. The line is split first, then
 * the program is checked by its path or looked up on the PATH, and only after that is it launched
 * or, while recording, added to a list kept in one static object. The calculator and editor
 * lookups start nothing themselves.
 */
#include "Programs.h"

#include "AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sys {

namespace {

struct Recording {
    bool active = false;
    QList<QStringList> started;
};

Recording& recording() {
    static Recording r;
    return r;
}

// Checks a program named with a folder: 0 when it can be run, else the error number.
int checkPath(const QString& program) {
    const QFileInfo info(program);
    // For /opt/x/prog that is missing, the answer is 53 when /opt/x exists and 76 when it does
    // not.
    if (!info.exists()) return info.absoluteDir().exists() ? Programs::FileNotFound : Programs::PathNotFound;
    if (!info.isFile() || !info.isExecutable()) return Programs::AccessDenied;
    return Programs::Started;
}

} // namespace

int Programs::start(const QString& commandLine) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) return InvalidCall;
    QString program = arguments.takeFirst();

    if (program.contains(u'/')) {
        if (const int error = checkPath(program); error != Started) return error;
    } else {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty()) return FileNotFound;
    }

    // Comes after the checks, so a missing program gives its error number while recording too, and
    // is not recorded.
    if (recording().active) {
        recording().started.append(QStringList{program} + arguments);
        return Started;
    }
    return QProcess::startDetached(program, arguments) ? Started : AccessDenied;
}

QString Programs::calculator() {
    const QString chosen =
        AppSettings::value(QStringLiteral("Options"), QStringLiteral("Calcolatrice")).toString().trimmed();
    if (!chosen.isEmpty()) return chosen;
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    // Has no forward slash, so start looks it up on the PATH and answers 53, not 76, when nothing
    // is found.
    return QStringLiteral("c:\\windows\\calc.exe");
}

QString Programs::textEditor() {
    for (const char* name : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                             "featherpad", "leafpad", "xedit"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

void Programs::startRecording() {
    recording() = Recording{true, {}};
}

void Programs::stopRecording() {
    // Empties the list as well: read started() before calling this.
    recording() = Recording{};
}

QList<QStringList> Programs::started() {
    return recording().started;
}

} // namespace sys
