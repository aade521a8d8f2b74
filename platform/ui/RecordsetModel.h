#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class QAbstractItemView;
class QTableView;

namespace ui {

// One column of a grid bound to a record set.
struct GridColumn {
    QString field; // field of the record set
    QString title; // heading; the field name when empty
    int width = 0; // pixels; 0 leaves the view's default
    bool hidden = false;
    QString format; // number pattern ("#,##0.00"); empty: the number as it is
    bool editable = false;
    Qt::Alignment alignment = {}; // default: numbers and dates right, text left
    // The field's length in characters: where the grid has room, the column is widened to show a
    // text of that many ordinary characters whole. 0: no such widening.
    int length = 0;
    // The column takes the width the grid leaves once the other columns have theirs (a list's
    // description); its own width is the least it has.
    bool fills = false;
};

// A grid's view of a record set. Rows are read from the set as the view asks for them, so a
// screenful of a 100,000-row table reads a screenful of rows. Writing a cell edits the row through
// the set (edit, field, update); a refused value leaves the row as it was and is reported by
// writeRefused(). A row that cannot be read (a damaged file) is said once and shown empty.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(db::Recordset* recordset, QList<GridColumn> columns = {},
                            QObject* parent = nullptr);

    db::Recordset* recordset() const { return m_rs; }
    // The grid's columns; an empty list shows every field of the set in its order.
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The value shown for a field value (dates "dd/mm/yyyy", Italian numbers).
    static QString displayText(const QVariant& value, const QString& format = {});

signals:
    void writeRefused(const QString& message, int engineNumber);

protected:
    // A field of a row as the view shows it; an invalid value when the row cannot be read (said once).
    QVariant readValue(int row, int field) const;

private:
    void rebuildColumns();
    void readFailed(const db::DbError& error) const;
    db::Recordset* m_rs;
    mutable bool m_readFailed = false; // a row could not be read: nothing more is read until a reset
    mutable int m_knownRows = 0;
    QList<GridColumn> m_requested;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;
};

// Binds a table view to a model: the selected row is the set's current row and the other way
// round. Applies the grid look shared by every window (whole-row selection, no row resizing, no
// column narrower than its heading nor than a text of the rows on screen, the room the grid leaves
// going to the columns of a length and to the filling one, as the grid is resized, each cell's text in
// its own direction) and its type-ahead (findTypedInColumn). Each time the set is
// read again (a refresh, a new order or filter, a find that re-reads it) the current cell is in the
// column the rows are ordered by where the list shows it, so that letters typed find there; a list
// ordered by no shown column keeps the column it was in.
void bindGrid(QTableView* view, RecordsetModel* model);

// The shown column of a list over a record set (its model a RecordsetModel) that its rows are
// ordered by: the first term of the set's order, where the list shows that field. -1 when the order
// is by no shown column (or by the rows' own order).
int orderedColumn(const QAbstractItemView* list);

// The width a text column needs to show `characters` characters of ordinary text whole (capitals,
// spaces and accents, as descriptions and names are often written), in the view's font, cell margins
// and grid line included.
int ordinaryTextWidth(const QTableView* view, int characters);

} // namespace ui
