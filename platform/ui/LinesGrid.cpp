#include "platform/ui/LinesGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>

namespace ui {

namespace {

// Holds a cell's whole text to its column's characters and length, so a paste cannot bypass it.
class CellValidator : public QValidator {
public:
    CellValidator(QString accepted, int maxLength, QObject* parent)
        : QValidator(parent), m_accepted(std::move(accepted)), m_maxLength(maxLength) {}
    State validate(QString& input, int&) const override {
        if (m_maxLength > 0 && input.size() > m_maxLength) return Invalid;
        if (!m_accepted.isEmpty())
            for (const QChar c : input)
                if (!m_accepted.contains(c)) return Invalid;
        return Acceptable;
    }

private:
    QString m_accepted;
    int m_maxLength;
};

} // namespace

class LinesGrid::Model : public QAbstractTableModel {
public:
    explicit Model(LinesGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        return m_grid->cellValue(index.row(), index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_grid->m_columns.size())
            return m_grid->m_columns[section].title;
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section < m_grid->storedRows() ? QVariant(QString()) : QVariant(QStringLiteral("*"));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!m_grid->m_locked && !m_grid->m_columns[index.column()].readOnly) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        return m_grid->setCell(index.row(), index.column(), value.toString());
    }
    void reload() {
        beginResetModel();
        m_rows = shownRows();
        endResetModel();
    }
    // The add-new row became a stored row: a new add-new row follows it.
    void appended(int row) {
        beginInsertRows({}, row + 1, row + 1);
        m_rows = shownRows();
        endInsertRows();
        rowChanged(row);
    }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

private:
    int shownRows() const { return m_grid->storedRows() + (m_grid->m_locked ? 0 : 1); }
    LinesGrid* m_grid;
    int m_rows = 0;
};

class LinesGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(LinesGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        const LineColumn& c = m_grid->m_columns[index.column()];
        edit->setValidator(new CellValidator(c.accepted, c.maxLength, edit));
        m_grid->m_editor = edit;
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
    }

private:
    LinesGrid* m_grid;
};

LinesGrid::LinesGrid(QWidget* parent) : QTableView(parent) {
    m_model = new Model(this);
    m_delegate = new Delegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < m_columns.size() && commitPending()) emit sortRequested(m_columns[section].field);
    });
}

void LinesGrid::setRecordset(db::Recordset* rs) {
    m_pending = {};
    m_rs = rs;
    m_model->reload();
}

void LinesGrid::setColumns(const QList<LineColumn>& columns) {
    m_columns = columns;
    m_model->reload();
    for (int i = 0; i < m_columns.size(); ++i) {
        setColumnHidden(i, m_columns[i].hidden);
        if (m_columns[i].width > 0) setColumnWidth(i, m_columns[i].width);
    }
}

int LinesGrid::columnOf(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void LinesGrid::setLocked(bool locked) {
    if (locked) discardPending();
    m_locked = locked;
    m_model->reload();
}

int LinesGrid::storedRows() const {
    return m_rs && m_rs->isOpen() ? m_rs->recordCount() : 0;
}

QVariant LinesGrid::cellValue(int row, int column, int role) const {
    const LineColumn& c = m_columns[column];
    if (role == Qt::TextAlignmentRole)
        return QVariant(c.alignment ? c.alignment : (Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != RawRole) return {};
    if (m_pending.row == row && role != RawRole) return m_pending.text(c.field);
    if (row >= storedRows()) return role == RawRole ? QVariant() : QVariant(QString());
    const int fieldIndex = m_rs->fieldIndex(c.field);
    if (fieldIndex < 0) return {};
    const QVariant value = m_rs->valueAt(row, fieldIndex);
    if (role == RawRole) return value;
    return RecordsetModel::displayText(value);
}

void LinesGrid::enterRow(int row) {
    if (m_pending.row == row) return;
    LineRow entered;
    entered.row = row;
    entered.isNew = row >= storedRows();
    if (m_rs && m_rs->isOpen())
        for (const QString& name : m_rs->fieldNames())
            entered.set(name, entered.isNew
                                  ? QString()
                                  : RecordsetModel::displayText(m_rs->valueAt(row, m_rs->fieldIndex(name))));
    for (const LineColumn& c : m_columns)
        if (!entered.cells.contains(c.field.toLower())) entered.set(c.field, QString());
    entered.before = entered.cells;
    m_pending = entered;
}

bool LinesGrid::setCell(int row, int column, const QString& text) {
    if (m_locked || !m_rs) return false;
    if (m_pending.row >= 0 && m_pending.row != row && !storePending()) return false;
    enterRow(row);
    const QString field = m_columns[column].field;
    const QString previous = m_pending.text(field);
    m_pending.set(field, text);
    if (afterEdit && !afterEdit(m_pending, field)) m_pending.set(field, previous);
    m_model->rowChanged(row);
    return true;
}

bool LinesGrid::editCell(int row, const QString& field, const QString& text) {
    const int column = columnOf(field);
    if (column < 0 || row < 0 || row >= m_model->rowCount()) return false;
    return setCell(row, column, text);
}

bool LinesGrid::storePending() {
    if (m_pending.row < 0 || m_storing) return true;
    if (m_pending.cells == m_pending.before) {
        m_pending = {};
        return true;
    }
    if (beforeStore && !beforeStore(m_pending)) return false;
    m_storing = true;
    const LineRow row = m_pending;
    try {
        if (row.isNew) {
            m_rs->addNew();
        } else {
            m_rs->setAbsolutePosition(row.row);
            m_rs->edit();
        }
        for (const QString& name : m_rs->fieldNames()) {
            const QString key = name.toLower();
            if (!row.cells.contains(key)) continue;
            if (!row.isNew && row.cells.value(key) == row.before.value(key)) continue;
            if (row.isNew && row.cells.value(key).isEmpty()) continue;
            m_rs->setField(name, row.cells.value(key));
        }
        m_rs->update();
    } catch (const db::DbError& e) {
        m_rs->cancelUpdate();
        m_storing = false;
        Messages::refuse(e.text());
        return false;
    }
    m_storing = false;
    m_pending = {};
    if (row.isNew && !m_locked)
        m_model->appended(row.row);
    else
        m_model->rowChanged(row.row);
    emit rowStored(row.row);
    return true;
}

bool LinesGrid::commitPending() {
    if (m_editor) {
        QWidget* editor = m_editor;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_editor = nullptr;
    }
    return storePending();
}

void LinesGrid::discardPending() {
    if (m_editor) {
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
        m_editor = nullptr;
    }
    const int row = m_pending.row;
    m_pending = {};
    if (row >= 0) m_model->reload();
}

void LinesGrid::requery() {
    discardPending();
    if (m_rs && m_rs->isOpen()) m_rs->refresh();
    m_model->reload();
}

void LinesGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_pending.row >= 0 && current.isValid() && current.row() != m_pending.row) {
        const int back = m_pending.row;
        if (!storePending()) {
            setCurrentIndex(m_model->index(back, previous.isValid() ? previous.column() : 0));
            return;
        }
    }
    if (m_rs && current.isValid() && current.row() < storedRows()) m_rs->setAbsolutePosition(current.row());
}

} // namespace ui
