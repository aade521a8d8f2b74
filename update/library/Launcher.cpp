/*
 * Turns a product code into a running update program. launchUpdater cleans the code, derives the
 * message language, the brand and the current code from it, looks the program up through the
 * brand's ini file and starts it with code, title and folder. Message boxes, process start and
 * browser go through the LauncherSystem it is given, and realSystem builds the working one from
 * the helpers here. Failures come back as numbers; a refused start is also put into words by
 * startErrorText.
 */
#include "update/library/Launcher.h"

#include "update/shared/IniFile.h"
#include "update/shared/UpdateList.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <dlfcn.h>

namespace liveupdate {

namespace {

// Quotes go first, so that trimControls also reaches whatever stood just inside them.
QString withoutQuotes(const QString& text) {
    return trimControls(QString(text).remove(QLatin1Char('"')));
}

struct Brand {
    QString iniPath;
    QString programStem;
    // Handed to readText as the default for the "Sito" key when the program is missing.
    QString siteKeyDefault;
    QString serviceName;
};

Brand firstBrand() {
    return {.iniPath = IniFile::updateIniPath(),
            .programStem = QStringLiteral("TalmexLiveUpdate"),
            .siteKeyDefault = QStringLiteral("https://www.talmex.it"),
            .serviceName = QStringLiteral("Talmex Live Update")};
}

Brand secondBrand() {
    return {.iniPath = IniFile::quendaIniPath(),
            .programStem = QStringLiteral("QuendaLiveUpdate"),
            .siteKeyDefault = QStringLiteral("https://www.quenda.it"),
            .serviceName = QStringLiteral("Quenda! Live Update")};
}

struct Language {
    // Appended to both the ini section and the default program name: "Eng" leads to
    // "ApplicazioneEng" and "TalmexLiveUpdateEng". An empty suffix also decides whether the site
    // may be opened when the program is missing.
    QString suffix;
    int missingText;
    int startFailedText;
};

// Expects the code in upper case, as launchUpdater passes it. German needs the full "DZT", while
// the other languages go by one letter; anything else, such as a plain "ZT" or numeric code, gets
// the Italian texts and no suffix.
Language languageOf(const QString& code) {
    if (code.startsWith(QLatin1String("DZT"))) return {QStringLiteral("Deu"), 65429, 65430};
    if (code.startsWith(QLatin1Char('E'))) return {QStringLiteral("Eng"), 65427, 65428};
    if (code.startsWith(QLatin1Char('F'))) return {QStringLiteral("Fra"), 65431, 65432};
    if (code.startsWith(QLatin1Char('S'))) return {QStringLiteral("Esp"), 65433, 65434};
    return {QString(), 65425, 65426};
}

// The start failure texts take %1 service, %2 number and %3 reason. Of the texts for a missing
// program only 65425 has a %1; the others name the service themselves. An id without a case gives
// an empty string.
QString libraryText(int id) {
    switch (id) {
    case 65425:
        return QStringLiteral(
            "Questa operazione richiede una precedente installazione del servizio \"%1\" "
            "distribuito con il programma.\nAssicurarsi che il programma sia stato installato "
            "correttamente.");
    case 65426:
    case 65428:
        return QStringLiteral(
            "Non è stato possibile eseguire il servizio \"%1\" distribuito con il programma.\nIl "
            "sistema operativo ha segnalato il seguente problema:\n%2\n%3");
    case 65427:
        return QStringLiteral(
            "Questa operazione richiede una precedente installazione del servizio \"Talmex Live "
            "Update\" distribuito con il programma.\nAssicurarsi che il programma sia stato "
            "installato correttamente.");
    case 65429:
        return QStringLiteral(
            "Diese Operation erfordert eine ältere Version des Programms\"Talmex Live "
            "Update\".\nBitte versichern Sie sich, dass das Produkt korrekt installiert wurde.");
    case 65430:
        return QStringLiteral(
            "Das Programm \"%1\" konnte nicht gestartet werden.\nDas Betriebssystem hat folgenden "
            "Fehler gemeldet:\n%2\n%3");
    case 65431:
        return QStringLiteral(
            "Cette opération requiert l'installation préalable du service \"Talmex Live Update\" "
            "distribué avec le programme.\nS'assurer que le programme a bien été installé "
            "correctement.");
    case 65432:
        return QStringLiteral(
            "Il n'a pas été possible d'activer le service \"%1\" distribué avec le "
            "programme.\nLe système d'exploitation a signalé le problème suivant :\n%2\n%3");
    case 65433:
        return QStringLiteral(
            "Esta operación requiere una instalación anterior del servicio \"Talmex Live Update\" "
            "distribuido con el programa.\nAsegurarse de que el programa se haya instalado "
            "correctamente.");
    case 65434:
        return QStringLiteral(
            "No ha sido posible ejecutar el servicio \"%1\" distribuido con el programa.\nEl "
            "sistema operativo ha señalado el siguiente problema:\n%2\n%3");
    }
    return {};
}

// Old codes and their replacements within the first brand. None of the replacements is a key of
// table2, so a hit here does not lead on to the second brand.
const QList<QPair<QString, QString>>& table1() {
    static const QList<QPair<QString, QString>> t{
        {"ZT2418", "ZT7302"}, {"ZT2417", "ZT7305"}, {"ZT2416", "ZT7306"}, {"ZT7248", "ZT7300"},
        {"ZT7249", "ZT7301"}, {"ZT2479", "ZT7304"}, {"ZT2321", "ZT7309"}};
    return t;
}

// A hit here moves the product to the second brand; the replacements all begin with "ZT8", the
// prefix launchUpdater also accepts directly.
const QList<QPair<QString, QString>>& table2() {
    static const QList<QPair<QString, QString>> t{{"6390417", "ZT8534"}, {"6390429", "ZT8529"},
                                                  {"6390402", "ZT8533"}, {"ZT2265", "ZT8531"},
                                                  {"ZT2073", "ZT8532"},  {"ZT2168", "ZT8528"}};
    return t;
}

// Looks for an exact match and makes one replacement, without following chains. found is
// overwritten on each call, so after two lookups it speaks for the last one.
QString mapped(const QList<QPair<QString, QString>>& table, const QString& code, bool* found) {
    for (const auto& [old, current] : table) {
        if (old == code) {
            *found = true;
            return current;
        }
    }
    *found = false;
    return code;
}

// dladdr finds the binary that holds this function's own address, which gives the library's folder
// even when the calling program lives elsewhere. The result is empty if the lookup fails.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return {};
}

// The caller's window system is reachable: an X server's socket or a Wayland socket is there.
bool windowSystemReachable() {
    const QString display = qEnvironmentVariable("DISPLAY");
    // Only a local display is tested here: ":0.1" loses its screen part and becomes
    // /tmp/.X11-unix/X0. A display with a host name in front goes on to the Wayland test.
    if (display.startsWith(QLatin1Char(':'))) {
        const QString number = display.mid(1).section(QLatin1Char('.'), 0, 0);
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number)) return true;
    }
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (wayland.isEmpty()) return false;
    // WAYLAND_DISPLAY may hold an absolute socket path or a name relative to XDG_RUNTIME_DIR.
    return QFileInfo::exists(wayland.startsWith(QLatin1Char('/'))
                                 ? wayland
                                 : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + wayland);
}

void showBox(const QString& text, const QString& caption, bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, caption, text, QMessageBox::Ok);
    // Keeps Qt from guessing that a text is rich text and interpreting markup in it.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// A message box in a program with a Qt application; in a program without one, a box of a short-lived
// application of the library's own when the window system is reachable, otherwise a line on the
// standard error. The caller always learns what failed.
void showMessageBox(const QString& text, const QString& caption, bool error) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        showBox(text, caption, error);
        return;
    }
    // A QApplication that finds no usable display ends the whole process, so the window system is
    // tested first. A caller that already has a non-widget application gets the standard error
    // line, because a second application object cannot exist beside it.
    if (!QCoreApplication::instance() && windowSystemReachable()) {
        // QApplication keeps references to argc and argv, which must stay valid as long as it
        // lives.
        static int argc = 1;
        static char name[] = "TalmexLU";
        static char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        showBox(text, caption, error);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

} // namespace

// The wording is Italian whatever the language of the surrounding message. The start function of
// realSystem yields 2, 5 or 11 as refusals; the other cases serve a LauncherSystem that returns
// more numbers.
QString startErrorText(int number) {
    switch (number) {
    case 0:
        return QStringLiteral("Memoria o risorse insufficienti");
    case 2:
        return QStringLiteral("Impossibile trovare il file specificato");
    case 3:
        return QStringLiteral("Impossibile trovare il percorso specificato");
    case 5:
        return QStringLiteral("Accesso negato");
    case 11:
        return QStringLiteral("Tentativo di caricare un programma con un formato non corretto");
    }
    return QStringLiteral("Errore sconosciuto");
}

LauncherSystem realSystem() {
    return {
        .showMessage = showMessageBox,
        .start =
            [](const QString& program, const QStringList& arguments) {
                const QFileInfo file(program);
                if (!file.exists()) return 2;
                // Folders usually carry the execute permission too, so they need a test of their
                // own.
                if (file.isDir() || !file.isExecutable()) return 5;
                // launchUpdater only compares the result with 32, so 42 stands for any successful
                // start.
                return QProcess::startDetached(program, arguments) ? 42 : 11;
            },
        .openUrl =
            [](const QString& url) {
                // QDesktopServices needs a GUI application; without one the desktop's xdg-open
                // command does the work.
                if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    QDesktopServices::openUrl(QUrl(url));
                else
                    QProcess::startDetached(QStringLiteral("xdg-open"), {url});
            },
        .defaultFolder = ownFolder(),
    };
}

int launchUpdater(bool showMessages, const QByteArray& codeArg, const QByteArray& titleArg,
                  const QByteArray& pathArg, const LauncherSystem& system) {
    QString code = trimControls(QString::fromLatin1(codeArg)).toUpper();
    if (code.isEmpty()) return -1;
    // Must come before the mapping, which turns ZT2418 into ZT7302 and would hide the product with
    // the fixed caption.
    const QString caption = code == QLatin1String("ZT2418") ? QStringLiteral("Talmex Velmo PC")
                                                            : trimControls(QString::fromLatin1(titleArg));
    const Language language = languageOf(code);
    QString suffix = language.suffix;

    bool found = false;
    code = mapped(table1(), code, &found);
    // Overwrites found, so from here on it means a hit in table2. For example, "zt2265" arrives as
    // ZT2265, passes table1 unchanged and becomes ZT8531, while ZT2417 becomes ZT7305 and stays
    // with the first brand.
    const QString current = mapped(table2(), code, &found);
    Brand brand = firstBrand();
    // A code already in its ZT8 form is not a key of table2, so the prefix test brings it to the
    // second brand; current then equals code. This brand is looked up in the plain section,
    // without a language suffix.
    if (found || code.startsWith(QLatin1String("ZT8"))) {
        code = current;
        brand = secondBrand();
        suffix.clear();
    }

    const QString title = withoutQuotes(caption);
    if (title.isEmpty()) return -2;
    QStringList arguments{code, title};
    // The folder is optional: when it is empty the program receives two arguments instead of
    // three.
    const QString folder = withoutQuotes(trimControls(QString::fromLatin1(pathArg)));
    if (!folder.isEmpty()) arguments << folder;

    // An exception from here on becomes -4 instead of travelling into the caller, which may be C
    // code using the exported functions.
    try {
        const IniFile ini(brand.iniPath);
        const QString section = QStringLiteral("Applicazione") + suffix;
        const QString fallback = QDir(system.defaultFolder).filePath(brand.programStem + suffix);
        const QString program = trimControls(ini.readText(section, QStringLiteral("exe"), fallback));
        // A folder or a path that does not exist counts as no update program, just like an empty
        // entry.
        if (program.isEmpty() || !QFileInfo(program).isFile()) {
            if (showMessages) {
                QString text = libraryText(language.missingText);
                if (language.missingText == 65425) text = text.arg(brand.serviceName);
                system.showMessage(text, caption, false);
            }
            // Independent of showMessages: even a silent call opens the site, provided the suffix
            // is empty and the address passes isWebUrl.
            if (suffix.isEmpty()) {
                const QString site = trimControls(ini.readText(QStringLiteral("Applicazione"),
                                                               QStringLiteral("Sito"), brand.siteKeyDefault));
                if (isWebUrl(site)) system.openUrl(site);
            }
            return -3;
        }
        const int result = system.start(program, arguments);
        if (result <= 32 && showMessages) {
            // The three values are filled in by one arg call, so a percent sign inside one of them
            // is not taken for a placeholder.
            const QString text = libraryText(language.startFailedText)
                                     .arg(brand.serviceName, QString::number(result), startErrorText(result));
            system.showMessage(text, caption, true);
        }
        return result;
    } catch (...) {
        return -4;
    }
}

} // namespace liveupdate
