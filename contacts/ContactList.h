#pragma once

#include "platform/db/Database.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/Windows.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ListReadAside;
class ToolBar;
}

namespace contacts {

// What tells the customer list from the supplier list.
struct ListConfig {
    QString caption;    // "Elenco Clienti"
    QString noun;       // "Cliente"
    QString allCaption; // "Tutti i Clienti"
    QString ascending;  // every row by name
    QString descending; // every row by name, reversed
    QString byLetter;   // the rows whose name begins with the bound pattern
    QString keyField;   // first grid column
    QString reportFile;
    QList<ui::GridColumn> columns;
    std::function<void(qint64 id)> showOnCard; // the card's Show by id
};

// The pattern of the customer and supplier lists: a read-only grid over the table, narrowed to the
// names that begin with a letter or listed by name either way, with the count box, find, delete,
// the list report and the card of the selected row.
class ContactList : public QWidget {
    Q_OBJECT
public:
    enum Command {
        Delete = 0,
        Print = 1,
        Exit = 2,
        Preview = 3,
        Find = 4,
        Ascending = 10,
        Descending = 11,
        ShowCard = 12
    };

    db::Recordset& records() const { return *m_data1; }
    void command(int index);
    // The letter filter ("alfabe"): the rows whose name begins with `ecco`, in storage order.
    void alfabe(const QString& ecco);

    // The length of the customers' and suppliers' name field.
    static constexpr int NameLength = 50;

    // As wide as the main window allows for the grid's columns to show whole.
    QSize sizeHint() const override;

    QTableView* grid = nullptr;
    QLineEdit* Text1 = nullptr; // the count box
    std::array<QPushButton*, 27> iniziale{};

protected:
    explicit ContactList(ListConfig config, QWidget* parent = nullptr);
    // A left-aligned text column of the grid.
    static ui::GridColumn column(const char* field, const char* title, int width);
    // The name column: it takes the width the other columns leave, and where the list is narrow they
    // give up theirs, down to their headings, for a name of the field's whole length to show.
    static ui::GridColumn nameColumn(const char* field, const char* title, int width);
    // The card's Show by id: the card opens when closed (showing its first record), moves to the
    // chosen record and comes to the front.
    template <class Card> static void showOnCard(qint64 id) {
        Card* card = ui::Windows::open<Card>();
        card->showById(id);
        ui::Windows::open<Card>();
    }
    void closeEvent(QCloseEvent* event) override;

private:
    void showCount();
    void setSource(const QString& source, const QVariantList& params = {});
    QString currentText(int column) const;

    ListConfig m_config;
    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    bool m_countWhenRead = false; // the count box is to show the rows being read
    report::ReportControl* m_cri = nullptr;
    ui::ToolBar* m_toolbar = nullptr;
};

} // namespace contacts
