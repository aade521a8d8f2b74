#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace db {
class Recordset;
}
namespace ui {
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace products {

// The components of one composite article: the list of its components and the list of every
// article, from which components are added; components are also entered by hand, changed (only
// those taken from an article) and removed. Every command stores at once.
class Laformfamiglia : public QDialog {
    Q_OBJECT
public:
    enum class Command { New = 4, Modify = 5, Exit = 8, Delete = 9 };

    explicit Laformfamiglia(QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{}; // the composite's code and description, shown only
    QLineEdit* Text2 = nullptr;        // the composite's id
    ui::ToolBar* ordinati = nullptr;
    std::array<QToolButton*, 3> Opzioni{};
    QCheckBox* Check = nullptr;
    QTableView* grid = nullptr;  // components
    QTableView* grid1 = nullptr; // every article

    db::Recordset* components() const { return m_data2; }
    db::Recordset* articles() const { return m_data1; }

    void run(Command command);
    void addArticle();
    void searchByCode();
    void searchByDescription();
    // Re-reads the components of the composite named by `Text2`.
    void reloadComponents();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void editComponent(bool adding);
    void removeComponent();
    qint64 compositeId() const;

    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    ui::RecordsetModel* m_articlesModel = nullptr;
    ui::RecordsetModel* m_componentsModel = nullptr;
    bool m_shown = false;
};

} // namespace products
