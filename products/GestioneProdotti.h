#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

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

class ListCombo;

// The product list: every article in a grid, sorted, filtered by supplier, category or to the
// composite articles, searched by code or description; new, modify and delete through the entry
// dialog, the components of a composite article, the picture preview and viewer, the under-stock
// list and five article reports. Its record set `Data1` is the one the entry dialog writes through.
class GestioneProdotti : public QWidget {
    Q_OBJECT
public:
    // The toolbar commands `ordinati(i)`.
    enum class Command { New = 0, Modify = 1, Delete = 2, Family = 3, Preview = 6, Print = 7, Exit = 8 };
    // The grid's columns, which other windows address by number.
    enum class Column { Id = 0, Code = 1, Description = 2, PictureFile = 11, InLire = 12, Composite = 13 };

    explicit GestioneProdotti(QWidget* parent = nullptr);

    // As wide as its list's columns ask, within the main window.

    QSize sizeHint() const override;

    db::Recordset* recordset() const { return Data1; }

    ui::ToolBar* ordinati = nullptr;
    std::array<QToolButton*, 10> Opzioni{};
    QCheckBox* Check = nullptr;
    std::array<ListCombo*, 2> combo1{}; // (0) supplier, (1) category
    QComboBox* Combo2 = nullptr;        // report choice
    QLabel* Image1 = nullptr;
    std::array<QPushButton*, 3> bottolo{};
    QTableView* grid = nullptr;

    void run(Command command);
    void option(int index);
    void underStock();
    void previewPicture();
    void zoom();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildOptions();
    void load();
    void reread(const QString& source, const QVariantList& params = {}, std::function<void()> then = {});
    bool hasRows() const;
    QString cell(Column column) const;

    void newArticle();
    void modifyArticle();
    void deleteArticle();
    void family();
    void searchByCode();
    void searchByDescription();
    void filterBy(int which);
    bool setUpReport();
    QString selection() const;
    void previewReport();
    void printReport();

    db::Recordset* Data1 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    report::ReportControl* m_cri = nullptr;
    bool m_shown = false;
};

} // namespace products
