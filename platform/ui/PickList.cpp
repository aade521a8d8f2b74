#include "platform/ui/PickList.h"
#include "platform/ui/TypeToFind.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace ui {

PickList::PickList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!std::exchange(m_picking, false) || row < 0) return;
        emit rowPicked(row);
    });
}

// Installed after the list's own filters (set with its view), so these see a pick before the list
// acts on it. Installing again only keeps them last.
void PickList::watchView() {
    QAbstractItemView* list = view();
    currentOnlyWhenReached(list);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

void PickList::showPopup() {
    watchView();
    // No row yet (they are being read): the list opens once they are there.
    if (count() == 0) {
        openWhenRowsCome(this, [this] {
            watchView();
            QComboBox::showPopup();
        });
        return;
    }
    QComboBox::showPopup();
}

void PickList::pick(int row) {
    if (row < 0 || row >= count()) return;
    setCurrentIndex(row);
    emit rowPicked(row);
}

bool PickList::eventFilter(QObject* watched, QEvent* event) {
    bool pick = false;
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        pick = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    } else if (watched == view() &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        pick = (key == Qt::Key_Return || key == Qt::Key_Enter) && view()->currentIndex().isValid();
    }
    if (pick) {
        // The list reports the pick at once; one it does not report leaves no mark behind.
        m_picking = true;
        QTimer::singleShot(0, this, [this] { m_picking = false; });
    }
    return QComboBox::eventFilter(watched, event);
}

// The arrow keys on the closed box open the list instead of stepping to another row; the paging
// keys do neither, and are left to the window.
void PickList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!(event->modifiers() & Qt::AltModifier)) {
            showPopup();
            return;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->ignore();
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void PickList::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace ui
