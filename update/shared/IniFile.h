#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace liveupdate {

// One ini file of the update service, read and written one value at a time: every read opens the
// file afresh and every write reaches the disk at once, replacing the file whole so that it is
// never left half-written. Section and key names are matched without regard to case; the other
// lines of the file, comments included, are kept as they are.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // The files of the service live in the user's configuration folder ($XDG_CONFIG_HOME).
    static QString inConfigFolder(const QString& fileName);
    static QString updateIniPath(); // TalmexLiveUpdate.ini
    static QString quendaIniPath(); // QuendaLiveUpdate.ini

    QString path() const { return m_path; }

    QString readText(const QString& section, const QString& key, const QString& fallback = {}) const;
    qint64 readInt(const QString& section, const QString& key, qint64 fallback = 0) const;
    bool readBool(const QString& section, const QString& key, bool fallback = false) const;

    // False when the file cannot be written, or when a section, key or value holds a control
    // character or a line break (it would end its line and start another); nothing is changed then.
    bool writeText(const QString& section, const QString& key, const QString& value) const;
    // Several keys of one section in one write.
    bool writeTexts(const QString& section, const QList<QPair<QString, QString>>& values) const;
    bool writeInt(const QString& section, const QString& key, qint64 value) const;
    bool writeBool(const QString& section, const QString& key, bool value) const;

private:
    QString m_path;
};

} // namespace liveupdate
