#include "platform/ui/WarmUp.h"

#include "platform/db/CountWarmUp.h"
#include "platform/db/DbError.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace ui {

namespace {

// How long the main window stays on screen, untouched, before the first piece: its first painting
// and the start's last events are done by then, and a user has not yet chosen a window to open.
constexpr int kAfterShownMs = 200;
// The size of a toolbar's pictures (ui::ToolBar).
constexpr QSize kToolbarPicture(24, 24);
// The pause between two pieces.
constexpr int kBetweenPiecesMs = 1;
// How long the pieces wait after the user's last key or click: the window it opens is made and
// painted, and the next keys typed, before the warm-up takes the thread again.
constexpr int kAfterInputMs = 300;
// How often a window not yet on screen is looked at again.
constexpr int kNotShownMs = 50;
// How long whenIdle waits for the user to leave the program alone.
constexpr int kIdleMs = 1000;

std::vector<std::function<std::function<bool()>()>>& readMakers() {
    static std::vector<std::function<std::function<bool()>()>> makers;
    return makers;
}

std::vector<std::function<bool()>>& makings() {
    static std::vector<std::function<bool()>> steps;
    return steps;
}

bool onScreen(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// The kinds of control the windows are made of, in the program's fonts, painted once off screen, one
// kind per piece: the first window opened then finds the fonts loaded, the letters drawn and the
// style's own pictures read.
class SampleControls {
public:
    // Makes the next piece: the sheet, what it is painted on, one kind of control, then each taken
    // away again. False once the last is done.
    bool step() {
        const size_t kindCount = kinds().size();
        const size_t piece = m_next++;
        if (piece == 0) {
            // Shown only to itself: laid out and its controls visible, nothing put on the screen.
            m_sheet = std::make_unique<QWidget>();
            m_sheet->setAttribute(Qt::WA_DontShowOnScreen);
            new QVBoxLayout(m_sheet.get());
            m_sheet->resize(800, 700);
            m_sheet->show();
        } else if (piece == 1) {
            // What each kind is painted on, made once: as wide as the sheet, as high as the tallest kind.
            m_canvas = QPixmap(800, 320);
            m_canvas.fill();
        } else if (piece < 2 + kindCount) {
            QWidget* control = kinds()[piece - 2]();
            m_sheet->layout()->addWidget(control);
            control->show();
            m_sheet->layout()->activate();
            control->render(&m_canvas);
        } else if (piece == 2 + kindCount) {
            m_canvas = QPixmap();
        } else {
            m_sheet.reset();
            return false;
        }
        return true;
    }

private:
    static QString letters() {
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ,.:;-/()%€");
    }

    // Each kind as the windows show it: a text, a bold text, a tab page, a group's frame, fields to
    // type in and read-only ones, lists, choices and a button with its picture.
    static const std::vector<std::function<QWidget*()>>& kinds() {
        static const std::vector<std::function<QWidget*()>> made = {
            [] { return new QLabel(letters()); },
            [] {
                auto* bold = new QLabel(letters());
                QFont font = bold->font();
                font.setBold(true);
                bold->setFont(font);
                return bold;
            },
            [] {
                auto* tabs = new QTabWidget;
                tabs->addTab(new QWidget, letters().left(8));
                tabs->addTab(new QWidget, letters().mid(27, 8));
                tabs->setMinimumHeight(300);
                return tabs;
            },
            [] {
                auto* box = new QGroupBox(letters());
                box->setMinimumHeight(200);
                return box;
            },
            [] {
                auto* fields = new QWidget;
                auto* row = new QHBoxLayout(fields);
                row->addWidget(new QLineEdit(letters()));
                auto* shown = new QLineEdit(letters());
                shown->setReadOnly(true);
                row->addWidget(shown);
                return fields;
            },
            [] {
                auto* lists = new QWidget;
                auto* row = new QHBoxLayout(lists);
                auto* typed = new QComboBox;
                typed->setEditable(true);
                typed->addItem(letters());
                row->addWidget(typed);
                auto* chosen = new QComboBox;
                chosen->addItem(letters());
                row->addWidget(chosen);
                return lists;
            },
            [] {
                auto* choices = new QWidget;
                auto* row = new QHBoxLayout(choices);
                row->addWidget(new QCheckBox(letters().left(10)));
                row->addWidget(new QRadioButton(letters().left(10)));
                auto* button = new QToolButton;
                button->setText(letters().left(5));
                button->setIcon(icon(QStringLiteral("save")));
                row->addWidget(button);
                return choices;
            },
        };
        return made;
    }

    std::unique_ptr<QWidget> m_sheet;
    QPixmap m_canvas;
    size_t m_next = 0;
};

// Notes when the user last pressed a key or a mouse button, in any window of the program.
class InputWatch : public QObject {
public:
    explicit InputWatch(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    // The milliseconds still to wait before the next piece, or for `quietMs` without input.
    int pauseLeftMs(int quietMs = kAfterInputMs) const {
        return m_last.isValid() ? int(std::max<qint64>(0, quietMs - m_last.elapsed())) : 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress)
            m_last.start();
        return false;
    }

private:
    QElapsedTimer m_last;
};

struct WarmUp {
    QPointer<QWidget> window;
    QPointer<InputWatch> input;
    std::vector<std::function<bool()>> reads;
    SampleControls controls;
    // Each piece runs in a timer event of its own, armed when the last piece ends and due a moment
    // later, not at once: what came during a piece (a key or a click from the display) is then
    // waiting while the next piece is not yet due, and the event loop serves it first. After a key
    // or a click the next piece waits until the user has had the program to themselves a moment.
    QTimer timer;
    bool started = false, pointerMade = false;
    int next = 0;
    size_t nextMaking = 0, nextRead = 0;

    WarmUp() {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
    }

    // One piece; false once there is nothing left.
    bool step() {
        static const QStringList names = standardPictureNames();
        const qsizetype sample = names.size();
        if (!pointerMade && onScreen(window)) {
            makePointer();
            return true;
        }
        if (next < sample) {
            // Decoded at the size the toolbars show it, enabled and greyed.
            const QIcon picture = icon(names[next++]);
            picture.pixmap(kToolbarPicture);
            picture.pixmap(kToolbarPicture, QIcon::Disabled);
            return true;
        }
        if (next == sample) {
            if (controls.step()) return true;
            ++next;
        }
        if (nextMaking < makings().size()) {
            if (!makings()[nextMaking]()) ++nextMaking;
            return true;
        }
        if (readMakers().empty()) return false;
        if (reads.empty())
            for (const auto& make : readMakers())
                if (std::function<bool()> read = make()) reads.push_back(std::move(read));
        if (nextRead < reads.size() && !reads[nextRead]()) ++nextRead;
        return nextRead < reads.size();
    }

    // The platform keeps each pointer it has loaded: shown on the window and taken back in the same
    // event, it is never seen. The hourglass, and the text pointer that a field under the mouse shows
    // as soon as a window opens there. A window that has a pointer of its own (a command under way)
    // is left as it is.
    void makePointer() {
        pointerMade = true;
        const bool ownPointer =
            window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() != Qt::ArrowCursor;
        if (!ownPointer && !QApplication::overrideCursor()) {
            window->setCursor(Qt::IBeamCursor);
            window->setCursor(Qt::WaitCursor);
            window->unsetCursor();
        }
    }
};

// The warm-up of the main window made last, until its pieces start.
std::weak_ptr<WarmUp>& waiting() {
    static std::weak_ptr<WarmUp> warm;
    return warm;
}

void start(const std::shared_ptr<WarmUp>& warm) {
    if (warm->started || !warm->window) return;
    warm->started = true;
    // The timer belongs to the warm-up, the warm-up to the connection: both go with the window.
    warm->input = new InputWatch(warm->window);
    QObject::connect(&warm->timer, &QTimer::timeout, warm->window, [warm] {
        if (!warm->window) return;
        if (const int pause = warm->input ? warm->input->pauseLeftMs() : 0; pause > 0) {
            warm->timer.start(pause);
            return;
        }
        if (warm->step()) warm->timer.start(kBetweenPiecesMs);
    });
    warm->timer.start(kBetweenPiecesMs);
}

void waitUntilShown(const std::shared_ptr<WarmUp>& warm) {
    if (!warm->window || warm->pointerMade) return;
    if (!onScreen(warm->window)) {
        QTimer::singleShot(kNotShownMs, warm->window, [warm] { waitUntilShown(warm); });
        return;
    }
    QTimer::singleShot(kAfterShownMs, warm->window, [warm] {
        if (!warm->window) return;
        if (!warm->started)
            start(warm);
        else if (!warm->pointerMade && !warm->timer.isActive())
            warm->makePointer(); // the pieces ended before the window was on screen
    });
}

} // namespace

void warmUpWhenShown(QWidget* window) {
    auto warm = std::make_shared<WarmUp>();
    warm->window = window;
    waiting() = warm;
    QTimer::singleShot(kNotShownMs, window, [warm] { waitUntilShown(warm); });
}

void warmUpNow() {
    if (const std::shared_ptr<WarmUp> warm = waiting().lock()) start(warm);
}

void addWarmUpMaking(std::function<bool()> step) {
    makings().push_back(std::move(step));
}

void addWarmUpRead(std::function<std::function<bool()>()> make) {
    readMakers().push_back(std::move(make));
}

namespace {

void addWarmUp(QString file, QString sql, std::function<QVariantList()> params, bool rows) {
    addWarmUpRead([file = std::move(file), sql = std::move(sql), params = std::move(params),
                   rows]() -> std::function<bool()> {
        db::DatabasePtr database;
        try {
            database = db::Database::open(file);
        } catch (const db::DbError&) {
            return {}; // no data file: nothing to read ahead
        }
        const QVariantList values = params ? params() : QVariantList{};
        auto warm = std::make_shared<db::CountWarmUp>(rows ? db::CountWarmUp::rows(database, sql, values)
                                                           : db::CountWarmUp(database, sql, values));
        return [warm] { return warm->step(); };
    });
}

} // namespace

void addWarmUpCount(QString file, QString source, std::function<QVariantList()> params) {
    addWarmUp(std::move(file), std::move(source), std::move(params), false);
}

void addWarmUpRows(QString file, QString select, std::function<QVariantList()> params) {
    addWarmUp(std::move(file), std::move(select), std::move(params), true);
}

namespace {

void runWhenIdle(InputWatch* input, const QPointer<QObject>& context, const std::function<void()>& run,
                 int waitMs) {
    QTimer::singleShot(waitMs, input, [input, context, run] {
        if (!context) return;
        if (const int pause = input->pauseLeftMs(kIdleMs); pause > 0) {
            runWhenIdle(input, context, run, pause);
            return;
        }
        run();
    });
}

} // namespace

void whenIdle(QObject* context, std::function<void()> run) {
    static QPointer<InputWatch> input;
    if (!input) input = new InputWatch(qApp);
    runWhenIdle(input, context, std::move(run), kIdleMs);
}

} // namespace ui
