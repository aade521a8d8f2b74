#pragma once

#include <QWidget>
#include <optional>

class QComboBox;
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

// Article labels: labels gathered from the articles with the prices of a chosen list, kept until
// the user removes them, and printed on the label sheet.
class Letichette2 : public QWidget {
    Q_OBJECT
public:
    enum class Command {
        Preview = 2,
        Print = 3,
        Exit = 4,
        RemoveOne = 6,
        AddOne = 7,
        AddAll = 8,
        RemoveAll = 9
    };

    explicit Letichette2(QWidget* parent = nullptr);

    db::Recordset* labels() const { return Data1; }
    db::Recordset* articles() const { return Data2; }

    ui::ToolBar* ordinati = nullptr;
    QComboBox* Combo1 = nullptr;
    QTableView* grid = nullptr;
    QTableView* grid1 = nullptr;

    void run(Command command);

    // As wide as the main window allows for the articles' columns to show whole.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<int> list() const;
    void addOne();
    void addAll();
    void removeOne();
    void removeAll();

    db::Recordset* Data1 = nullptr;
    db::Recordset* Data2 = nullptr;
    ui::ListReadAside* m_labels = nullptr;   // reads Data1
    ui::ListReadAside* m_articles = nullptr; // reads Data2
    report::ReportControl* m_cri = nullptr;
    bool m_shown = false;
};

} // namespace products
