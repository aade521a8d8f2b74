#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace liveupdate {

// How long the program waits; tests shorten them.
struct Timings {
    int firstTickMs = 500;  // from showing the window to the start of the run
    int connectMs = 30000;  // a connection that is not answered is given up
    int deadlineMs = 60000; // the list and the notes end within this long, whatever the server does
    int watchMs = 5000;     // the download watch's tick
    int silenceMs = 120000; // a download silent this long shows the time-out dialog
};

// Where the program finds and keeps its things, and what it was started with.
struct UpdateConfig {
    QStringList arguments; // product code, title and, optionally, the application folder
    QString programFile;   // the program's own file, recorded in the ini file for the library
    QString dataFolder;    // the list copy and one folder of downloads per product code
    QString publicKeyFile; // the publisher's Ed25519 key that signs the update list
    QString iniFile;       // TalmexLiveUpdate.ini
    std::function<bool()> isOnline;
    Timings timings;
};

// The values one run shares between its steps.
struct RunState {
    QString ProductCode;
    QString ProductTitle;
    QString AppFolder;
    QString ProgramFolder; // the data folder, with a trailing slash
    QString OwnCode = QStringLiteral("TALMEXLU");
    bool Starting = true;
    bool OnlineTestPending = true;
    bool Cancelled = false;
    bool ListFetched = false;
    QByteArray List;          // the verified update list of this run
    QByteArray ListSignature; // the publisher's signature of List
    QDateTime CheckStartTime;
    QDateTime DownloadStartTime;
    QDateTime LastDataTime;
    QString InstalledDate;
    QString DownloadedDate;
    QString ListDate;
    QString PackageUrl;
    QString PackagePath;
    QString PackageSha256; // of the package being downloaded, or of an earlier one a signed list names
    qint64 ReceivedBytes = 0;
    qint64 ExpectedBytes = 0;
    bool SaveOnlyChosen = false;
    QString SaveTargetPath;
};

} // namespace liveupdate
