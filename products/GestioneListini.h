#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ListReadAside;
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace products {

// The five price lists of the articles, one article at a time: its two costs, the markup, the Lire
// and Euro prices and the manual flag of each list. Leaving a markup box derives that list's prices
// from the costs; the save stores the article's twenty price fields. Prices set by hand go through
// the manual-price dialog; the window also prints the internal and the customer price lists.
class GestioneListini : public QWidget {
    Q_OBJECT
public:
    // The toolbar commands `ordinati(i)`.
    enum class Command {
        FindCode = 0,
        FindDescription = 1,
        Save = 2,
        ManualPrices = 3,
        SortCode = 4,
        SortDescription = 5,
        Preview = 6,
        Print = 7,
        Exit = 8,
    };
    // The print options `Option1(i)`.
    enum class PriceList { InternalLire = 0, InternalEuro = 1, Customer = 2 };

    explicit GestioneListini(QWidget* parent = nullptr);

    // As wide as its list's columns ask, within the main window.

    QSize sizeHint() const override;

    db::Recordset* recordset() const { return Data1; }

    ui::ToolBar* ordinati = nullptr;
    QCheckBox* Check = nullptr;
    // (0) Lire cost, (1) Euro cost, (2)..(6) markups of lists 1 to 5, then for list k the Lire price
    // (5 + 2k) and the Euro price (6 + 2k).
    std::array<QLineEdit*, 17> Text1{};
    std::array<QCheckBox*, 5> Check1{};
    std::array<QPushButton*, 5> num{};
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* Text2 = nullptr;
    QTableView* grid = nullptr;

    // The boxes of list k (1 to 5).
    static int markupBox(int list) { return list + 1; }
    static int lireBox(int list) { return 5 + 2 * list; }
    static int euroBox(int list) { return 6 + 2 * list; }

    void run(Command command);
    // Fills the boxes from the current article.
    void showArticle();
    // Derives list k's two prices from the costs in the boxes and the markup in its box.
    void recompute(int list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildBoxes();
    QWidget* buildPrintOptions();
    void reread(const QString& source, const QVariantList& params = {}, std::function<void()> then = {});
    bool hasRows() const;
    void searchByCode();
    void searchByDescription();
    void save();
    void printList(bool preview);
    void manualPrices();
    void checkListNumber();

    db::Recordset* Data1 = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace products
