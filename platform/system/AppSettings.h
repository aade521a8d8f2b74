#pragma once

#include <QString>
#include <QVariant>

namespace sys {

// The per-user settings of the program (an INI file in the user's configuration folder,
// application "Ambrevo4LT"), standing for the registry branch the program always used.
class AppSettings {
public:
    static QVariant value(const QString& section, const QString& key, const QVariant& fallback = {});
    static void setValue(const QString& section, const QString& key, const QVariant& value);

    // "Show Tips at Startup" in section "Options": text "0" or "1"; absent counts as 1, and a
    // text that is not a whole number counts as 1 too.
    static bool showTipsAtStartup();
    static void setShowTipsAtStartup(bool show);

    // Tests point the settings at a file of their own.
    static void useFile(const QString& iniPath);
    static QString fileName();
};

} // namespace sys
