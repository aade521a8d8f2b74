#include "platform/ui/Windows.h"

#include "platform/ui/AccessKeys.h"
#include "platform/ui/Activation.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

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

struct Registry {
    QPointer<QMdiArea> area;
    QPointer<QWidget> mainWindow;
    QHash<QString, QPointer<QWidget>> open;
    QHash<QString, Factory> factories;
    QStringList order; // every registered name, in the order of its first registration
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
    Registry& r = registry();
    if (!r.factories.contains(className)) r.order.append(className);
    r.factories.insert(className, Factory{std::move(factory), options});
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
    QWidget* window = factory.create();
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
    if (QMdiArea* area = mdiArea()) area->cascadeSubWindows();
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
