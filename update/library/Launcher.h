#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace liveupdate {

// What the library asks of the system, replaceable in tests.
struct LauncherSystem {
    // A message box with an OK button; error chooses the error icon over the information icon.
    std::function<void(const QString& text, const QString& caption, bool error)> showMessage;
    // Starts the program with its arguments as a separate process; above 32 when it started,
    // otherwise the number of the reason (2 missing, 5 not executable, 11 not a program).
    std::function<int(const QString& program, const QStringList& arguments)> start;
    // Opens a web address in the user's browser.
    std::function<void(const QString& url)> openUrl;
    // The folder the default update program is looked for in (the library's own folder).
    QString defaultFolder;
};

// The real system: message boxes when the calling program has a window system, detached processes,
// the desktop's browser.
LauncherSystem realSystem();

// Starts the update program for one product: the code is cleaned and brought to its current form,
// the brand and the language of the messages follow from it, the program is found through the
// brand's ini file and started with the code, the title and the folder as its arguments.
// Results: -1 empty code, -2 empty title, -3 no update program, -4 failure, 0..32 refused, above 32 started.
int launchUpdater(bool showMessages, const QByteArray& code, const QByteArray& title, const QByteArray& path,
                  const LauncherSystem& system);

// The system's words for a refusal number, without trailing blanks and full stops.
QString startErrorText(int number);

} // namespace liveupdate
