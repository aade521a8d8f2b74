/*
 * Finds a product's line in the update list and turns its fields into an entry, with helpers for
 * dates, codes and addresses. Dates are kept year first, so comparing them as plain text follows
 * the calendar; displayDate turns them back for the user.
 */
#include "update/shared/UpdateList.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace liveupdate {

namespace {

// Further fields after the hash are ignored, and capital letters are accepted and lowered, to
// match what fileSha256 returns.
QString sha256Field(QString text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) text.truncate(comma);
    text = text.trimmed().toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch() ? text : QString();
}

} // namespace

ListEntry findListEntry(const QByteArray& list, const QString& code) {
    const QString separator = QStringLiteral(",P,");
    for (QByteArray raw : list.split('\n')) {
        if (raw.endsWith('\r')) raw.chop(1);
        // Latin-1 turns each byte into one character, so no byte can fail to decode.
        const QString line = QString::fromLatin1(raw);
        const qsizetype p = line.indexOf(separator);
        if (p < 0) continue;
        if (line.left(p).compare(code, Qt::CaseInsensitive) != 0) continue;
        const QString rest = line.mid(p + separator.size());
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        // A line cut short after its address is passed over, and a later line for the same code
        // can still be found.
        if (comma < 0) continue;
        const QString afterUrl = rest.mid(comma + 1);
        // Ten characters hold the longest date. With a two-digit year they also take in the comma
        // and the start of the hash, which normalizeListDate cuts off.
        ListEntry entry{.url = rest.left(comma), .date = normalizeListDate(afterUrl.left(10))};
        const qsizetype hashComma = afterUrl.indexOf(QLatin1Char(','));
        if (hashComma >= 0) entry.sha256 = sha256Field(afterUrl.mid(hashComma + 1));
        if (entry.sha256.isEmpty()) {
            // This must come before the date is cleared, since it records that there was one.
            entry.unverifiable = !entry.date.isEmpty();
            entry.date.clear();
        }
        return entry;
    }
    return {};
}

QString normalizeListDate(const QString& text) {
    QString t = text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t[i].isDigit() && t[i] != QLatin1Char('/')) {
            t.truncate(i);
            break;
        }
    }
    // Position 6 is the first digit of the year: "05/03/24" becomes "05/03/2024" and finally
    // "2024/03/05", while a year 97 becomes 1997.
    if (t.size() == 8) t.insert(6, t[6] == QLatin1Char('9') ? QStringLiteral("19") : QStringLiteral("20"));
    if (t.size() != 10) return {};
    for (qsizetype i = 0; i < 10; ++i) {
        const bool slash = i == 2 || i == 5;
        // Digits are compared with 0 to 9 because isDigit, used above, also accepts those of other
        // scripts.
        if (slash ? t[i] != QLatin1Char('/') : !(t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')))
            return {};
    }
    return t.mid(6, 4) + QLatin1Char('/') + t.mid(3, 2) + QLatin1Char('/') + t.left(2);
}

QString displayDate(const QString& date) {
    return date.mid(8, 2) + QLatin1Char('/') + date.mid(5, 2) + QLatin1Char('/') + date.left(4);
}

QString trimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool isValidProductCode(const QString& code) {
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
    return rule.match(code).hasMatch();
}

bool isWebUrl(const QString& url) {
    // Strict mode refuses a malformed address instead of repairing it.
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

PackageLinks packageLinks(const QString& packageUrl) {
    const QString lower = packageUrl.toLower();
    const qsizetype exe = lower.indexOf(QLatin1String(".exe"));
    if (exe < 0) return {};
    // The 1 keeps the dot: "Setup.exe?x=1" gives "setup.", and whatever followed is dropped.
    const QString base = lower.left(exe + 1);
    return {.notes = base + QLatin1String("txt"), .info = base + QLatin1String("asp")};
}

} // namespace liveupdate
