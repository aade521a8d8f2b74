/*
 * Reads and writes settings as "section/key" entries of an INI file. Each call opens its own
 * QSettings through open(), which uses the path set by useFile() or else the user's own file, so a
 * change of path takes effect from the next call.
 */
#include "AppSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace sys {

namespace {

QString& overrideFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open() {
    if (!overrideFile().isEmpty()) return std::make_unique<QSettings>(overrideFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Ambrevo4LT"), QStringLiteral("Ambrevo4LT"));
}

} // namespace

QVariant AppSettings::value(const QString& section, const QString& key, const QVariant& fallback) {
    return open()->value(section + u'/' + key, fallback);
}

void AppSettings::setValue(const QString& section, const QString& key, const QVariant& value) {
    auto s = open();
    s->setValue(section + u'/' + key, value);
    // Writes the change to the file now, so the next call's separate QSettings finds it there.
    s->sync();
}

bool AppSettings::showTipsAtStartup() {
    bool ok = false;
    const int n =
        value(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"), QStringLiteral("1"))
            .toString()
            .trimmed()
            .toInt(&ok);
    return !ok || n != 0;
}

void AppSettings::setShowTipsAtStartup(bool show) {
    setValue(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
             show ? QStringLiteral("1") : QStringLiteral("0"));
}

void AppSettings::useFile(const QString& iniPath) {
    // An empty path switches back to the user's own file.
    overrideFile() = iniPath;
}

QString AppSettings::fileName() {
    return open()->fileName();
}

} // namespace sys
