#pragma once

#include <QString>

class frmDownload;

namespace liveupdate {

// The check of one product code against the update list and the ini file, the download of its
// package and the hand-over to running or saving it. Nothing is run or saved that is not the
// package the signed list names: its SHA-256 is checked as it streams and again before any use. An
// earlier download is reused only when a signed list names it: the one kept beside it, verified again
// with the publisher's key, or the one this run verified; the ini file records progress, nothing more.
class UpdateCheck {
public:
    explicit UpdateCheck(frmDownload& window) : m_window(window) {}

    // False when the code is unusable, the download folder cannot be made, the notes dialog is
    // cancelled or the download fails; the run then ends.
    bool CheckAndDownload(const QString& code, const QString& title, bool quiet, const QString& folder);
    bool FetchUpdateList();
    bool CompleteDownloadExists();
    void SaveDownloadState();
    void RunOrSavePackage(const QString& code, const QString& title);

    // Both paths name the same file: canonical paths compared as they are (file names keep their case).
    static bool SameFile(const QString& a, const QString& b);

private:
    bool packageIntact() const;
    QByteArray publisherKey() const;
    // The update list and its signature kept beside a complete download, as they were verified
    // when it was made: what a later run checks the download against when reusing it.
    QString keptListPath() const;
    QString keptSignaturePath() const;
    void keepSignedList();
    void dropKeptList();
    QString trustedPackageSha256() const;

    frmDownload& m_window;
    QString m_code; // the code being checked: its ini section
};

} // namespace liveupdate
