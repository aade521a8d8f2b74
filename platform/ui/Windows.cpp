#include "platform/ui/Windows.h"

#include "platform/ui/AccessKeys.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Activation.h"
#include "platform/ui/WarmUp.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Every widget made asks to be polished by a posted event, and a push button's polish request changes
// its size hint; each layout that settles then tells the one around it, one posted event at a time.
// Left to the event loop, that climb reaches a tab widget after the new window's first paint, and the
// tab widget paints itself whole again. Delivered here, before anything is painted, the window is laid
// out once and painted once. Each call delivers only what was posted before it (what a layout request
// posts waits for the next call), so the climb takes one call a level; deeper than any window's layouts.
void settleLayouts() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    constexpr int LayoutLevels = 16;
    for (int level = 0; level < LayoutLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

struct Factory {
    std::function<QWidget*()> create;
    WindowOptions options;
};

// A window built ahead of its opening and what gives it its data.
struct BuiltAhead {
    QPointer<QWidget> window;
    std::function<bool()> open;
};

struct Registry {
    QPointer<QMdiArea> area;
    QPointer<QWidget> mainWindow;
    QHash<QString, QPointer<QWidget>> open;
    QHash<QString, Factory> factories;
    QStringList order; // every registered name, in the order of its first registration
    QHash<QString, BuiltAhead> builtAhead;
    bool building = false;           // a window is being built ahead
    std::function<bool()> opensLater; // what the window being built ahead gave openWhenTaken
};

Registry& registry() {
    static Registry r;
    return r;
}

QMdiSubWindow* subWindowOf(QWidget* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

// A window whose close was accepted is hidden at once but deleted only when control returns to the
// event loop; from then on it no longer counts as open. A minimised or shaded sub-window hides its
// widget too, and that one is still open.
bool closedAwaitingDeletion(QWidget* window) {
    QMdiSubWindow* sub = subWindowOf(window);
    if (!sub) return window->isHidden();
    if (sub->isHidden()) return true;
    return window->isHidden() && !sub->isMinimized() && !sub->isShaded();
}

// Keeps a sub-window whole on the MDI area: as large as the area at most (never under its own
// minimum), and where it stands moved only as far as needed for its frame and close box to stay on
// the area, so that a cascade's offset is kept wherever the window has room beside it. A window past
// the area is neither seen whole by the user nor reported showing to a screen reader.
void keepInArea(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    if (!area || sub->isMaximized() || sub->isMinimized() || sub->isHidden()) return;
    const QRect room = area->viewport()->rect();
    if (room.isEmpty()) return;
    QRect frame = sub->geometry();
    const QSize least = sub->minimumSize();
    // Along one side: kept beside its offset when it fits there shrunk no further than its minimum,
    // else moved back towards the area's start.
    const auto fit = [](int from, int length, int least, int roomStart, int roomLength) {
        const int roomEnd = roomStart + roomLength;
        const int start = std::max(from, roomStart);
        const int kept = std::max(std::min(length, least), std::min(length, roomEnd - start));
        return std::pair{std::max(roomStart, std::min(start, roomEnd - kept)), kept};
    };
    const auto [left, width] = fit(frame.left(), frame.width(), least.width(), room.left(), room.width());
    const auto [top, height] = fit(frame.top(), frame.height(), least.height(), room.top(), room.height());
    frame = QRect(left, top, width, height);
    if (frame != sub->geometry()) sub->setGeometry(frame);
}

} // namespace

void Windows::setMdiArea(QMdiArea* area) {
    registry().area = area;
}

QMdiArea* Windows::mdiArea() {
    return registry().area;
}

void Windows::setMainWindow(QWidget* window) {
    registry().mainWindow = window;
}

QWidget* Windows::mainWindow() {
    return registry().mainWindow;
}

QWidget* Windows::find(const QString& className) {
    auto& open = registry().open;
    const auto it = open.find(className);
    if (it == open.end()) return nullptr;
    QWidget* window = it->data();
    if (!window || closedAwaitingDeletion(window)) {
        open.erase(it);
        return nullptr;
    }
    return window;
}

void Windows::bringToFront(QWidget* window) {
    if (QMdiSubWindow* sub = subWindowOf(window)) {
        if (sub->isMinimized()) sub->showNormal();
        sub->show();
        sub->raise();
        if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void Windows::adopt(QWidget* window, const QString& className) {
    window->setObjectName(className);
    window->setAttribute(Qt::WA_DeleteOnClose);
    installAccessKeys(window);
    registry().open.insert(className, window);
    // The next opening finds one built again, once this one has closed and the user is idle.
    if (registry().factories.value(className).options.builtAhead && registry().mainWindow)
        QObject::connect(window, &QObject::destroyed, registry().mainWindow, [className] {
            if (QWidget* main = Windows::mainWindow())
                whenIdle(main, [className] { buildAhead(className); });
        });

    QMdiArea* area = mdiArea();
    if (!area) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // The frame takes the window's own title-bar buttons (a window without minimise or maximise box
    // keeps it so inside the main window) and the program's icon.
    const Qt::WindowFlags own = window->windowFlags();
    // The frame measures and elides its title again at every step of its first layout (each geometry
    // constraint, each region of its border): the title is given to it once that layout is done, before
    // anything is painted.
    const QString title = window->windowTitle();
    window->setWindowTitle(QString());
    QMdiSubWindow* sub = own.testFlag(Qt::CustomizeWindowHint)
                             ? area->addSubWindow(window, Qt::SubWindow | (own & ~Qt::WindowType_Mask))
                             : area->addSubWindow(window);
    sub->setWindowIcon(QApplication::windowIcon());
    keepFocusOnReturn(sub);
    // Closing the sub-window deletes it with the widget; a widget that closes itself is deleted alone
    // and takes its now empty frame with it.
    QObject::connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    sub->show();
    // A window that named itself on showing keeps the name it gave.
    if (window->windowTitle().isEmpty()) window->setWindowTitle(title);
    area->setActiveSubWindow(sub);
    settleLayouts();
    keepInArea(sub);
}

QDialog* Windows::createDialog(const std::function<QWidget*()>& factory, const QString& className) {
    WaitCursor hourglass;
    QWidget* created = factory();
    auto* dialog = qobject_cast<QDialog*>(created);
    Q_ASSERT_X(dialog, "Windows", "a modal window must be a QDialog");
    dialog->setObjectName(className);
    installAccessKeys(dialog);
    if (QWidget* parent = mainWindow()) dialog->setParent(parent, dialog->windowFlags());
    return dialog;
}

int Windows::execDialog(QDialog* dialog, const QString& className) {
    QPointer<QDialog> guard = dialog;
    registry().open.insert(className, dialog);
    const int result = dialog->exec();
    delete guard.data();
    return result;
}

void Windows::registerFactory(const QString& className, std::function<QWidget*()> factory,
                              const WindowOptions& options) {
    // Before any window is built (some are built ahead), so that a screen reader already listening
    // meets their tab bars and grids through the program's own interfaces.
    installAccessibleInterfaces();
    Registry& r = registry();
    if (!r.factories.contains(className)) r.order.append(className);
    r.factories.insert(className, Factory{std::move(factory), options});
    // A window built by the factory replaced is not this factory's.
    delete r.builtAhead.take(className).window.data();
    static QSet<QString> warmedUp;
    if (options.builtAhead && options.opening == Opening::Modeless && !warmedUp.contains(className)) {
        warmedUp.insert(className);
        addWarmUpMaking([className] {
            buildAhead(className);
            return false;
        });
    }
}

bool Windows::buildingAhead() {
    return registry().building;
}

void Windows::openWhenTaken(std::function<bool()> open) {
    if (registry().building) registry().opensLater = std::move(open);
}

void Windows::buildAhead(const QString& className) {
    Registry& r = registry();
    const auto it = r.factories.constFind(className);
    if (it == r.factories.constEnd() || !it->options.builtAhead || it->options.opening != Opening::Modeless)
        return;
    // Only beside a main window, with which it goes.
    if (!r.mainWindow || r.building || r.builtAhead.value(className).window || find(className)) return;
    const std::function<QWidget*()> create = it->create;
    r.building = true;
    r.opensLater = {};
    QWidget* made = nullptr;
    try {
        made = create();
    } catch (...) {
        // The opening builds it again and says what went wrong.
        made = nullptr;
    }
    r.building = false;
    std::function<bool()> open = std::exchange(r.opensLater, {});
    if (!made) return;
    if (!open) {
        // A window that read its data as it was built would show it as it was then.
        delete made;
        return;
    }
    // Never shown until taken.
    QObject::connect(r.mainWindow, &QObject::destroyed, made, [made] { delete made; });
    r.builtAhead.insert(className, BuiltAhead{made, std::move(open)});
}

QWidget* Windows::takeBuiltAhead(const QString& className) {
    BuiltAhead ahead = registry().builtAhead.take(className);
    if (!ahead.window) return nullptr;
    QPointer<QWidget> window = ahead.window;
    bool good = false;
    try {
        good = ahead.open();
    } catch (...) {
        // What its data could not give is said by the caller, as for a window just built.
        delete window.data();
        throw;
    }
    if (!good) {
        delete window.data();
        return nullptr;
    }
    return window.data();
}

std::optional<Opening> Windows::opening(const QString& className) {
    const auto it = registry().factories.constFind(className);
    if (it == registry().factories.constEnd()) return std::nullopt;
    return it->options.opening;
}

QStringList Windows::group(const QString& name) {
    QStringList members;
    if (name.isEmpty()) return members;
    const Registry& r = registry();
    for (const QString& className : r.order) {
        if (r.factories.value(className).options.group == name) members.append(className);
    }
    return members;
}

bool Windows::isRegistered(const QString& className) {
    return registry().factories.contains(className);
}

QWidget* Windows::openByName(const QString& className) {
    const auto it = registry().factories.constFind(className);
    if (it == registry().factories.constEnd()) return nullptr;
    const Factory factory = *it;
    if (factory.options.opening == Opening::Modal) {
        execDialog(createDialog(factory.create, className), className);
        return nullptr;
    }
    if (QWidget* existing = find(className)) {
        bringToFront(existing);
        return existing;
    }
    WaitCursor hourglass;
    QWidget* window = takeBuiltAhead(className);
    if (!window) window = factory.create();
    adopt(window, className);
    return window;
}

bool Windows::closeByName(const QString& className) {
    QWidget* window = find(className);
    if (!window) return true;
    QWidget* frame = subWindowOf(window);
    if (!frame) frame = window;
    if (!frame->close()) return false;
    registry().open.remove(className);
    return true;
}

QWidget* Windows::instanceByName(const QString& className) {
    return find(className);
}

QWidget* Windows::activeWindow() {
    if (QMdiArea* area = mdiArea()) {
        QMdiSubWindow* sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    return QApplication::activeWindow();
}

bool Windows::closeAll() {
    const QStringList names = registry().open.keys();
    for (const QString& name : names) {
        if (!closeByName(name)) return false;
    }
    return true;
}

void Windows::fitToArea(QWidget* window) {
    QMdiSubWindow* sub = subWindowOf(window);
    QMdiArea* area = mdiArea();
    if (!sub || !area) return;
    const QRect free = area->viewport()->rect();
    const QSize size(free.width() * 9 / 10, free.height() * 9 / 10);
    if (sub->isMaximized()) sub->showNormal();
    sub->setGeometry(
        QRect(QPoint((free.width() - size.width()) / 2, (free.height() - size.height()) / 2), size));
}

void Windows::cascade() {
    QMdiArea* area = mdiArea();
    if (!area) return;
    area->cascadeSubWindows();
    for (QMdiSubWindow* sub : area->subWindowList())
        keepInArea(sub);
}

void Windows::tile() {
    QMdiArea* area = mdiArea();
    if (!area) return;
    QList<QMdiSubWindow*> tiled;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isHidden() && !sub->isMinimized()) tiled.append(sub);
    }
    if (tiled.isEmpty()) return;
    const QRect frame = area->viewport()->rect();
    const int height = frame.height() / int(tiled.size());
    int top = frame.top();
    for (QMdiSubWindow* sub : tiled) {
        if (sub->isMaximized()) sub->showNormal();
        sub->setGeometry(frame.left(), top, frame.width(), height);
        top += height;
    }
}

} // namespace ui
