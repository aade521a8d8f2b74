#include "platform/ui/ColumnRoom.h"

#include "platform/ui/Windows.h"

#include <QEvent>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace ui {

ColumnRoom::ColumnRoom(QTableView* view) : QObject(view), m_view(view) {
    view->viewport()->installEventFilter(this);
}

void ColumnRoom::setClaims(QList<ColumnClaim> claims) {
    m_claims = std::move(claims);
    fit();
}

void ColumnRoom::fit() {
    const qsizetype count = m_claims.size();
    QList<int> widths(count, 0);
    const auto fitted = [&](qsizetype i) { return !m_view->isColumnHidden(int(i)) && m_claims[i].own > 0; };
    int room = m_view->viewport()->width();
    qsizetype filling = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_view->isColumnHidden(int(i))) continue;
        widths[i] = fitted(i) ? m_claims[i].own : m_view->columnWidth(int(i));
        room -= widths[i];
        if (filling < 0 && fitted(i) && m_claims[i].fills) filling = i;
    }
    // Short of room for the filling column's ordinary texts: the widest of the other columns give up
    // width first, down to one level for all, none narrower than its least.
    const int wanted = filling >= 0 ? std::max(0, m_claims[filling].ordinary - widths[filling]) : 0;
    if (wanted > 0 && wanted > room) {
        const auto narrows = [&](qsizetype i) { return i != filling && fitted(i) && m_claims[i].least > 0; };
        const auto at = [&](qsizetype i, int level) {
            return narrows(i) ? std::min(widths[i], std::max(level, m_claims[i].least)) : widths[i];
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
        // Still short of the grid's width: the filling column itself gives up width, down to its least.
        if (room < 0 && m_claims[filling].least > 0) {
            const int more = std::min(-room, std::max(0, widths[filling] - m_claims[filling].least));
            widths[filling] -= more;
            room += more;
        }
    }
    const auto widen = [&](qsizetype i) {
        if (room <= 0 || !fitted(i) || m_claims[i].ordinary <= widths[i]) return;
        const int more = std::min(room, m_claims[i].ordinary - widths[i]);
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
        width += c.own > 0 ? c.own : m_view->columnWidth(int(i));
        if (c.own > 0 && c.fills) width += std::max(0, c.ordinary - c.own);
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
    constexpr int Margin = 13; // the frame and the cascade's first step
    if (const QMdiArea* area = Windows::mdiArea())
        width = std::min(width, area->viewport()->width() - Margin);
    else if (const QScreen* screen = window->screen())
        width = std::min(width, screen->availableGeometry().width() - Margin);
    return std::max(width, window->width());
}

QSize widenedForColumns(const QWidget* window, QSize hint, std::initializer_list<const QTableView*> grids) {
    for (const QTableView* grid : grids)
        hint.setWidth(std::max(hint.width(), widthForColumns(window, grid)));
    return hint;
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
