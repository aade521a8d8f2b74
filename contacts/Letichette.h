#pragma once

#include "platform/db/Database.h"

#include <QWidget>

class QGroupBox;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace contacts {

// "Etichette Nominativi": names picked from the other names, the customers or the suppliers into
// the label queue `dastampare`, which stays in the database until its own command empties it, and
// printed as address labels.
class Letichette : public QWidget {
    Q_OBJECT
public:
    enum class Source { Others, Customers, Suppliers };
    enum Command {
        Customers = 0,
        Suppliers = 1,
        Preview = 2,
        Print = 3,
        Exit = 4,
        Others = 5,
        Remove = 6,
        Add = 7,
        AddAll = 8,
        EmptyQueue = 9
    };

    explicit Letichette(QWidget* parent = nullptr);

    void command(int index);
    Source source() const { return m_source; }
    db::Recordset& queue() const { return *m_data1; }
    db::Recordset& sourceRecords() const;

    QTableView* grid = nullptr;  // the queue
    QTableView* grid1 = nullptr; // other names or suppliers
    QTableView* Grid2 = nullptr; // customers

private:
    static QString sourceTable(Source source);
    static QString sourceList(Source source); // the names of a source, by name
    void choose(Source source);
    void copyCurrent(db::Recordset& from);
    void addAll();
    void addAllOf(db::Recordset& from, Source source); // every name of `source` into the queue

    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    db::Recordset* m_data3 = nullptr;
    report::ReportControl* m_cri = nullptr;
    ui::ToolBar* m_toolbar = nullptr;
    QGroupBox* m_sourceFrame = nullptr;
    Source m_source = Source::Others;
};

} // namespace contacts
