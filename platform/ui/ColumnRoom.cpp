#include "platform/ui/ColumnRoom.h"

#include "platform/ui/Windows.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace ui {

ColumnRoom::ColumnRoom(QTableView* view) : QObject(view), m_view(view) {
    view->viewport()->installEventFilter(this);
    // Rows scrolled into view may hold wider texts.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ColumnRoom::fitLater);
    watchModel();
}

void ColumnRoom::setClaims(QList<ColumnClaim> claims) {
    m_claims = std::move(claims);
    m_shown.clear();
    watchModel();
    fit();
}

// The texts of rows read, changed or added are measured once the model has told all of it.
void ColumnRoom::watchModel() {
    QAbstractItemModel* model = m_view->model();
    if (model == m_watched) return;
    if (m_watched) disconnect(m_watched, nullptr, this, nullptr);
    m_watched = model;
    if (!model) return;
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_shown.clear();
        fitLater();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnRoom::fitLater);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnRoom::fitLater);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnRoom::fitLater);
    connect(model, &QObject::destroyed, this, [this] { m_watched = nullptr; });
}

void ColumnRoom::fitLater() {
    if (std::exchange(m_fitQueued, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitQueued = false;
            fit();
        },
        Qt::QueuedConnection);
}

// The widest text of each claimed column among the rows on screen, as the view's delegate lays it
// out (its font, margins and the grid line). Before the grid is laid out, the rows its height holds.
void ColumnRoom::measureShown() {
    const qsizetype count = m_claims.size();
    if (m_shown.size() != count) m_shown = QList<int>(count, 0);
    const QAbstractItemModel* model = m_view->model();
    if (!model) return;
    const int rows = model->rowCount();
    if (rows == 0) return;
    const int first = std::max(0, m_view->rowAt(0));
    const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    const int height = std::max(m_view->viewport()->height(), m_view->height());
    const int last = std::min(rows - 1, first + height / rowHeight + 1);
    const int grid = m_view->showGrid() ? 1 : 0;
    for (qsizetype c = 0; c < count && c < model->columnCount(); ++c) {
        if (m_claims[c].own <= 0 || m_view->isColumnHidden(int(c))) continue;
        int widest = m_shown[c];
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, int(c));
            if (index.data(Qt::DisplayRole).toString().isEmpty()) continue;
            widest = std::max(widest, m_view->sizeHintForIndex(index).width() + grid);
        }
        m_shown[c] = widest;
    }
}

void ColumnRoom::fit() {
    measureShown();
    const qsizetype count = m_claims.size();
    QList<int> widths(count, 0);
    const auto fitted = [&](qsizetype i) { return !m_view->isColumnHidden(int(i)) && m_claims[i].own > 0; };
    // What a column shows is its floor; its field's ordinary texts what it asks where there is room.
    const auto least = [&](qsizetype i) { return std::max(m_claims[i].least, m_shown[i]); };
    const auto ordinary = [&](qsizetype i) { return std::max(m_claims[i].ordinary, m_shown[i]); };
    int room = m_view->viewport()->width();
    qsizetype filling = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_view->isColumnHidden(int(i))) continue;
        widths[i] = fitted(i) ? std::max(m_claims[i].own, m_shown[i]) : m_view->columnWidth(int(i));
        room -= widths[i];
        if (filling < 0 && fitted(i) && m_claims[i].fills) filling = i;
    }
    // Short of room for the filling column's ordinary texts, or for the columns as they are: the widest
    // of the other columns give up width first, down to one level for all, none narrower than its
    // least or a text it shows.
    const int wanted = filling >= 0 ? std::max(0, ordinary(filling) - widths[filling]) : 0;
    if (wanted > room) {
        const auto narrows = [&](qsizetype i) { return i != filling && fitted(i) && m_claims[i].least > 0; };
        const auto at = [&](qsizetype i, int level) {
            return narrows(i) ? std::min(widths[i], std::max(level, least(i))) : widths[i];
        };
        const auto given = [&](int level) {
            int sum = 0;
            for (qsizetype i = 0; i < count; ++i)
                sum += widths[i] - at(i, level);
            return sum;
        };
        const int need = std::min(wanted - room, given(0));
        // The highest level that gives what is needed; the columns at it take back what it gives over.
        int low = 0, high = *std::max_element(widths.begin(), widths.end());
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (given(mid) >= need)
                low = mid;
            else
                high = mid - 1;
        }
        int over = given(low) - need;
        for (qsizetype i = 0; i < count; ++i) {
            const int narrowed = at(i, low);
            const bool atLevel = narrows(i) && narrowed == low && narrowed < widths[i];
            widths[i] = narrowed + (atLevel && over > 0 ? 1 : 0);
            if (atLevel && over > 0) --over;
        }
        room += need;
        // Still short of the grid's width: the filling column itself gives up width, down to its least
        // and the texts it shows.
        if (room < 0 && filling >= 0 && m_claims[filling].least > 0) {
            const int more = std::min(-room, std::max(0, widths[filling] - least(filling)));
            widths[filling] -= more;
            room += more;
        }
    }
    const auto widen = [&](qsizetype i) {
        if (room <= 0 || !fitted(i) || ordinary(i) <= widths[i]) return;
        const int more = std::min(room, ordinary(i) - widths[i]);
        widths[i] += more;
        room -= more;
    };
    if (filling >= 0) widen(filling);
    for (qsizetype i = 0; i < count; ++i)
        widen(i);
    if (filling >= 0 && room > 0) widths[filling] += std::exchange(room, 0);
    // Setting a width may show or hide a scroll bar and so resize the viewport: the fit that resize
    // asks for is done once these widths are set, on the viewport's new width.
    m_fitting = true;
    for (qsizetype i = 0; i < count; ++i)
        if (fitted(i) && m_view->columnWidth(int(i)) != widths[i]) m_view->setColumnWidth(int(i), widths[i]);
    m_fitting = false;
    if (std::exchange(m_refit, false)) fit();
}

int ColumnRoom::wanted() const {
    int width = 0;
    for (qsizetype i = 0; i < m_claims.size(); ++i) {
        if (m_view->isColumnHidden(int(i))) continue;
        const ColumnClaim& c = m_claims[i];
        const int shown = m_shown.value(i);
        width += c.own > 0 ? std::max({c.own, c.ordinary, shown}) : m_view->columnWidth(int(i));
    }
    return width;
}

int widthForColumns(const QWidget* window, const QTableView* grid) {
    const auto* room = grid->findChild<const ColumnRoom*>(QString(), Qt::FindDirectChildrenOnly);
    if (!room || !grid->isVisible()) return 0;
    const int missing = room->wanted() - grid->viewport()->width();
    if (missing <= 0) return 0;
    // The vertical scroll bar a long list shows is counted in, so that showing it narrows no column.
    const int bar =
        grid->verticalScrollBar()->isVisible() ? 0 : grid->verticalScrollBar()->sizeHint().width();
    int width = window->width() + missing + bar;
    // The frame around the window (its sub-window's borders) stays inside the area too.
    const QWidget* frame = window->parentWidget();
    const int borders =
        frame && frame->inherits("QMdiSubWindow")
            ? frame->width() - window->width()
            : 2 * window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    if (const QMdiArea* area = Windows::mdiArea())
        width = std::min(width, area->viewport()->width() - borders);
    else if (const QScreen* screen = window->screen())
        width = std::min(width, screen->availableGeometry().width() - borders);
    return std::max(width, window->width());
}

QSize widenedForColumns(const QWidget* window, QSize hint, std::initializer_list<const QTableView*> grids) {
    for (const QTableView* grid : grids)
        hint.setWidth(std::max(hint.width(), widthForColumns(window, grid)));
    return hint;
}

int gridWidthForColumns(const QTableView* grid) {
    const auto* room = grid->findChild<const ColumnRoom*>(QString(), Qt::FindDirectChildrenOnly);
    if (!room) return 0;
    return room->wanted() + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
}

bool ColumnRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (m_fitting)
            m_refit = true;
        else
            fit();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
