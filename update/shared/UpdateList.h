#pragma once

#include <QByteArray>
#include <QString>

namespace liveupdate {

// One product's line of the update list: "code,P,url,dd/mm/yyyy,sha256".
struct ListEntry {
    QString url;
    QString date;              // yyyy/mm/dd, or empty when the line has none or an unusable one
    QString sha256;            // the package's SHA-256 in lower-case hex, or empty when the line has none
    bool unverifiable = false; // the line names a dated package without a valid SHA-256
};

// The first line for code (letters compared without regard to case); all empty when there is none.
// A line whose package has no valid SHA-256 counts as having no date: nothing unverifiable is offered.
ListEntry findListEntry(const QByteArray& list, const QString& code);

// dd/mm/yy or dd/mm/yyyy (anything after the date ignored) into yyyy/mm/dd; otherwise empty.
QString normalizeListDate(const QString& text);
// yyyy/mm/dd into dd/mm/yyyy.
QString displayDate(const QString& date);

// The text without the characters 0 to 32 at either end.
QString trimControls(const QString& text);

// Product codes are letters and digits only, at most 32 of them: they name folders and sections.
bool isValidProductCode(const QString& code);

// Only http and https addresses are fetched or opened.
bool isWebUrl(const QString& url);

// The notes and information addresses of a package: the lower-cased address cut after the dot of its
// first ".exe", followed by "txt" or "asp"; both empty when the address has no ".exe".
struct PackageLinks {
    QString notes;
    QString info;
};
PackageLinks packageLinks(const QString& packageUrl);

} // namespace liveupdate
