#include "products/ListCombo.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TypeToFind.h"
#include "platform/ui/ValuesReadAside.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <utility>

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
    ui::typeToFindWhileClosed(
        this, {.freeText = typed == Typed::FreeText,
               .beforeFinding = [this] { emit listOpening(); },
               .take = takeText,
               .noEntry = [this](const QString&) { emit notAnEntry(); },
               .whenRead = [this](std::function<void()> step) { whenRead(std::move(step)); }});
}

void ListCombo::fill(const db::DatabasePtr& database, const QString& sql) {
    const int columns = int(m_headings.size());
    ui::ValuesReadAside::of(this)->read(
        database,
        [sql = db::Database::translate(sql), columns](db::Database& connection) {
            QVariantList rows;
            db::Statement read(connection, sql);
            while (read.next()) {
                QStringList row;
                row.reserve(columns);
                for (int c = 0; c < columns; ++c)
                    row << (c < read.columnCount() ? read.value(c).toString() : QString());
                rows << QVariant(row);
            }
            return rows;
        },
        [this](const QVariantList& rows) {
            setRows(rows);
            rowsRead();
        },
        [this](const db::DbError& error) {
            ui::Messages::refuse(error.text());
            rowsRead();
        });
}

bool ListCombo::reading() const {
    const auto* reader = findChild<ui::ValuesReadAside*>(QString(), Qt::FindDirectChildrenOnly);
    return reader && reader->reading();
}

void ListCombo::whenRead(std::function<void()> step) {
    if (reading())
        m_whenRead.append(std::move(step));
    else
        step();
}

void ListCombo::setRows(const QVariantList& rows) {
    auto* model = static_cast<QStandardItemModel*>(this->model());
    const auto same = [&] {
        if (model->rowCount() != rows.size()) return false;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QStringList row = rows[r].toStringList();
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->item(r, c)->text() != row.value(c)) return false;
        }
        return true;
    };
    // The same rows again: nothing changes under the user.
    if (same()) return;
    const QString shown = currentText();
    QLineEdit* edit = lineEdit();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    const int cursor = edit->cursorPosition();
    QAbstractItemView* list = view();
    const bool open = list->isVisible();
    const QString reached = list->currentIndex().isValid()
                                ? list->currentIndex().siblingAtColumn(modelColumn()).data().toString()
                                : QString();
    const int scrolled = list->verticalScrollBar()->value();

    model->removeRows(0, model->rowCount());
    for (const QVariant& value : rows) {
        const QStringList row = value.toStringList();
        QList<QStandardItem*> items;
        for (int c = 0; c < m_headings.size(); ++c)
            items << new QStandardItem(row.value(c));
        model->appendRow(items);
    }
    // The row chosen is the one the box shows, if any (the combo makes the first row current when an
    // empty list fills): the open list starts on it, or on no row, so that Enter takes only a row
    // the user reaches.
    setCurrentIndex(findText(shown));
    setEditText(shown);
    if (selectionLength > 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
    sizeColumns();
    if (!open) return;
    // An open list takes its new size where it stands, on the row the user had reached.
    QComboBox::showPopup();
    const int row = reached.isEmpty() ? -1 : findText(reached);
    if (row >= 0)
        list->setCurrentIndex(model->index(row, modelColumn()));
    else if (list->selectionModel())
        list->selectionModel()->clearCurrentIndex();
    list->verticalScrollBar()->setValue(scrolled);
}

void ListCombo::sizeColumns() {
    // Every column as wide as its widest text, so that no text is cut or broken over two lines.
    if (auto* table = qobject_cast<QTableView*>(view())) {
        table->resizeColumnsToContents();
        int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < model()->columnCount(); ++c)
            width += table->horizontalHeader()->sectionSize(c);
        table->setMinimumWidth(std::max(MinimumListWidth, width));
    }
}

void ListCombo::rowsRead() {
    // What waited for the rows (letters typed into the closed box) goes on, on the rows read.
    for (const std::function<void()>& step : std::exchange(m_whenRead, {}))
        step();
}

void ListCombo::showPopup() {
    emit listOpening();
    // No row to show yet: the list opens once its rows are read.
    if (count() == 0) {
        ui::openWhenRowsCome(this, [this] {
            m_open = true;
            QComboBox::showPopup();
        });
        return;
    }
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
