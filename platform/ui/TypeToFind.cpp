#include "platform/ui/TypeToFind.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace ui {

void TypeToFindView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    const QString typed = m_typed.add(search);
    if (find) find(typed);
}

namespace {

// Lets the list take its focus, then drops the current row the focus gave a list that had none.
class NoRowUntilReached : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* list = static_cast<QAbstractItemView*>(watched);
        if (event->type() != QEvent::FocusIn || list->currentIndex().isValid()) return false;
        static_cast<QObject*>(list)->event(event); // straight to the list, past the filters
        if (list->currentIndex().isValid() && list->selectionModel())
            list->selectionModel()->clearCurrentIndex();
        return true;
    }
};

} // namespace

void currentOnlyWhenReached(QAbstractItemView* list) {
    const QString name = QStringLiteral("noRowUntilReached");
    if (list->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new NoRowUntilReached(list);
    filter->setObjectName(name);
    list->installEventFilter(filter);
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
    currentOnlyWhenReached(table);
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
