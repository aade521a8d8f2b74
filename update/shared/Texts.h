#pragma once

#include <QString>
#include <QStringList>

namespace liveupdate {

// The update program's texts, by their fixed numbers.
namespace txt {
enum : int {
    SaveTitle = 65280,
    SaveFilter = 65281,
    SaveFailed = 65282,
    SavedIn = 65283,
    SavedMessage = 65284,
    VisitSite = 65285,
    OnlineQuestion = 65286,
    Connecting = 65287,
    OnlyFromApplications = 65296,
    RunFailed = 65297,
    FolderFailed = 65298,
    ListUnavailable = 65299,
    RunEarlierDownload = 65300,
    NoUpdate = 65301,
    AlreadyRun = 65302,
    AlreadyDownloaded = 65303,
    RetryDownload = 65304,
    DownloadError = 65305,
    ConnectionError = 65307,
    LatestVersion = 65308,
    SilentMode = 65309,
    SaveToDisk = 65310,
    SaveToDiskHint = 65311,
    ElapsedHours = 65312,
    ElapsedMinutes = 65313,
    ElapsedSeconds = 65314,
    RemainingHours = 65315,
    RemainingMinutes = 65316,
    RemainingSeconds = 65317,
    Downloaded = 65318,
    AverageSpeed = 65319,
    UpdateFound = 65320,
    UpdateNotes = 65321,
    DownloadAndInstall = 65322,
    Cancel = 65323,
    FileFound = 65325,
    ProductHeader = 65326,
    ServerSilent = 65327,
    Section = 65336,
    Byte = 65337,
    Kb = 65338,
    Mb = 65339,
    Checking = 65340,
    UpdatingProduct = 65341,
    Extractions = 65342,
    DownloadStarting = 65343,
};
} // namespace txt

// The text with that number; empty for a number that has none.
QString text(int id);

// The text with its placeholders (%s, %d, %.0n) filled in order by the values given.
QString text(int id, const QStringList& values);

// "Impossibile sovrascrivere il file di destinazione."
QString cannotOverwriteText();

// Texts for failures the numbered table has no words for.
QString invalidCodeText();
QString unverifiableText();
QString packageTooLargeText(qint64 announced, qint64 limit);
QString noSpaceText(qint64 announced, qint64 available);

// The program's name as every message box shows it: "Talmex Live Update".
QString serviceTitle();

// A byte count as the progress display shows it: "1023 byte", "1,50 Kb", "2,38 Mb", with Italian
// separators whatever the machine's locale.
QString formatByteSize(double bytes);

// A whole number with Italian thousands separators and no decimals: 1234567 gives "1.234.567".
QString formatCount(double value);

} // namespace liveupdate
