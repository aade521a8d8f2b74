/*
 * Runs an update from one window: the first timer tick takes the program's own package, then the
 * product's and, for some codes, an extraction package through UpdateCheck. While Starting is set
 * a tick means that run; once startWatch clears it, later ticks of the same timer measure the
 * server's silence. The signals of HttpTransfer feed the byte counts and times in m_state, from
 * which the progress labels are drawn. Closing sets m_closing, which the run tests between its
 * steps, and runEnded goes out when the first tick is no longer on the stack.
 */
#include "update/program/frmDownload.h"

#include "update/program/Pictures.h"
#include "update/program/TM98Button.h"
#include "update/program/UpdateCheck.h"
#include "update/program/frmLeggimi.h"
#include "update/program/frmTimeOut.h"
#include "update/shared/IniFile.h"
#include "update/shared/Texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

using namespace liveupdate;

namespace {

const QColor kBackground(242, 248, 237); // 15595762

// Plain text keeps Qt from reading markup in a caption, which matters for the title taken from the
// command line. A label hidden here stays hidden when the window is shown, until the code shows
// it.
QLabel* label(QWidget* parent, const QString& name, int x, int y, bool visible) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->setVisible(visible);
    return l;
}

// No layout manages these labels, so each must be resized to its new text or a longer one would be
// cut off.
void setLabel(QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
}

// A duration split into whole hours, minutes and seconds of its part below one day.
struct Parts {
    qint64 h, m, s;
};
// Whole days are dropped: 93784000 ms is 93784 s, less 86400 leaves 7384 s, which gives 2 h, 3 min
// and 4 s.
Parts split(qint64 ms) {
    const qint64 seconds = (ms / 1000) % 86400;
    return {seconds / 3600, (seconds / 60) % 60, seconds % 60};
}

// Shows the two largest units and drops the rest: 3725000 ms is 1 h, 2 min and 5 s, and appears as
// 1 and 2 in the hours text.
QString durationText(qint64 ms, int hoursText, int minutesText, int secondsText) {
    const Parts p = split(ms);
    if (p.h > 0) return text(hoursText, {QString::number(p.h), QString::number(p.m)});
    if (p.m > 0) return text(minutesText, {QString::number(p.m), QString::number(p.s)});
    return text(secondsText, {QString::number(p.s)});
}

// One frame of the animation: sheets flying between two folders, or a lens sweeping a globe.
QPixmap animationFrame(frmDownload::Clip clip, int frame) {
    QPixmap pixmap(272, 60);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Sixteen steps make one cycle, so any non-negative frame number can be passed in and the
    // animation repeats without a jump in the numbering.
    const int step = frame % 16;
    if (clip == frmDownload::Clip::Search) {
        p.drawPixmap(120, 14, pictures::globe());
        // Each step turns the lens by 22.5 degrees on an ellipse around the globe's centre; step 4
        // is 90 degrees and puts it at (136, 44).
        const double angle = step * 2 * M_PI / 16;
        const QPointF lens(136 + 26 * std::cos(angle), 30 + 14 * std::sin(angle));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(200, 230, 255, 160));
        p.drawEllipse(lens, 7, 7);
        p.drawLine(lens + QPointF(5, 5), lens + QPointF(11, 11));
    } else {
        p.setBrush(QColor(240, 200, 80));
        p.setPen(QColor(150, 110, 20));
        p.drawRect(20, 20, 40, 28);
        p.drawRect(212, 20, 40, 28);
        // The sheet starts at the left folder's right edge, 60, and moves 9.5 pixels a step
        // towards the right one at 212. The sine lifts it on the way: at step 8 it is at x 136 and
        // y 8, its highest point.
        const double x = 60 + step * (152.0 / 16);
        const double y = 26 - 18 * std::sin(step * M_PI / 16);
        p.setBrush(Qt::white);
        p.setPen(QColor(80, 80, 80));
        p.drawRect(QRectF(x, y, 14, 18));
    }
    return pixmap;
}

} // namespace

frmDownload::frmDownload(UpdateConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(serviceTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    // The windows were laid out for a small 8-point face; the dialogs inherit it.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    buildControls();
    // The argument was moved into m_config, so the settings are read from the member from here on.
    m_http = new HttpTransfer(m_config.timings, this);
    connect(m_http, &HttpTransfer::sizeKnown, this, &frmDownload::DownloadStarted);
    connect(m_http, &HttpTransfer::blockReceived, this, &frmDownload::BlockReceived);
    m_timeOut = new frmTimeOut(this);
    // The notes dialog works on this window's m_state by reference: the save path and choice made
    // there are seen by the rest of the run.
    m_leggimi = new frmLeggimi(m_state, m_config.iniFile, this);
    // Qt does not pass a parent's font on to a child that is a window of its own, so both dialogs
    // are given it by hand.
    m_timeOut->setFont(font());
    m_leggimi->setFont(font());
    connect(m_timeOut, &frmTimeOut::terminateRequested, this, &QWidget::close);
    connect(m_timeOut, &frmTimeOut::hidden, this, &frmDownload::hideTimeOut);
    m_check = new UpdateCheck(*this);
}

frmDownload::~frmDownload() {
    // UpdateCheck is no QObject and has no parent to delete it, unlike the timers, dialogs and
    // controls.
    delete m_check;
}

void frmDownload::buildControls() {
    lblHeader = label(this, QStringLiteral("lblHeader"), 16, 5, true);
    lblTitolo = label(this, QStringLiteral("lblTitolo"), 16, 20, false);
    QFont bold = lblTitolo->font();
    bold.setBold(true);
    lblTitolo->setFont(bold);
    lblCodiceProdotto = label(this, QStringLiteral("lblCodiceProdotto"), 24, 36, false);
    lblCodiceProdotto->setText(QStringLiteral("Cod"));
    Animate1 = label(this, QStringLiteral("Animate1"), 24, 52, false);
    Animate1->resize(272, 60);
    pnlTalmex = new QWidget(this);
    pnlTalmex->setObjectName(QStringLiteral("pnlTalmex"));
    pnlTalmex->setGeometry(28, 58, 44, 36);
    pnlTalmex->hide();
    imgGlobo = label(pnlTalmex, QStringLiteral("imgGlobo"), 0, 3, true);
    imgGlobo->setPixmap(pictures::globe());
    imgGlobo->resize(32, 32);
    lblFile = label(this, QStringLiteral("lblFile"), 16, 99, true);
    lblTempo = label(this, QStringLiteral("lblTempo"), 16, 116, false);
    Bar1 = new QProgressBar(this);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    Bar1->setGeometry(16, 134, 337, 16);
    Bar1->setRange(0, 100);
    Bar1->setTextVisible(false);
    Bar1->hide();
    lblVelocita = label(this, QStringLiteral("lblVelocita"), 16, 153, false);
    lblTempoTrascorso = label(this, QStringLiteral("lblTempoTrascorso"), 184, 153, false);
    btnAnnulla = new TM98Button(QStringLiteral("&Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(147, 174, 75, 25);
    connect(btnAnnulla, &QPushButton::clicked, this, &frmDownload::btnAnnullaClick);
    imgLogo = label(this, QStringLiteral("imgLogo"), 2, 208, true);
    imgLogo->setPixmap(pictures::logo());
    imgLogo->resize(27, 34);
    imgStriscia = label(this, QStringLiteral("imgStriscia"), 8, 214, true);
    imgStriscia->setPixmap(pictures::stripe());
    imgStriscia->setScaledContents(true);
    imgStriscia->resize(340, 20);
    imgScritta = label(this, QStringLiteral("imgScritta"), 267, 214, true);
    imgScritta->setPixmap(pictures::lettering());
    imgScritta->resize(83, 20);
    // The stripe is created after the logo and overlaps it, so the logo has to be raised above it;
    // the lettering is then raised over both.
    imgLogo->raise();
    imgScritta->raise();
    Timer1 = new QTimer(this);
    Timer1->setInterval(m_config.timings.firstTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmDownload::Timer1Timer);
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(80);
    connect(m_animationTimer, &QTimer::timeout, this,
            [this] { Animate1->setPixmap(animationFrame(m_clip, ++m_animationFrame)); });
}

void frmDownload::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not reset the texts and size or start the run again.
    if (event->spontaneous()) return;
    m_state.ProgramFolder = QDir(m_config.dataFolder).absolutePath() + QLatin1Char('/');
    playAnimation(Clip::Search);
    setLabel(lblHeader, text(txt::ProductHeader, {QStringLiteral("TALMEX")}));
    setLabel(lblFile, text(txt::Checking));
    btnAnnulla->setText(QLatin1Char('&') + text(txt::Cancel));
    const IniFile ini(m_config.iniFile);
    const QString section = text(txt::Section);
    qint64 w = ini.readInt(section, QStringLiteral("cwidth"), 329);
    qint64 h = ini.readInt(section, QStringLiteral("cheight"), 208);
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(800, 600);
    // A saved size below the minimum or above half the screen falls back to the default, and the
    // resize then applies a larger floor. On a screen 1920 wide, a saved 1000 exceeds 960, becomes
    // 329 and ends as 370, while 500 is kept.
    if (w < 329 || w > screenSize.width() / 2) w = 329;
    if (h < 208 || h > screenSize.height() / 2) h = 208;
    resize(int(std::max<qint64>(w, 370)), int(std::max<qint64>(h, 247)));
    if (screen()) move(screen()->availableGeometry().center() - rect().center());
    if (!m_closing) Timer1->start(m_config.timings.firstTickMs);
}

void frmDownload::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the logo strip at the bottom: at 370 by 247 the logo goes to y 213, the stripe and
    // lettering to y 219, and the lettering to x 287.
    imgLogo->move(2, height() - imgLogo->height());
    imgStriscia->setGeometry(imgStriscia->x(), imgLogo->y() + 6, width() - imgStriscia->x(),
                             imgStriscia->height());
    imgScritta->move(width() - imgScritta->width(), imgLogo->y() + 6);
}

void frmDownload::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    const IniFile ini(m_config.iniFile);
    ini.writeInt(text(txt::Section), QStringLiteral("cwidth"), width());
    ini.writeInt(text(txt::Section), QStringLiteral("cheight"), height());
    // Set before the transfer is aborted and the time-out box hidden: hideTimeOut would otherwise
    // start Timer1 again, and the interrupted step would go on as if the window were still open.
    m_closing = true;
    m_http->abort();
    m_timeOut->hide();
    event->accept();
    // During the first tick the run's steps are still on the stack, so Timer1Timer sends the
    // signal after they have returned.
    if (!m_inFirstTick) emit runEnded();
}

void frmDownload::btnAnnullaClick() {
    m_http->abort();
    Timer1->stop();
    m_state.Cancelled = true;
    close();
}

// While closing, the answer is No for a yes/no box and Cancel for the others, even for one with
// just an OK button. Callers must therefore treat these answers as a refusal.
ui::Answer frmDownload::ShowMessageBox(const QString& message, ui::Buttons buttons, int kind,
                                       ui::Answer defaultAnswer) {
    if (m_closing) return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
    const ui::Icon icon = kind == 1   ? ui::Icon::Information
                          : kind == 2 ? ui::Icon::Question
                          : kind == 3 ? ui::Icon::Critical
                          : kind == 4 ? ui::Icon::Exclamation
                                      : ui::Icon::None;
    // The arrow is pushed over whatever cursor is in force and popped after the box, so the two
    // calls must stay paired.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const ui::Answer answer = ui::Messages::show(message, buttons, icon, serviceTitle(), defaultAnswer);
    QApplication::restoreOverrideCursor();
    // A box closed because the program is ending was never answered.
    if (m_closing) return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
    return answer;
}

void frmDownload::Timer1Timer() {
    // Ignores a tick delivered after the timer was stopped.
    if (!Timer1->isActive()) return;
    // Starting stays set until startWatch, so ticks that come while the first one is still running
    // a download end up here and do not begin a second run.
    if (!m_state.Starting) {
        if (m_downloading) WatchDownload();
        return;
    }
    m_inFirstTick = true;
    firstTick();
    m_inFirstTick = false;
    // With the window still open, close() reaches closeEvent, which emits runEnded because
    // m_inFirstTick is already clear. With the window closed during the run, closeEvent held the
    // signal back and it is sent here.
    if (!m_closing)
        close();
    else
        emit runEnded();
}

// The whole run. Each step that ends it closes the window; once closing, nothing more is asked.
void frmDownload::firstTick() {
    // Starting is still set, so a tick arriving while a message box is open would enter the run a
    // second time.
    Timer1->stop();
    const QStringList& args = m_config.arguments;
    if (args.size() < 2 || args.size() > 3) {
        ShowMessageBox(text(txt::OnlyFromApplications, {serviceTitle()}), ui::Buttons::Ok, 4);
        return;
    }
    m_state.ProductCode = args[0];
    m_state.ProductTitle = args[1];
    // The flag is cleared first, so the question comes up once. Without an isOnline function the
    // machine counts as online.
    if (m_state.OnlineTestPending) {
        m_state.OnlineTestPending = false;
        const bool online = m_config.isOnline ? m_config.isOnline() : true;
        if (!online && ShowMessageBox(text(txt::OnlineQuestion, {m_state.ProductTitle}),
                                      ui::Buttons::OkCancel, 2) != ui::Answer::Ok)
            return;
    }
    m_state.CheckStartTime = QDateTime::currentDateTime();
    m_state.ProgramFolder = QDir(m_config.dataFolder).absolutePath() + QLatin1Char('/');
    const IniFile ini(m_config.iniFile);
    ini.writeText(text(txt::Section), QStringLiteral("exe"), m_config.programFile);
    m_leggimi->chkSilent->setChecked(ini.readBool(text(txt::Section), QStringLiteral("Silent"), false));
    setLabel(lblTitolo, m_state.ProductTitle);
    lblTitolo->show();
    if (args.size() == 3) {
        QString folder = args[2];
        // The third argument may name the application's executable in place of its folder:
        // "C:/App/main.exe" becomes "C:/App/" and then "C:/App". An existing folder whose name
        // ends in .exe is kept, and a lone "/" keeps its slash.
        if (!QFileInfo(folder).isDir() && folder.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            folder = QFileInfo(folder).path() + QLatin1Char('/');
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
        m_state.AppFolder = folder;
    }
    // The suffix is appended to the stored code, so this line must run once per state. The
    // program's own package goes first, and if its check returns false the product is not checked.
    m_state.OwnCode += QStringLiteral("ITA");
    if (m_closing || !m_check->CheckAndDownload(m_state.OwnCode, serviceTitle(), false, QString())) return;
    if (m_closing) return;
    // Titles with this text use a fixed code in place of the one from the command line.
    if (m_state.ProductTitle.contains(QLatin1String("Pelvo Trama! II")))
        m_state.ProductCode = QStringLiteral("ZT2146");
    if (!m_check->CheckAndDownload(m_state.ProductCode, m_state.ProductTitle, false, m_state.AppFolder))
        return;
    if (m_closing) return;
    // The list below is in upper case and the comparison is exact. The product check above has
    // already used the code as it was given.
    m_state.ProductCode = m_state.ProductCode.toUpper();
    static const QStringList extraction{"ZT2150",  "ZT2093",  "ZT2716",  "ZT2756", "ZT2803",  "ZT2722",
                                        "ZT2202",  "ZT2203",  "ZT2825",  "ZT2033", "6390404", "6390382",
                                        "6390405", "6390377", "6390380", "6390378"};
    if (!m_state.ProductCode.isEmpty() && !m_state.ProductCode.endsWith(QLatin1Char('E')) &&
        extraction.contains(m_state.ProductCode)) {
        // The extraction package has the product's code with an E added: "zt2150" becomes ZT2150
        // and then ZT2150E. It is the last step, so its result changes nothing and is not tested.
        m_state.ProductCode += QLatin1Char('E');
        m_check->CheckAndDownload(m_state.ProductCode, m_state.ProductTitle + text(txt::Extractions), true,
                                  m_state.AppFolder);
    }
}

void frmDownload::terminate() {
    // Cancelling comes first so that m_closing is set before the boxes are closed; ShowMessageBox
    // then returns its refusal whatever the box reports. Closing the modal windows lets the steps
    // waiting on them return.
    btnAnnullaClick();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
}

QDeadlineTimer frmDownload::fetchDeadline() const {
    // The time counts from this call, so a caller can pass one deadline to several fetches and
    // have them share it.
    return QDeadlineTimer(m_config.timings.deadlineMs);
}

HttpTransfer::Outcome frmDownload::HttpGetText(const QUrl& url, QDeadlineTimer deadline) {
    // DownloadStarted and BlockReceived ignore the transfer's signals while this is false, so the
    // bytes of a text fetch do not enter the package's progress.
    m_downloading = false;
    ErrorMessage = text(txt::ConnectionError);
    setLabel(lblFile, text(txt::Connecting, {QString::number(m_config.timings.deadlineMs / 1000)}));
    // Paints the label at once, before the transfer starts, without waiting for the event loop.
    lblFile->repaint();
    HttpTransfer::Outcome outcome = m_http->fetchText(url, deadline);
    // The detail is added when the transfer did not complete. A completed one can still have
    // failed, so callers have to look at the outcome and not at ErrorMessage, which is filled in
    // either case.
    if (outcome.status != HttpTransfer::Status::Completed)
        ErrorMessage += QStringLiteral(" (") + outcome.errorDetail + QLatin1Char(')');
    return outcome;
}

HttpTransfer::Outcome frmDownload::HttpDownload(const QUrl& url, const QString& target,
                                                const QString& sha256) {
    // Stays true after the return, so the watch carries on until stopWatch, closing or the next
    // text fetch. The counters restart from zero because BlockReceived adds to them.
    m_downloading = true;
    m_state.ExpectedBytes = 0;
    m_state.ReceivedBytes = 0;
    ErrorMessage = text(txt::ConnectionError);
    setLabel(lblFile, text(txt::Connecting, {QString::number(m_config.timings.deadlineMs / 1000)}));
    lblFile->repaint();
    HttpTransfer::Outcome outcome = m_http->download(url, target, sha256);
    if (outcome.status != HttpTransfer::Status::Completed)
        ErrorMessage += QStringLiteral(" (") + outcome.errorDetail + QLatin1Char(')');
    if (outcome.succeeded() && outcome.problem == HttpTransfer::Problem::None) ShowProgress();
    return outcome;
}

void frmDownload::playAnimation(Clip clip) {
    m_clip = clip;
    Animate1->setPixmap(animationFrame(clip, m_animationFrame));
    Animate1->show();
    m_animationTimer->start();
}

void frmDownload::stopAnimation() {
    m_animationTimer->stop();
}

void frmDownload::showFinished(bool cancelEnabled) {
    pnlTalmex->show();
    for (QWidget* w : {static_cast<QWidget*>(lblTempo), static_cast<QWidget*>(lblTempoTrascorso),
                       static_cast<QWidget*>(lblVelocita), static_cast<QWidget*>(Bar1)})
        w->hide();
    btnAnnulla->setEnabled(cancelEnabled);
}

void frmDownload::startWatch() {
    // From here Timer1's ticks watch and no longer start the run. This has to come before the
    // download, whose size and block signals are dropped while Starting is set.
    m_state.Starting = false;
    Timer1->setInterval(m_config.timings.watchMs);
    Timer1->start();
    m_state.DownloadStartTime = QDateTime::currentDateTime();
    // Silence is counted from now, not from the last data of an earlier package.
    m_state.LastDataTime = m_state.DownloadStartTime;
}

void frmDownload::stopWatch() {
    Timer1->stop();
}

void frmDownload::DownloadStarted(qint64 size) {
    if (m_state.Starting || !m_downloading) return;
    Bar1->setValue(0);
    Bar1->show();
    setLabel(lblFile, text(txt::DownloadStarting));
    m_state.ExpectedBytes = size;
    m_state.LastDataTime = QDateTime::currentDateTime();
    // Hiding the box leads to hideTimeOut, which restarts the timer that WatchDownload stopped.
    if (m_timeOut->isVisible()) m_timeOut->hide();
}

void frmDownload::BlockReceived(qint64 bytes) {
    if (m_state.Starting || !m_downloading) return;
    // The argument is the size of this block, not the total so far.
    m_state.ReceivedBytes += bytes;
    m_check->SaveDownloadState();
    ShowProgress();
    m_state.LastDataTime = QDateTime::currentDateTime();
    if (m_timeOut->isVisible()) m_timeOut->hide();
}

void frmDownload::ShowProgress() {
    const QDateTime now = QDateTime::currentDateTime();
    // Elapsed time runs from the start of the whole check, while speed and remaining time use the
    // start of this package's download.
    setLabel(lblTempoTrascorso, durationText(m_state.CheckStartTime.msecsTo(now), txt::ElapsedHours,
                                             txt::ElapsedMinutes, txt::ElapsedSeconds));
    lblTempoTrascorso->show();
    const qint64 d = m_state.DownloadStartTime.msecsTo(now);
    setLabel(lblFile, text(txt::Downloaded, {formatCount(double(m_state.ReceivedBytes)),
                                             formatCount(double(m_state.ExpectedBytes))}));
    const Parts parts = split(d);
    const qint64 seconds = parts.h * 3600 + parts.m * 60 + parts.s;
    // Nothing is estimated during the first second, which also avoids a division by zero.
    if (seconds > 0) {
        setLabel(lblVelocita,
                 text(txt::AverageSpeed, {formatByteSize(double(m_state.ReceivedBytes) / double(seconds))}));
        lblVelocita->show();
        const double percent = m_state.ExpectedBytes > 0
                                   ? double(m_state.ReceivedBytes) * 100.0 / double(m_state.ExpectedBytes)
                                   : 0;
        if (percent > 0) {
            Bar1->setValue(int(percent));
            // Scales the time spent to the full size: 250000 of 1000000 bytes in 10 s is 25
            // percent, so 10000 * 100 / 25 - 10000 leaves 30000 ms. With an unknown size percent
            // is 0, and the bar and the estimate are left as they are.
            const qint64 remaining = qint64(double(d) * 100.0 / percent) - d;
            setLabel(lblTempo, durationText(remaining, txt::RemainingHours, txt::RemainingMinutes,
                                            txt::RemainingSeconds));
            lblTempo->show();
        }
    }
}

void frmDownload::WatchDownload() {
    if (!m_downloading) return;
    // Redrawn on ticks too, so the elapsed time and average speed keep changing when no data
    // comes.
    if (m_state.ExpectedBytes > 0) ShowProgress();
    if (m_state.LastDataTime.msecsTo(QDateTime::currentDateTime()) > m_config.timings.silenceMs &&
        !m_timeOut->isVisible()) {
        // The box does not block and the transfer goes on behind it. The timer rests until the box
        // is hidden, by the user or by new data.
        Timer1->stop();
        m_timeOut->show();
    }
}

void frmDownload::hideTimeOut() {
    // Without a fresh start time the next tick would find the same silence and open the box again.
    m_state.LastDataTime = QDateTime::currentDateTime();
    if (!m_closing && m_downloading && !m_state.Starting) Timer1->start();
}
