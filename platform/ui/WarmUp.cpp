#include "platform/ui/WarmUp.h"

#include "platform/db/CountWarmUp.h"
#include "platform/db/DbError.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace ui {

namespace {

// How long the main window stays on screen, untouched, before the first piece: its first painting
// and the start's last events are done by then, and a user has not yet chosen a window to open.
constexpr int kAfterShownMs = 200;
// How often a window not yet on screen is looked at again.
constexpr int kNotShownMs = 50;

std::vector<std::function<std::function<bool()>()>>& readMakers() {
    static std::vector<std::function<std::function<bool()>()>> makers;
    return makers;
}

bool onScreen(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

struct WarmUp {
    QPointer<QWidget> window;
    std::vector<std::function<bool()>> reads;
    int next = 0;
    size_t nextRead = 0;

    // One piece; false once there is nothing left.
    bool step() {
        static const QStringList names = standardPictureNames();
        if (next > names.size()) {
            if (reads.empty())
                for (const auto& make : readMakers())
                    if (std::function<bool()> read = make()) reads.push_back(std::move(read));
            if (nextRead < reads.size() && !reads[nextRead]()) ++nextRead;
            return nextRead < reads.size();
        }
        if (next < names.size()) {
            icon(names[next++]);
            return true;
        }
        const bool ownPointer =
            window && window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() != Qt::ArrowCursor;
        if (next++ == names.size() && window && !ownPointer && !QApplication::overrideCursor()) {
            // The platform keeps each pointer it has loaded: shown on the window and taken back in the
            // same event, it is never seen. A window that has a pointer of its own (a command under
            // way) is left as it is.
            window->setCursor(Qt::WaitCursor);
            window->unsetCursor();
        }
        return !readMakers().empty();
    }
};

void runSteps(const std::shared_ptr<WarmUp>& warm) {
    if (!warm->window) return;
    if (warm->step()) QTimer::singleShot(0, warm->window, [warm] { runSteps(warm); });
}

void waitUntilShown(const std::shared_ptr<WarmUp>& warm) {
    if (!warm->window) return;
    if (!onScreen(warm->window)) {
        QTimer::singleShot(kNotShownMs, warm->window, [warm] { waitUntilShown(warm); });
        return;
    }
    QTimer::singleShot(kAfterShownMs, warm->window, [warm] { runSteps(warm); });
}

} // namespace

void warmUpWhenShown(QWidget* window) {
    auto warm = std::make_shared<WarmUp>();
    warm->window = window;
    QTimer::singleShot(kNotShownMs, window, [warm] { waitUntilShown(warm); });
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

} // namespace ui
