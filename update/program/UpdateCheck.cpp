/*
 * Checks one product for an update and carries it through to a started or saved package.
 * CheckAndDownload leads: it reads the product's dates from the ini file, tests any earlier
 * download, fetches the signed list, compares dates, asks the user, downloads, and hands over to
 * RunOrSavePackage. The steps share the window's RunState and m_code, so PackagePath, m_code and
 * DownloadedDate must be set before the kept list or the package is examined. A package counts
 * only while its SHA-256 equals the one a verified list names for its date.
 */
#include "update/program/UpdateCheck.h"

#include "update/program/TM98Button.h"
#include "update/program/frmDownload.h"
#include "update/program/frmLeggimi.h"
#include "update/shared/IniFile.h"
#include "update/shared/Integrity.h"
#include "update/shared/Texts.h"
#include "update/shared/UpdateList.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QStorageInfo>

namespace liveupdate {

namespace {

// Copies in blocks of 64 KiB into a temporary file that replaces the target at commit, so a failed
// copy leaves an existing target as it was.
bool copyThroughSaveFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(64 * 1024);
        // An empty block before the end of the source means a read error and must stop the loop.
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

// A saved or downloaded package is a program its owner may start.
void makeExecutable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

} // namespace

// Canonical paths resolve links, so two routes to one file compare equal. They are empty for a
// file that does not exist yet, such as a new save target; then the absolute paths are compared as
// text.
bool UpdateCheck::SameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Gets the list and its signature and accepts them together or not at all. A second product
// checked in the same run reuses the accepted list without another request.
bool UpdateCheck::FetchUpdateList() {
    RunState& s = m_window.state();
    if (s.ListFetched) return true;
    const IniFile ini(m_window.config().iniFile);
    const QString server = ini.readText(text(txt::Section), QStringLiteral("Server"),
                                        QStringLiteral("https://aggiornamenti.talmex.it"));
    const QUrl listUrl(server + QStringLiteral("/cat-cd/Aggiornamenti.txt"));
    const QUrl signatureUrl(server + QStringLiteral("/cat-cd/Aggiornamenti.txt.sig"));
    const QByteArray key = publisherKey();
    // Without a key nothing could be verified, so no request is made.
    if (key.isEmpty()) return false;
    // The list and its signature are one fetch, within one deadline.
    const QDeadlineTimer deadline = m_window.fetchDeadline();
    const HttpTransfer::Outcome list = m_window.HttpGetText(listUrl, deadline);
    if (!list.succeeded() || m_window.closing()) return false;
    const HttpTransfer::Outcome signature = m_window.HttpGetText(signatureUrl, deadline);
    if (!signature.succeeded() || !signatureValid(list.body, signature.body, key)) return false;
    // The copy on disk is a by-product: failing to write it does not fail the fetch, as later
    // steps read the list from RunState.
    QSaveFile copy(s.ProgramFolder + QStringLiteral("Aggiornamenti.txt"));
    QDir().mkpath(s.ProgramFolder);
    if (copy.open(QIODevice::WriteOnly)) {
        copy.write(list.body);
        copy.commit();
    }
    // Reached only after the signature check; ListFetched therefore vouches for List, and
    // trustedPackageSha256 relies on that.
    s.List = list.body;
    s.ListSignature = signature.body;
    s.ListFetched = true;
    return true;
}

// An unreadable key file gives an empty array, which FetchUpdateList treats as failure.
QByteArray UpdateCheck::publisherKey() const {
    QFile keyFile(m_window.config().publicKeyFile);
    return keyFile.open(QIODevice::ReadOnly) ? keyFile.read(64 * 1024) : QByteArray();
}

// The list is kept in the package's own folder, so PackagePath must already belong to the current
// product.
QString UpdateCheck::keptListPath() const {
    return QFileInfo(m_window.state().PackagePath).absolutePath() + QStringLiteral("/Aggiornamenti.txt");
}

QString UpdateCheck::keptSignaturePath() const {
    return keptListPath() + QStringLiteral(".sig");
}

// Stores the list and signature that vouch for the package just downloaded, so a later run can
// verify it even when the server cannot be reached. Both files are fully written before either is
// committed, and if a step fails both are dropped, since one is useless without the other.
void UpdateCheck::keepSignedList() {
    const RunState& s = m_window.state();
    QSaveFile list(keptListPath());
    QSaveFile signature(keptSignaturePath());
    const bool kept = list.open(QIODevice::WriteOnly) && list.write(s.List) == s.List.size() &&
                      signature.open(QIODevice::WriteOnly) &&
                      signature.write(s.ListSignature) == s.ListSignature.size() && list.commit() &&
                      signature.commit();
    if (!kept) dropKeptList();
}

void UpdateCheck::dropKeptList() {
    QFile::remove(keptListPath());
    QFile::remove(keptSignaturePath());
}

// The SHA-256 that a signed list names for this code's download of DownloadedDate: the list kept beside
// it, once its signature is verified again with the publisher's key, or else the list this run has
// verified. Empty when neither names it.
QString UpdateCheck::trustedPackageSha256() const {
    const RunState& s = m_window.state();
    // The date must match exactly: a list that has moved on to a newer date says nothing about the
    // older package, and an empty date matches nothing.
    const auto named = [&](const QByteArray& list) {
        const ListEntry entry = findListEntry(list, m_code);
        return !entry.date.isEmpty() && entry.date == s.DownloadedDate ? entry.sha256 : QString();
    };
    QFile list(keptListPath());
    QFile signature(keptSignaturePath());
    // Files on disk may have been changed since they were kept, so the list's size is limited
    // before it is read and its signature is checked again.
    if (list.open(QIODevice::ReadOnly) && list.size() <= HttpTransfer::maxTextBytes &&
        signature.open(QIODevice::ReadOnly)) {
        const QByteArray listBytes = list.readAll();
        if (signatureValid(listBytes, signature.read(1024), publisherKey())) {
            // A valid kept list that names another date does not end the search; the list of this
            // run is tried next.
            const QString sha256 = named(listBytes);
            if (!sha256.isEmpty()) return sha256;
        }
    }
    return s.ListFetched ? named(s.List) : QString();
}

// An earlier download counts only when it is complete and still the package that a signed list names;
// any other file in its place (cut short, altered, of unknown origin, named by the
// ini file alone) is deleted, never offered.
bool UpdateCheck::CompleteDownloadExists() {
    // Also sets PackageSha256 from the signed list, replacing whatever was there, and
    // packageIntact then compares the file with it. The size test comes first and spares hashing a
    // file that was cut short.
    RunState& s = m_window.state();
    const QFileInfo file(s.PackagePath);
    s.PackageSha256 = file.isFile() ? trustedPackageSha256() : QString();
    const bool intact =
        file.isFile() && s.ExpectedBytes > 0 && file.size() == s.ExpectedBytes && packageIntact();
    if (!intact) {
        if (file.exists()) QFile::remove(s.PackagePath);
        dropKeptList();
    }
    const bool complete = intact && !s.DownloadedDate.isEmpty();
    // Resets the shared state in memory; the ini file keeps its old values until SaveDownloadState
    // runs.
    if (!complete) {
        s.DownloadedDate.clear();
        s.ReceivedBytes = 0;
        s.ExpectedBytes = 0;
    }
    return complete;
}

// Writes the product's download record. The date is stored in display form, and CheckAndDownload
// normalizes it again when reading.
void UpdateCheck::SaveDownloadState() {
    const RunState& s = m_window.state();
    IniFile(m_window.config().iniFile)
        .writeTexts(m_code, {{QStringLiteral("AggDown"),
                              s.DownloadedDate.isEmpty() ? QString() : displayDate(s.DownloadedDate)},
                             {QStringLiteral("AggDownSz"), QString::number(s.ReceivedBytes)},
                             {QStringLiteral("AggDownSzTot"), QString::number(s.ExpectedBytes)},
                             {QStringLiteral("AggDownSha"), s.PackageSha256}});
}

bool UpdateCheck::packageIntact() const {
    const RunState& s = m_window.state();
    // An empty expected hash means that no signed list names the package, so it must fail here and
    // not be compared.
    return !s.PackageSha256.isEmpty() && fileSha256(s.PackagePath) == s.PackageSha256;
}

// Returns true when the check came to a regular end, including no update, an update already run or
// a declined retry. It returns false for a bad code, a missing folder, a closing window, a
// dismissed dialog or a failed download. Quiet mode skips the questions and the notes dialog, but
// a failed folder or download is still reported.
bool UpdateCheck::CheckAndDownload(const QString& codeArg, const QString& title, bool quiet,
                                   const QString& folder) {
    RunState& s = m_window.state();
    const QString code = trimControls(codeArg);
    // The code becomes an ini section and a folder name below, so it has to be checked before
    // either use.
    if (!isValidProductCode(code)) {
        if (!quiet)
            m_window.ShowMessageBox(title + QLatin1Char('\n') + invalidCodeText(), ui::Buttons::Ok, 3);
        return false;
    }
    m_code = code;
    const bool own = code == s.OwnCode;
    const IniFile ini(m_window.config().iniFile);
    s.InstalledDate = normalizeListDate(ini.readText(code, QStringLiteral("AggEseg")));
    s.DownloadedDate = normalizeListDate(ini.readText(code, QStringLiteral("AggDown")));
    s.ExpectedBytes = ini.readInt(code, QStringLiteral("AggDownSzTot"), 0);
    s.ReceivedBytes = ini.readInt(code, QStringLiteral("AggDownSz"), 0);
    s.PackageSha256.clear();
    // When the ini file cannot be written, its dates are not relied on: the empty installed date
    // makes any listed update count as new, and the empty download date makes
    // CompleteDownloadExists discard an earlier package.
    if (!ini.writeText(code, QStringLiteral("AppPath"), folder)) {
        s.InstalledDate.clear();
        s.DownloadedDate.clear();
    }
    if (!quiet) {
        m_window.lblTitolo->setText(title);
        m_window.lblTitolo->adjustSize();
        m_window.lblTitolo->show();
        if (!own) {
            m_window.lblCodiceProdotto->setText(code);
            m_window.lblCodiceProdotto->adjustSize();
            m_window.lblCodiceProdotto->show();
        }
    }
    const QString downloadFolder = s.ProgramFolder + code;
    s.PackagePath = downloadFolder + QStringLiteral("/upgrade.exe");
    QDir().mkpath(downloadFolder);
    if (!QFileInfo(downloadFolder).isDir()) {
        m_window.ShowMessageBox(text(txt::FolderFailed), ui::Buttons::Ok, 3);
        return false;
    }
    // Runs before the fetch, so unless an earlier check in this run got the list, only the list
    // kept beside the package can vouch for it.
    CompleteDownloadExists();

    const QString listError =
        FetchUpdateList() ? QString()
                          : text(txt::ListUnavailable, {QStringLiteral("TALMEX")}) + QLatin1Char('\n');
    ListEntry entry;
    // If the list is unavailable the entry stays empty, and the empty ListDate leads into the
    // branch for no update.
    if (listError.isEmpty()) entry = findListEntry(s.List, code);
    s.PackageUrl = entry.url;
    s.ListDate = entry.date;
    m_window.stopAnimation();
    if (m_window.closing()) return false;

    const auto ask = [&](const QString& question) {
        return m_window.ShowMessageBox(title + QLatin1Char('\n') + question, ui::Buttons::YesNo, 2,
                                       ui::Answer::Yes) == ui::Answer::Yes;
    };

    // No usable entry: the list failed, does not name the code or could not be verified for it. An
    // earlier download newer than the installed version can still be run.
    if (s.ListDate.isEmpty()) {
        // Dates are compared as text, so they must be in the normalized form, whose text order has
        // to be date order. An empty installed date sorts before every other.
        if (CompleteDownloadExists() && s.InstalledDate < s.DownloadedDate) {
            if (quiet || ask(listError + text(txt::RunEarlierDownload))) RunOrSavePackage(code, title);
        } else if (entry.unverifiable && !s.Cancelled && !quiet) {
            m_window.ShowMessageBox(title + QLatin1Char('\n') + unverifiableText(), ui::Buttons::Ok, 4);
        } else if (!s.Cancelled && !quiet && !own) {
            if (listError.isEmpty())
                m_window.ShowMessageBox(text(txt::LatestVersion, {title, serviceTitle()}), ui::Buttons::Ok,
                                        1);
            else
                m_window.ShowMessageBox(title + QLatin1Char('\n') + listError + QLatin1Char(' ') +
                                            text(txt::NoUpdate),
                                        ui::Buttons::Ok, 1);
        }
        return true;
    }
    // An equal date also ends here: the listed update has already been run.
    if (s.ListDate <= s.InstalledDate) {
        if (!quiet)
            m_window.ShowMessageBox(title + QLatin1Char('\n') + text(txt::AlreadyRun), ui::Buttons::Ok, 1);
        return true;
    }
    // The hash is compared as well as the date, so a package republished under the same date is
    // downloaded again. CompleteDownloadExists must come before the hash comparison, because it
    // sets PackageSha256.
    if (s.ListDate <= s.DownloadedDate && CompleteDownloadExists() && s.PackageSha256 == entry.sha256) {
        if (quiet) {
            RunOrSavePackage(code, title);
            return true;
        }
        if (ask(text(txt::AlreadyDownloaded))) {
            RunOrSavePackage(code, title);
            return true;
        }
        // Declining the earlier package leads to a second question; yes falls through to a fresh
        // download, no ends the check.
        if (!ask(text(txt::RetryDownload))) return true;
    }

    // Notes and the dialog.
    m_window.playAnimation(frmDownload::Clip::Search);
    const PackageLinks links = packageLinks(s.PackageUrl);
    const QString notesPath = downloadFolder + QStringLiteral("/upgrade.txt");
    // Notes are optional: if they cannot be fetched or saved, the dialog opens without their
    // panel.
    bool notes = false;
    if (!links.notes.isEmpty() && !quiet && !own && isWebUrl(links.notes)) {
        const HttpTransfer::Outcome outcome =
            m_window.HttpGetText(QUrl(links.notes), m_window.fetchDeadline());
        if (outcome.succeeded()) {
            QSaveFile file(notesPath);
            notes = file.open(QIODevice::WriteOnly) && file.write(outcome.body) == outcome.body.size() &&
                    file.commit();
        }
    }
    m_window.stopAnimation();
    if (m_window.closing()) return false;
    if (!quiet && !own) {
        frmLeggimi* dialog = m_window.notesDialog();
        dialog->Label1->setText(text(txt::UpdateFound, {displayDate(s.ListDate)}));
        dialog->Label2->setText(text(txt::UpdateNotes));
        dialog->lblTitolo->setText(m_window.lblTitolo->text());
        dialog->Memo1->clear();
        dialog->UrlLabel1->setText(isWebUrl(links.info) ? links.info : QString());
        dialog->pnlLeggimi->setVisible(notes);
        if (notes) {
            dialog->loadNotes(notesPath);
            if (dialog->saveFolder().isEmpty()) dialog->setSaveFolder(downloadFolder);
        }
        const int result = dialog->exec();
        // Leaves before the download state is touched, so an earlier package and its record
        // survive a dismissed dialog.
        if (result != frmLeggimi::Install && result != frmLeggimi::SaveOnly) return false;
        if (result == frmLeggimi::SaveOnly) s.SaveOnlyChosen = true;
        ini.writeBool(text(txt::Section), QStringLiteral("Silent"), dialog->chkSilent->isChecked());
    }
    if (m_window.closing()) return false;

    // The download.
    m_window.playAnimation(frmDownload::Clip::Copy);
    m_window.Animate1->move(m_window.Animate1->x(), 36);
    m_window.lblFile->setText(text(txt::FileFound));
    m_window.lblFile->adjustSize();
    m_window.repaint();
    // The record is written with zero sizes before the first byte arrives. If the program stops
    // midway, the next run finds ExpectedBytes 0 and discards the partial file.
    s.DownloadedDate = s.ListDate;
    s.ReceivedBytes = 0;
    s.ExpectedBytes = 0;
    s.PackageSha256 = entry.sha256;
    SaveDownloadState();
    QFile::remove(s.PackagePath);
    // The kept list vouches for the package just removed, not for the one about to arrive.
    dropKeptList();
    if (quiet) {
        m_window.lblTitolo->setText(title);
        m_window.lblTitolo->adjustSize();
    }
    m_window.startWatch();
    if (QFileInfo::exists(s.PackagePath) && !QFile::remove(s.PackagePath))
        m_window.ShowMessageBox(cannotOverwriteText(), ui::Buttons::Ok, 3);
    // An address that is not a web URL is turned into a failed outcome without a request; its 301
    // prefix makes the next step build the connection error text.
    const HttpTransfer::Outcome outcome =
        QUrl(s.PackageUrl).isValid() && isWebUrl(s.PackageUrl)
            ? m_window.HttpDownload(QUrl(s.PackageUrl), s.PackagePath, entry.sha256)
            : HttpTransfer::Outcome{.status = HttpTransfer::Status::Failed,
                                    .errorDetail = QStringLiteral("301: indirizzo non consentito")};
    if (outcome.status == HttpTransfer::Status::Failed &&
        outcome.errorDetail.startsWith(QLatin1String("301")))
        m_window.ErrorMessage =
            text(txt::ConnectionError) + QStringLiteral(" (") + outcome.errorDetail + QLatin1Char(')');
    m_window.stopWatch();
    m_window.stopAnimation();
    // Two separate results must both be good: the transfer itself, and the checks on the package's
    // size, hash and storage.
    const bool result = outcome.succeeded() && outcome.problem == HttpTransfer::Problem::None;
    // A cancelled download ends without an error message.
    if (!result && !s.Cancelled) {
        const auto say = [&](const QString& message) {
            m_window.ShowMessageBox(title + QLatin1Char('\n') + message, ui::Buttons::Ok, 4);
        };
        if (!outcome.succeeded())
            say(m_window.ErrorMessage);
        else if (outcome.problem == HttpTransfer::Problem::HashMismatch)
            m_window.ShowMessageBox(text(txt::RunFailed, {s.PackagePath}), ui::Buttons::Ok, 3);
        else if (outcome.problem == HttpTransfer::Problem::TooLarge)
            say(packageTooLargeText(outcome.announced, HttpTransfer::maxPackageBytes));
        else if (outcome.problem == HttpTransfer::Problem::NoSpace)
            say(noSpaceText(outcome.announced,
                            QStorageInfo(QFileInfo(s.PackagePath).absolutePath()).bytesAvailable()));
        else
            say(text(txt::DownloadError));
    }
    // The list has to be kept and the sizes recorded in RunState before the final check, which
    // verifies the package against them and deletes it if ExpectedBytes is still 0.
    if (result) keepSignedList();
    SaveDownloadState();
    if (result && !m_window.closing() && CompleteDownloadExists()) RunOrSavePackage(code, title);
    return result;
}

// Saves the package for the user or starts it. The program's own update is started even when
// SaveOnlyChosen is set.
void UpdateCheck::RunOrSavePackage(const QString& code, const QString& title) {
    RunState& s = m_window.state();
    m_window.stopWatch();
    s.Cancelled = false;
    m_window.pnlTalmex->show();
    m_window.stopAnimation();
    m_window.Animate1->hide();
    m_window.showFinished(true);
    // The hash is taken again here because time may have passed in dialogs since the last check.
    const bool intact = packageIntact();
    if (code != s.OwnCode && s.SaveOnlyChosen) {
        // The choice holds for one package; clearing it keeps it from reaching the next product.
        s.SaveOnlyChosen = false;
        if (!intact) {
            m_window.ShowMessageBox(text(txt::RunFailed, {s.PackagePath}), ui::Buttons::Ok, 3);
            m_window.showFinished(false);
            return;
        }
        if (!SameFile(s.SaveTargetPath, s.PackagePath)) {
            if (!copyThroughSaveFile(s.PackagePath, s.SaveTargetPath)) {
                m_window.ShowMessageBox(text(txt::SaveFailed, {s.SaveTargetPath}), ui::Buttons::Ok, 3);
                // After a failed copy the downloaded package itself becomes the saved file, so the
                // label and message below name a file that exists.
                s.SaveTargetPath = s.PackagePath;
            }
        }
        makeExecutable(s.SaveTargetPath);
        m_window.lblFile->setText(text(txt::SavedIn, {s.SaveTargetPath}));
        m_window.lblFile->adjustSize();
        m_window.ShowMessageBox(text(txt::SavedMessage, {s.SaveTargetPath, title}), ui::Buttons::Ok, 1);
        m_window.showFinished(false);
        return;
    }
    m_window.lblFile->setText(text(txt::UpdatingProduct, {title}));
    m_window.lblFile->adjustSize();
    bool started = false;
    if (intact) {
        makeExecutable(s.PackagePath);
        QStringList arguments;
        // The updated program receives the product code and title as its arguments, so it can go
        // on with the product this run was started for.
        if (code == s.OwnCode)
            arguments << s.ProductCode << s.ProductTitle;
        else if (m_window.notesDialog()->chkSilent->isChecked())
            arguments << QStringLiteral("/S");
        // A detached process keeps running after this program closes, which matters for the own
        // update below.
        started = QProcess::startDetached(s.PackagePath, arguments, QFileInfo(s.PackagePath).absolutePath());
    }
    if (started) {
        m_window.showFinished(false);
        if (code == s.OwnCode) m_window.close();
        return;
    }
    // Reached both when the package is no longer intact and when the process could not be started.
    m_window.ShowMessageBox(text(txt::RunFailed, {s.PackagePath}), ui::Buttons::Ok, 3);
}

} // namespace liveupdate
