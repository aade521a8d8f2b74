#pragma once

#include "platform/ui/Messages.h"
#include "update/program/HttpTransfer.h"
#include "update/program/RunState.h"

#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;
class QTimer;
class TM98Button;
class frmLeggimi;
class frmTimeOut;

namespace liveupdate {
class UpdateCheck;
}

// The update program's main window, shown from its start to its end. Its timer's first tick runs
// the whole run: the program's own update, the product's and its extraction package's; during a
// package download the timer's ticks watch for a silent server.
class frmDownload : public QWidget {
    Q_OBJECT
public:
    explicit frmDownload(liveupdate::UpdateConfig config, QWidget* parent = nullptr);
    ~frmDownload() override;

    liveupdate::RunState& state() { return m_state; }
    const liveupdate::UpdateConfig& config() const { return m_config; }
    frmTimeOut* timeOutDialog() const { return m_timeOut; }
    frmLeggimi* notesDialog() const { return m_leggimi; }
    bool closing() const { return m_closing; }

    // Every message of the program: captioned "Talmex Live Update"; kind 1 information,
    // 2 question, 3 stop, 4 exclamation. Nothing is asked once the window has begun to close.
    ui::Answer ShowMessageBox(const QString& text, ui::Buttons buttons, int kind,
                              ui::Answer defaultAnswer = ui::Answer::Ok);

    // The request of the moment, its outcome, and the text shown when a package download fails.
    // A text fetch ends by its deadline; the label promises it.
    liveupdate::HttpTransfer::Outcome HttpGetText(const QUrl& url, QDeadlineTimer deadline);
    QDeadlineTimer fetchDeadline() const;
    liveupdate::HttpTransfer::Outcome HttpDownload(const QUrl& url, const QString& target,
                                                   const QString& sha256);
    QString ErrorMessage;

    // The animation: checking (a search) or downloading (a copy); stopped hides nothing.
    enum class Clip { Search, Copy };
    void playAnimation(Clip clip);
    void stopAnimation();
    // The panel shown once a package has been run or saved, with the progress parts hidden.
    void showFinished(bool cancelEnabled);
    void startWatch();
    void stopWatch();

    QLabel* lblHeader = nullptr;
    QLabel* lblTitolo = nullptr;
    QLabel* lblCodiceProdotto = nullptr;
    QLabel* Animate1 = nullptr;
    QWidget* pnlTalmex = nullptr;
    QLabel* imgGlobo = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTempo = nullptr;
    QProgressBar* Bar1 = nullptr;
    QLabel* lblVelocita = nullptr;
    QLabel* lblTempoTrascorso = nullptr;
    TM98Button* btnAnnulla = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* imgStriscia = nullptr;
    QLabel* imgScritta = nullptr;
    QTimer* Timer1 = nullptr;

    // The system asks the program to end (a logout, a shutdown, kill): the run ends as by the
    // cancel button, and boxes and dialogs still open are closed unanswered.
    void terminate();

signals:
    // The run is over (the window has closed and no step is running): the program ends.
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Timer1Timer();
    void firstTick();
    void btnAnnullaClick();
    void DownloadStarted(qint64 size);
    void BlockReceived(qint64 bytes);
    void ShowProgress();
    void WatchDownload();
    void hideTimeOut();
    void processPendingEvents();

    liveupdate::UpdateConfig m_config;
    liveupdate::RunState m_state;
    liveupdate::HttpTransfer* m_http = nullptr;
    liveupdate::UpdateCheck* m_check = nullptr;
    frmTimeOut* m_timeOut = nullptr;
    frmLeggimi* m_leggimi = nullptr;
    bool m_downloading = false;
    bool m_closing = false;
    bool m_inFirstTick = false;
    int m_animationFrame = 0;
    Clip m_clip = Clip::Search;
    QTimer* m_animationTimer = nullptr;
};
