/*
 * Gives a list view the keyboard focus and a current cell when it is first shown: makeMainList
 * attaches an event filter owned by the list, whose first Show event queues both steps, after
 * which the filter deletes itself.
 */
#include "platform/ui/MainList.h"

#include "platform/ui/RecordsetModel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTableView>
#include <QTimer>

namespace ui {

namespace {

// Gives the list the focus once its window first shows, after the window's frame has given it to
// its first button.
class FocusOnFirstShow : public QObject {
public:
    explicit FocusOnFirstShow(QAbstractItemView* list) : QObject(list), m_list(list) {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        m_list->removeEventFilter(this);
        // Queued with the filter as context, so the call is dropped if the list is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            focusOnCurrentRow();
            deleteLater();
        });
        return false;
    }

private:
    void focusOnCurrentRow() {
        if (!m_list->isVisible() || !m_list->isEnabled()) return;
        if (QAbstractItemModel* rows = m_list->model(); rows && rows->rowCount() > 0) {
            const QModelIndex current = m_list->currentIndex();
            int column = orderedColumn(m_list);
            if (column < 0 && current.isValid()) column = current.column();
            auto* table = qobject_cast<QTableView*>(m_list);
            // Turns a column still at -1 into 0, then skips a table's hidden columns: with no
            // ordered column, no current row and column 0 hidden, it goes -1, 0, 1. It stops at
            // the last column even if that one is hidden.
            while (column < 0 || (table && column < rows->columnCount() - 1 && table->isColumnHidden(column)))
                ++column;
            const QModelIndex at = rows->index(current.isValid() ? current.row() : 0, column);
            if (at != current) m_list->setCurrentIndex(at);
        }
        m_list->setFocus(Qt::OtherFocusReason);
    }

    QAbstractItemView* m_list;
};

} // namespace

void makeMainList(QAbstractItemView* list) {
    list->setFocusPolicy(Qt::StrongFocus);
    list->setTabKeyNavigation(false);
    new FocusOnFirstShow(list);
}

} // namespace ui
