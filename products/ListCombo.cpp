#include "products/ListCombo.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace products {

ListCombo::ListCombo(const QStringList& headings, QWidget* parent) : QComboBox(parent), m_headings(headings) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(0, int(headings.size()), this);
    model->setHorizontalHeaderLabels(headings);
    setModel(model);
    if (headings.size() > 1) {
        auto* view = new QTableView(this);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(360);
        setView(view);
    }
    setModelColumn(0);
}

void ListCombo::fill(db::Database& database, const QString& sql) {
    const QString shown = currentText();
    auto* model = static_cast<QStandardItemModel*>(this->model());
    model->removeRows(0, model->rowCount());
    db::Statement rows(database, db::Database::translate(sql));
    while (rows.next()) {
        QList<QStandardItem*> items;
        for (int c = 0; c < m_headings.size(); ++c)
            items << new QStandardItem(c < rows.columnCount() ? rows.value(c).toString() : QString());
        model->appendRow(items);
    }
    setEditText(shown);
}

void ListCombo::showPopup() {
    emit listOpening();
    m_open = true;
    QComboBox::showPopup();
}

void ListCombo::hidePopup() {
    QComboBox::hidePopup();
    if (!m_open) return;
    m_open = false;
    // The combo takes the chosen row after its list has closed: tell once it has.
    QTimer::singleShot(0, this, [this] { emit listClosed(); });
}

} // namespace products
