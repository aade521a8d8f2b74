#include "platform/ui/LongWrite.h"

#include "platform/db/Database.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

namespace ui {

namespace {

// The window a long write shows while it runs: a dialog over the window that started the work, of a
// fixed size, whole on the screen, that neither Esc nor the window manager closes: the work cannot be
// stopped half-way, and it ends by itself. It bears its caption in a title strip of its own and asks
// the window manager for no frame: a manager offers minimise and close buttons on any framed window
// whatever it is asked, and minimising a dialog of the program hides the program. A step that goes on
// for a while has its bar moving, so that the window shows the work is alive.
class LongWriteWindow : public QDialog {
public:
    LongWriteWindow(QWidget* parent, const QString& caption)
        : QDialog(parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("LongWrite"));
        setWindowTitle(QStringLiteral("Operazione in corso"));
        setWindowModality(Qt::ApplicationModal);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSizeConstraint(QLayout::SetFixedSize);
        auto* border = new QFrame(this);
        border->setFrameStyle(QFrame::Box | QFrame::Plain);
        outer->addWidget(border);
        auto* column = new QVBoxLayout(border);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        auto* title = new QLabel(windowTitle(), border);
        title->setObjectName(QStringLiteral("titolo"));
        title->setAutoFillBackground(true);
        title->setForegroundRole(QPalette::HighlightedText);
        title->setBackgroundRole(QPalette::Highlight);
        title->setMargin(4);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
        auto* layout = new QVBoxLayout;
        column->addLayout(layout);
        m_step = new QLabel(caption.isEmpty() ? QStringLiteral("Operazione in corso...") : caption, border);
        m_step->setObjectName(QStringLiteral("passo"));
        m_step->setWordWrap(true);
        // Room for a step's text on two lines: the window keeps its size from step to step.
        m_step->setFixedWidth(400);
        m_step->setMinimumHeight(2 * m_step->fontMetrics().lineSpacing());
        m_bar = new QProgressBar(border);
        m_bar->setObjectName(QStringLiteral("avanzamento"));
        m_bar->setRange(0, 0); // moving until the first step says how many there are
        layout->addWidget(m_step);
        layout->addWidget(m_bar);
        m_still.setSingleShot(true);
        m_still.setInterval(StillMs);
        connect(&m_still, &QTimer::timeout, this, [this] { m_bar->setRange(0, 0); });
    }

    void showStep(const QString& text, int done, int total) {
        m_step->setText(text);
        m_bar->setRange(0, std::max(total, 0));
        m_bar->setValue(std::clamp(done, 0, std::max(total, 0)));
        m_still.start();
    }
    void finish() {
        m_finished = true;
        m_still.stop();
        accept();
    }

protected:
    void reject() override {
        if (m_finished) QDialog::reject();
    }
    void closeEvent(QCloseEvent* event) override {
        if (!m_finished) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }
    // Centred on the window that started the work, and moved whole onto its screen.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : this->screen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        QRect place(QPoint(0, 0), frame.size());
        place.moveCenter(owner ? owner->frameGeometry().center() : area.center());
        place.moveLeft(
            std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - place.width())));
        place.moveTop(
            std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
        move(place.topLeft() + (pos() - frame.topLeft()));
    }

private:
    static constexpr int StillMs = 600; // a step that lasts longer has its bar moving
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QTimer m_still;
    bool m_finished = false;
};

// While a long write runs, a window of the program that something minimises (the window manager's
// menu, a key of the desktop) is brought back at once: the program stays on screen, and its window of
// the write with it, until the work has ended.
class KeptOnScreen : public QObject {
public:
    explicit KeptOnScreen(std::initializer_list<QWidget*> windows) {
        for (QWidget* window : windows) {
            if (!window || m_windows.contains(window)) continue;
            m_windows.append(window);
            window->installEventFilter(this);
            restore(window);
        }
    }
    ~KeptOnScreen() override {
        for (QWidget* window : std::as_const(m_windows)) {
            if (!window) continue;
            window->removeEventFilter(this);
            restore(window);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isMinimized()) QTimer::singleShot(0, window, [window] { restore(window); });
        }
        return false;
    }

private:
    static void restore(QWidget* window) {
        if (!window->isMinimized()) return;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }

    QList<QPointer<QWidget>> m_windows;
};

} // namespace

std::optional<db::DbError> runLongWrite(db::Database& database, const QString& caption,
                                        const LongWork& work) {
    std::optional<db::DbError> failure;
    try {
        const db::Database::WritesElsewhere held(database);
        QWidget* over = QApplication::activeModalWidget();
        if (!over) over = QApplication::activeWindow();
        if (!over) over = Windows::mainWindow();
        LongWriteWindow window(over, caption);
        const KeptOnScreen kept{Windows::mainWindow(), over ? over->window() : nullptr, &window};
        const LongWriteStep step = [&window](const QString& text, int done, int total) {
            QMetaObject::invokeMethod(
                &window, [&window, text, done, total] { window.showStep(text, done, total); },
                Qt::QueuedConnection);
        };
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                const db::DatabasePtr aside = db::Database::openAside(database);
                work(*aside, step);
            } catch (const db::DbError& e) {
                failure = e;
            } catch (const std::exception& e) {
                failure = db::DbError(
                    db::err::Generic,
                    QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(e.what())));
            } catch (...) {
                failure = db::DbError(db::err::Generic, QStringLiteral("Errore imprevisto."));
            }
            QMetaObject::invokeMethod(
                &window, [&window] { window.finish(); }, Qt::QueuedConnection);
        }));
        thread->setObjectName(QStringLiteral("LongWrite"));
        const WaitCursor hourglass;
        thread->start();
        // A thread the system could not make has neither run nor ended: nothing would close the
        // window, and nothing is written.
        if (!thread->isRunning() && !thread->isFinished())
            return db::DbError(db::err::Generic, QStringLiteral("Errore imprevisto."));
        window.exec();
        // The window's loop also ends when the program is asked to quit: the work is waited for all
        // the same, so that nothing of it is left running.
        thread->wait();
    } catch (const db::DbError& e) {
        failure = e;
    }
    return failure;
}

} // namespace ui
