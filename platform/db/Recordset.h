#pragma once

#include "CurrentRow.h"
#include "Database.h"
#include "FieldValues.h"
#include "PrivateCopy.h"
#include "RowCache.h"
#include "RowKeys.h"
#include "SourcePlan.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

namespace db {

class SetOpening;
class Statement;

// What a record set tells the views that show it.
class RecordsetSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void reset(); // re-read or re-pointed
    void currentChanged(int row);
    void rowChanged(int row); // a row stored by edit()/update()
    void rowAboutToBeAppended(int row);
    void rowAppended(int row); // a row added by addNew()/update()
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(); // the rest of a list whose first rows were listed (SetOpening::continueWith())
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row); // a row removed by deleteRow()
};

// The record set of a data control: the rows of a table, a saved query (view) or an SQL text of
// the dialect, in the source's order when it was (re)read.
//
// Behaviour windows rely on:
// - refresh() re-reads the source and makes the first row current; a set over one table keeps what
//   it has read while nothing has been written through the connection since;
// - a row added with addNew()/update() joins the end of the set while the current row stays;
// - findFirst() searches in the set's order; without a match the current row stays where it was;
// - deleteRow() leaves no current row until a move or refresh();
// - a pending addNew()/edit() is cancelled, writing nothing, by any move, findFirst(), refresh(),
//   deleteRow() or re-pointing of the set, so an update never lands on another row; update() and
//   deleteRow() on a row removed elsewhere raise 3167 and write nothing;
// - after a rollback the set re-reads its rows: none the rollback removed, every one it restored;
// - text written into a number field is read the Italian way ("12,5" is 12.5, "" is Null) and
//   text that is not a number raises 3421 and is never stored; likewise "dd/mm/yyyy" for dates;
// - several windows may share one record set; a bound grid's selected row is the current row.
//
// A source over one table (a table name, or "select ... from table [where ...] [order by ...]")
// is kept as the list of its row ids, read in pages, and its rows are read in blocks as needed, so
// a set of 100,000 rows opens quickly; it is counted only when asked how many rows it holds, and a
// row reached by findFirst() or moveLast() gets its index only when asked for it. Any other source
// (joins, grouping) is read once into a private snapshot that cannot be written (3027).
class Recordset : public RecordsetSignals {
    Q_OBJECT
public:
    enum class EditMode { None, Edit, AddNew };

    explicit Recordset(DatabasePtr db, QObject* parent = nullptr);
    // Opens at once on the source (as setRecordSource + refresh).
    Recordset(DatabasePtr db, const QString& source, const QVariantList& params = {},
              QObject* parent = nullptr);
    ~Recordset() override;

    Database& database() const { return *m_db; }
    DatabasePtr databasePtr() const { return m_db; }

    // The data control's RecordSource: a table or view name, or an SQL text with "?" parameters.
    // Nothing is read until refresh().
    void setRecordSource(const QString& source, const QVariantList& params = {});
    QString recordSource() const { return m_source; }
    QVariantList recordParams() const { return m_params; }
    void refresh();
    bool isOpen() const { return m_open; }

    int recordCount() const;
    // Whether the set holds no row, answered from its first page of ids without counting a big set.
    bool isEmpty() const;
    bool bof() const;
    bool eof() const;
    bool noMatch() const { return m_noMatch; }
    bool hasCurrent() const;
    int absolutePosition() const; // the current row's index, -1 without one
    void setAbsolutePosition(int row);

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // Criteria in the dialect (a WHERE condition), with "?" parameters.
    bool findFirst(const QString& criteria, const QVariantList& params = {});

    int fieldCount() const { return m_columns.size(); }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    FieldKind fieldKind(int column) const;

    // The current row's value (or the edit buffer's during addNew/edit); Null is an invalid QVariant.
    QVariant field(const QString& name) const;
    QVariant operator[](const QString& name) const { return field(name); }
    QString text(const QString& name) const;  // Null reads as ""
    double number(const QString& name) const; // Null reads as 0
    bool isNull(const QString& name) const;
    void setField(const QString& name, const QVariant& value);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRow();
    EditMode editMode() const { return m_editMode; }
    bool updatable() const; // rows of a table, by name or by a select over it; a saved query is not
    qint64 lastModified() const { return m_lastModified; } // row id of the row update() wrote last
    qint64 currentRowId() const;                           // -1 without a current row

    // Reading any row without moving (for grid models). Raises nothing: a missing row reads Null.
    QVariant valueAt(int row, int column) const;
    qint64 rowIdAt(int row) const;

private:
    // How the set comes to hold its source's rows and opens on them (refresh(), a read aside).
    friend class SetOpening;

    void resync();
    void setPosition(int pos);
    void setCurrentKey(qint64 id, int fromEnd);
    bool moveByKey(bool back);
    int position() const;
    // The current row's values (a gone row raises 3167), or raises 3021 without a current row.
    const RowCache::Row& currentValues() const;

    DatabasePtr m_db;
    QString m_source;
    QVariantList m_params;
    bool m_open = false;
    bool m_sourceRead = false; // the source set is the one last analysed and read (see refresh())
    int m_writeListener = 0;
    int m_rollbackListener = 0;

    // Analysed source.
    std::shared_ptr<const SourcePlan> m_plan;
    std::unique_ptr<PrivateCopy> m_copy; // a source read once (joins, grouping), else null
    QVector<Column> m_columns;
    QHash<QString, int> m_fieldIndex; // field name as spelt and case-folded -> column

    mutable RowCache m_cache; // the values of the rows read, by id
    RowKeys m_keys;           // the row ids in the set's order

    mutable CurrentRow m_current;
    bool m_noMatch = false;

    EditMode m_editMode = EditMode::None;
    qint64 m_editRowId = -1; // the row edit() started on
    QVector<QVariant> m_buffer;
    QVector<bool> m_dirty;
    qint64 m_lastModified = -1;
};

} // namespace db
