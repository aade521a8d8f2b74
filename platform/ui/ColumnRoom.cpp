#include "platform/ui/ColumnRoom.h"

#include <QEvent>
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
    const auto fitted = [&](int i) { return !m_view->isColumnHidden(i) && m_claims[i].own > 0; };
    int room = m_view->viewport()->width();
    for (int i = 0; i < count; ++i) {
        if (m_view->isColumnHidden(i)) continue;
        widths[i] = fitted(i) ? m_claims[i].own : m_view->columnWidth(i);
        room -= widths[i];
    }
    for (int i = 0; i < count && room > 0; ++i)
        if (fitted(i) && m_claims[i].ordinary > widths[i]) {
            const int more = std::min(room, m_claims[i].ordinary - widths[i]);
            widths[i] += more;
            room -= more;
        }
    for (int i = 0; i < count && room > 0; ++i)
        if (fitted(i) && m_claims[i].fills) widths[i] += std::exchange(room, 0);
    for (int i = 0; i < count; ++i)
        if (fitted(i) && m_view->columnWidth(i) != widths[i]) m_view->setColumnWidth(i, widths[i]);
}

bool ColumnRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) fit();
    return QObject::eventFilter(watched, event);
}

} // namespace ui
