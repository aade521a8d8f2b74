#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>

namespace db {
class Recordset;
}

namespace ui {

// One column of an editable lines grid.
struct LineColumn {
    QString field; // field of the record set
    QString title; // heading
    int width = 0; // pixels; 0 leaves the default
    bool hidden = false;
    bool readOnly = false;
    QString accepted;             // the characters a cell may hold; empty: any
    int maxLength = 0;            // the cell holds at most this many characters; 0: no limit
    Qt::Alignment alignment = {}; // default: left
};

// The row being edited: the cells as texts, by field (lower case), and whether it is the add-new row.
struct LineRow {
    int row = -1;
    bool isNew = false;
    QHash<QString, QString> cells;
    QHash<QString, QString> before; // the cells when the row was entered
    QString text(const QString& field) const { return cells.value(field.toLower()); }
    void set(const QString& field, const QString& value) { cells.insert(field.toLower(), value); }
};

// An editable grid bound to a record set, as the document editors use it for their lines: the
// stored rows, then an empty add-new row. Edits are buffered per row: entering a row starts its
// buffer, leaving it (or commitPending()) stores it through the set with one edit/update (addNew for
// the add-new row). Each cell's text is held to its column's characters and length as typed or
// pasted. A locked grid shows the rows only.
//
// Hooks: afterEdit runs after the user changed a cell (the row's cells may be changed by it; it
// returns false to refuse the edit, which puts the cell back); beforeStore runs before a row is
// written (it may set hidden cells; false keeps the row unstored). The raw stored value of a cell
// is in RawRole.
class LinesGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit LinesGrid(QWidget* parent = nullptr);

    void setRecordset(db::Recordset* rs);
    db::Recordset* recordset() const { return m_rs; }
    void setColumns(const QList<LineColumn>& columns);
    const QList<LineColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    void setLocked(bool locked);
    bool locked() const { return m_locked; }

    std::function<bool(LineRow& row, const QString& field)> afterEdit;
    std::function<bool(LineRow& row)> beforeStore;

    // Stores the row being edited, the open cell editor first. False when the row was refused (it
    // stays pending, the message shown).
    bool commitPending();
    // Drops the row being edited.
    void discardPending();
    bool hasPending() const { return m_pending.row >= 0; }
    // Re-reads the record set and the grid.
    void requery();
    // Rows stored (the add-new row not counted).
    int storedRows() const;

    // Sets a cell as the user would: the row is entered and afterEdit runs.
    bool editCell(int row, const QString& field, const QString& text);

signals:
    void rowStored(int row);
    // A heading was clicked: the owner re-queries in that field's order.
    void sortRequested(const QString& field);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;

    QVariant cellValue(int row, int column, int role) const;
    bool setCell(int row, int column, const QString& text);
    void enterRow(int row);
    bool storePending();

    db::Recordset* m_rs = nullptr;
    QList<LineColumn> m_columns;
    Model* m_model = nullptr;
    Delegate* m_delegate = nullptr;
    QPointer<QWidget> m_editor;
    LineRow m_pending;
    bool m_locked = false;
    bool m_storing = false;
};

} // namespace ui
