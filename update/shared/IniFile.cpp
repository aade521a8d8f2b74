/*
 * Treats an ini file as a list of lines and keeps no parsed copy between calls. Reads go through
 * readText, which scans the file from the top; readInt and readBool convert its answer. Writes go
 * through writeTexts, which checks the texts, edits the lines in memory with setValue and then
 * replaces the file.
 */
#include "update/shared/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace liveupdate {

namespace {

// A file that cannot be opened gives an empty list, so a read then ends in its fallback.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The newline that ends the file leaves an empty last piece: "a=1\n" splits into "a=1" and "".
    // Without this, each write would add a blank line at the end.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// "[name]" gives name; any other line gives a null string.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

// The first equals sign divides the line, so a value may hold more of them: "a = b=c" gives key a
// and value "b=c". A line such as ";a=1" does not match a, since its key is ";a".
bool isKeyLine(const QString& line, const QString& key, QString* value = nullptr) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
    if (value) *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

QString IniFile::inConfigFolder(const QString& fileName) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(fileName);
}

QString IniFile::updateIniPath() {
    return inConfigFolder(QStringLiteral("TalmexLiveUpdate.ini"));
}

QString IniFile::quendaIniPath() {
    return inConfigFolder(QStringLiteral("QuendaLiveUpdate.ini"));
}

QString IniFile::readText(const QString& section, const QString& key, const QString& fallback) const {
    bool inSection = false;
    for (const QString& line : readLines(m_path)) {
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            // A later section of the same name is searched too; the first matching key wins.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && isKeyLine(line, key, &value)) return value;
    }
    return fallback;
}

qint64 IniFile::readInt(const QString& section, const QString& key, qint64 fallback) const {
    bool ok = false;
    // A missing key, an empty value, a number too large and a text such as "12x" all fail the
    // conversion and give the fallback.
    const qint64 value = readText(section, key).toLongLong(&ok);
    return ok ? value : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    // Any number but 0 counts as true. A word such as "true" is no number and gives the fallback.
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

namespace {

// Sets key in section among the lines: the key's line is replaced, or a line is added at the end of
// the section, or the section is added at the end of the file.
void setValue(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    const QString entry = key + QLatin1Char('=') + value;
    qsizetype sectionLine = -1;
    qsizetype sectionEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i]);
        if (!name.isNull()) {
            // The next header closes the section, so the same key in another section is left
            // alone.
            if (sectionLine >= 0) break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) sectionLine = sectionEnd = i;
            continue;
        }
        if (sectionLine < 0) continue;
        if (isKeyLine(lines[i], key)) {
            lines[i] = entry;
            return;
        }
        // Remembers the last line with content, so that a new key goes before the blank lines that
        // separate sections. With "[A]", "x=1", "", "[B]" it stops at 1, and the entry is inserted
        // at 2.
        if (!lines[i].trimmed().isEmpty()) sectionEnd = i;
    }
    if (sectionLine >= 0) {
        lines.insert(sectionEnd + 1, entry);
        return;
    }
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(entry);
}

// A text that can stand on one ini line as it is: no control character and no line separator.
bool fitsOneLine(const QString& text) {
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

} // namespace

bool IniFile::writeText(const QString& section, const QString& key, const QString& value) const {
    return writeTexts(section, {{key, value}});
}

bool IniFile::writeTexts(const QString& section, const QList<QPair<QString, QString>>& values) const {
    // Everything is checked before the file is touched: one unfit text refuses the whole group.
    if (!fitsOneLine(section)) return false;
    for (const auto& [key, value] : values)
        if (!fitsOneLine(key) || !fitsOneLine(value)) return false;
    QStringList lines = readLines(m_path);
    for (const auto& [key, value] : values)
        setValue(lines, section, key, value);
    // The folder may not exist before the first write, and QSaveFile does not create it. If this
    // fails, the open below fails as well.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The result is not tested here because QSaveFile remembers a write error and commit then
    // returns false, leaving the old file in place.
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

bool IniFile::writeInt(const QString& section, const QString& key, qint64 value) const {
    return writeText(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) const {
    return writeText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace liveupdate
