#include "platform/ui/TypeToFind.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace ui {

void TypeToFindView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    const bool goesOn = m_lastKey.isValid() && !m_lastKey.hasExpired(QApplication::keyboardInputInterval());
    m_typed = goesOn ? m_typed + search : search;
    m_lastKey.start();
    if (find) find(m_typed);
}

// A view given the focus without a current row makes its first row current, unselected: a row the
// user never reached, which Enter would then take. That row is not kept.
void TypeToFindView::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid() && selectionModel()) selectionModel()->clearCurrentIndex();
}

QModelIndex firstStartingWith(const QAbstractItemModel* model, int column, const QString& typed) {
    if (!model || model->rowCount() == 0) return {};
    const QModelIndexList found =
        model->match(model->index(0, column), Qt::DisplayRole, typed, 1, Qt::MatchStartsWith);
    return found.isEmpty() ? QModelIndex() : found.first();
}

TypeToFindView* showAsTypeToFindList(QComboBox* box, std::optional<int> numberColumn) {
    auto* table = new TypeToFindView(box);
    table->find = [table, box, numberColumn](const QString& typed) {
        const int column = numberColumn && typed.at(0).isDigit() ? *numberColumn : box->modelColumn();
        const QModelIndex found = firstStartingWith(table->model(), column, typed);
        if (found.isValid()) table->setCurrentIndex(found);
    };
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    box->setView(table);
    return table;
}

} // namespace ui
