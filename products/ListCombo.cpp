#include "products/ListCombo.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/TypeToFind.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace products {

namespace {
constexpr int MinimumListWidth = 360;
}

ListCombo::ListCombo(const QStringList& headings, QWidget* parent, int valueColumn, Typed typed)
    : QComboBox(parent), m_headings(headings) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(0, int(headings.size()), this);
    model->setHorizontalHeaderLabels(headings);
    setModel(model);
    setModelColumn(valueColumn);
    // Typed letters find in the column taken, the one the rows are listed by.
    if (headings.size() > 1) ui::showAsTypeToFindList(this)->setMinimumWidth(MinimumListWidth);
    // Typed into the closed box, the same, on the rows read afresh; a text no row starts with is
    // typed as it is, or in a box of entries only shown and never taken. Tab or Enter takes what the
    // box shows, as the list closing on it does; the text taken is selected, so that the next letter
    // starts a new search.
    const auto takeText = [this](int row) {
        if (row >= 0) setCurrentIndex(row);
        lineEdit()->selectAll();
        emit listClosed();
    };
    ui::typeToFindWhileClosed(this, {.freeText = typed == Typed::FreeText,
                                     .beforeFinding = [this] { emit listOpening(); },
                                     .take = takeText,
                                     .noEntry = [this](const QString&) { emit notAnEntry(); }});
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
    // The row chosen is the one the box shows, if any (the combo makes the first row current when an
    // empty list fills): the open list starts on it, or on no row, so that Enter takes only a row
    // the user reaches.
    setCurrentIndex(findText(shown));
    setEditText(shown);
    // Every column as wide as its widest text, so that no text is cut or broken over two lines.
    if (auto* table = qobject_cast<QTableView*>(view())) {
        table->resizeColumnsToContents();
        int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < model->columnCount(); ++c)
            width += table->horizontalHeader()->sectionSize(c);
        table->setMinimumWidth(std::max(MinimumListWidth, width));
    }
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
    QTimer::singleShot(0, this, [this] {
        lineEdit()->selectAll();
        emit listClosed();
    });
}

} // namespace products
