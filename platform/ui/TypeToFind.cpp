#include "platform/ui/TypeToFind.h"

#include <QApplication>

namespace ui {

void TypeToFindView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    const bool goesOn = m_lastKey.isValid() && !m_lastKey.hasExpired(QApplication::keyboardInputInterval());
    m_typed = goesOn ? m_typed + search : search;
    m_lastKey.start();
    if (find) find(m_typed);
}

QModelIndex firstStartingWith(const QAbstractItemModel* model, int column, const QString& typed) {
    if (!model || model->rowCount() == 0) return {};
    const QModelIndexList found =
        model->match(model->index(0, column), Qt::DisplayRole, typed, 1, Qt::MatchStartsWith);
    return found.isEmpty() ? QModelIndex() : found.first();
}

} // namespace ui
