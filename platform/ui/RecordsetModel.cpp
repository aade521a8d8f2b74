#include "RecordsetModel.h"

#include "CellDelegate.h"
#include "ColumnRoom.h"
#include "DataErrors.h"
#include "FieldLook.h"
#include "TypeAhead.h"
#include "platform/db/DbError.h"
#include "platform/db/RowEdit.h"
#include "platform/db/SourcePlan.h"
#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ui {

RecordsetModel::RecordsetModel(db::Recordset* recordset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_rs(recordset), m_requested(std::move(columns)) {
    rebuildColumns();
    connect(m_rs, &db::Recordset::reset, this, [this] {
        m_readFailed = false;
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(m_rs, &db::Recordset::rowAboutToBeAppended, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(m_rs, &db::Recordset::rowAppended, this, [this] { endInsertRows(); });
    connect(m_rs, &db::Recordset::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(m_rs, &db::Recordset::rowsAppended, this, [this] { endInsertRows(); });
    connect(m_rs, &db::Recordset::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_rs, &db::Recordset::rowRemoved, this, [this] { endRemoveRows(); });
    connect(m_rs, &db::Recordset::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

void RecordsetModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    m_requested = std::move(columns);
    rebuildColumns();
    endResetModel();
}

void RecordsetModel::rebuildColumns() {
    m_columns.clear();
    m_fieldIndex.clear();
    if (m_requested.isEmpty()) {
        for (const QString& name : m_rs->fieldNames()) {
            GridColumn c;
            c.field = name;
            m_columns << c;
        }
    } else {
        m_columns = m_requested;
    }
    for (const GridColumn& c : m_columns)
        m_fieldIndex << m_rs->fieldIndex(c.field);
}

int RecordsetModel::columnOf(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_rs->isOpen()) return 0;
    if (m_readFailed) return m_knownRows;
    try {
        m_knownRows = m_rs->recordCount();
    } catch (const db::DbError& e) {
        readFailed(e);
    }
    return m_knownRows;
}

QVariant RecordsetModel::readValue(int row, int field) const {
    if (m_readFailed || field < 0) return {};
    try {
        return m_rs->valueAt(row, field);
    } catch (const db::DbError& e) {
        readFailed(e);
        return {};
    }
}

void RecordsetModel::readFailed(const db::DbError& error) const {
    // Rows that cannot be read are not asked for again, painting after painting, until the set is
    // read afresh: the view shows what it has and the user is told once.
    m_readFailed = true;
    reportDataError(error);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString RecordsetModel::displayText(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return money::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return money::dateTimeText(value.toDateTime());
    case QMetaType::Double:
        return format.isEmpty() ? money::numberText(value.toDouble())
                                : money::formatPattern(value.toDouble(), format);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return format.isEmpty() ? value.toString() : money::formatPattern(value.toDouble(), format);
    case QMetaType::Bool:
        return {};
    default:
        return value.toString();
    }
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const int field = m_fieldIndex.value(index.column(), -1);
    if (field < 0) return {};
    const QVariant value = readValue(index.row(), field);
    if (m_readFailed) return {};
    const GridColumn& c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, c.format);
    case Qt::EditRole:
        return value.typeId() == QMetaType::Bool ? value : QVariant(displayText(value, c.format));
    case Qt::CheckStateRole:
        if (m_rs->fieldKind(field) == db::FieldKind::Boolean)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        if (c.alignment) return int(c.alignment | Qt::AlignVCenter);
        const db::FieldKind kind = m_rs->fieldKind(field);
        const bool right =
            kind == db::FieldKind::Integer || kind == db::FieldKind::Real || kind == db::FieldKind::Date;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size()) return {};
    const GridColumn& c = m_columns[section];
    return c.title.isEmpty() ? c.field : c.title;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable &&
        m_rs->updatable()) {
        const int field = m_fieldIndex.value(index.column(), -1);
        f |= m_rs->fieldKind(field) == db::FieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const GridColumn& c = m_columns[index.column()];
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    try {
        m_rs->setAbsolutePosition(index.row());
        db::RowEdit row(*m_rs);
        row->setField(c.field, stored);
        row.commit();
    } catch (const db::DbError& e) {
        emit writeRefused(e.text(), e.number());
        return false;
    }
    return true;
}

namespace {

// The widest amount a number column shows: the program keeps amounts of up to ten digits (a Lire
// cost of 1.234.567.890), decimals included, in the column's own pattern.
QString widestAmount(const QString& format) {
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(std::count_if(format.begin() + point, format.end(), [](QChar c) {
        return c == u'0' || c == u'#';
    }));
    const int whole = std::max(1, 10 - decimals);
    return money::formatPattern(std::pow(10.0, whole) - std::pow(10.0, -decimals), format);
}

// The width a cell needs to show `text` whole, as the view's items are laid out.
int cellWidth(const QTableView* view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int grid = view->showGrid() ? 1 : 0;
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width() + grid;
}

// A column's width: the designed one, widened where its heading, or the widest amount of a number
// column, would not show whole.
int columnWidth(const QTableView* view, const RecordsetModel* model, int column) {
    const GridColumn& c = model->columns()[column];
    int width = std::max(c.width, view->horizontalHeader()->sectionSizeHint(column));
    if (!c.format.isEmpty()) width = std::max(width, cellWidth(view, widestAmount(c.format)));
    return width;
}

// What each column of a bound grid asks of its width: its own width (the designed one, widened to
// its heading and widest amount), the width of its field's ordinary text, whether it fills, and the
// least it may be narrowed to.
QList<ColumnClaim> claimsOf(const QTableView* view, const RecordsetModel* model) {
    QList<ColumnClaim> claims;
    for (int i = 0; i < model->columns().size(); ++i) {
        const GridColumn& c = model->columns()[i];
        ColumnClaim claim{.fills = c.fills};
        if (c.width > 0)
            claim.own = columnWidth(view, model, i);
        else if (c.length > 0 || c.fills)
            claim.own = view->horizontalHeader()->defaultSectionSize();
        if (c.length > 0) claim.ordinary = ordinaryTextWidth(view, c.length);
        // A text column may be narrowed down to its heading to make room for the filling column; an
        // amount keeps its widest amount whole.
        if (claim.own > 0 && c.format.isEmpty())
            claim.least = std::min(claim.own, view->horizontalHeader()->sectionSizeHint(i));
        claims << claim;
    }
    return claims;
}

} // namespace

int ordinaryTextWidth(const QTableView* view, int characters) {
    return cellWidth(view, ordinaryText(characters));
}

int orderedColumn(const QAbstractItemView* list) {
    const auto* rows = qobject_cast<const RecordsetModel*>(list->model());
    if (!rows || !rows->recordset()->isOpen()) return -1;
    const db::Recordset& set = *rows->recordset();
    std::shared_ptr<const db::SourcePlan> plan;
    try {
        plan = db::keptPlan(set.database(), set.recordSource());
    } catch (const db::DbError&) {
        return -1;
    }
    if (!plan || plan->orderIsRowid || plan->orderTerms.isEmpty()) return -1;
    // "[table].[field] COLLATE ITALIAN" names the field "field".
    static const QRegularExpression field(
        QStringLiteral(R"(^(?:.*\.)?\[?([^\[\].]+)\]?(?:\s+COLLATE\s+\w+)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch named = field.match(plan->orderTerms.first().expression.trimmed());
    if (!named.hasMatch()) return -1;
    const auto* table = qobject_cast<const QTableView*>(list);
    for (int c = 0; c < rows->columns().size(); ++c)
        if (rows->columns()[c].field.compare(named.captured(1), Qt::CaseInsensitive) == 0 &&
            !rows->columns()[c].hidden && !(table && table->isColumnHidden(c)))
            return c;
    return -1;
}

void bindGrid(QTableView* view, RecordsetModel* model) {
    // The rows' height and mode are set while the view has no rows: set afterwards, the header would
    // resize each of a big set's rows one by one and tell the view of each.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setHighlightSections(false);
    if (!qobject_cast<CellDelegate*>(view->itemDelegate())) view->setItemDelegate(new CellDelegate(view));
    findTypedInColumn(view);
    auto* room = new ColumnRoom(view);
    for (int i = 0; i < model->columns().size(); ++i)
        view->setColumnHidden(i, model->columns()[i].hidden);
    room->setClaims(claimsOf(view, model));
    db::Recordset* rs = model->recordset();
    // The column of the current cell when the rows are read again: the one they are ordered by,
    // else the one the cell was in before (the view forgets its current cell over a reset).
    auto column = std::make_shared<int>(-1);
    // The current cell follows the set's row, on a shown column: the arrow keys move from a hidden
    // one nowhere.
    auto selectCurrent = [view, rs, column] {
        const int row = rs->absolutePosition();
        if (row < 0 || !view->model()) return;
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && current.row() == row && !view->isColumnHidden(current.column())) return;
        int at = current.isValid() ? current.column() : std::max(*column, 0);
        for (int c = 0; view->isColumnHidden(at) && c < view->model()->columnCount(); ++c)
            at = c;
        view->setCurrentIndex(view->model()->index(row, at));
    };
    QObject::connect(rs, &db::Recordset::currentChanged, view, selectCurrent);
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, view, [view, column] {
        if (view->currentIndex().isValid()) *column = view->currentIndex().column();
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [view, model, selectCurrent, column, room] {
                         for (int i = 0; i < model->columns().size(); ++i)
                             view->setColumnHidden(i, model->columns()[i].hidden);
                         room->setClaims(claimsOf(view, model));
                         if (const int ordered = orderedColumn(view); ordered >= 0) *column = ordered;
                         selectCurrent();
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [rs](const QModelIndex& current) {
                         if (current.isValid() && current.row() != rs->absolutePosition() &&
                             current.row() < rs->recordCount())
                             rs->setAbsolutePosition(current.row());
                     });
    selectCurrent();
}

} // namespace ui
