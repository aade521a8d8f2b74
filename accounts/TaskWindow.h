#pragma once

#include "platform/db/Database.h"
#include "platform/ui/RecordsetModel.h"

#include <QVariantList>
#include <QWidget>
#include <functional>

class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ToolBar;
}

namespace accounts {

// One toolbar button of a task window: its index in `ordinati`, picture and tooltip.
struct ToolButton {
    int index;
    const char* icon;
    const char* tooltip;
};

// What the task windows of the registers, the cash book, the accounts and the bills share: the
// toolbar, the read-only list over their own record set, the report control, the cascade when they
// open, a reload each time the user comes to them from another window (not when one of their dialogs
// or message boxes closes), and the preview window closing with them.
class TaskWindow : public QWidget {
    Q_OBJECT
public:
    db::Recordset* data1() const { return m_data1; }
    // What the window does each time the user comes to it from another window, the first time included.
    virtual void activated() {}

protected:
    TaskWindow(const QString& caption, QWidget* parent = nullptr);

    void addToolBar(const QList<ToolButton>& buttons, const QList<int>& rightAligned = {});
    // The list grid, named "grid" unless told otherwise, over m_data1.
    QTableView* addGrid(QList<ui::GridColumn> columns, const QString& objectName = QStringLiteral("grid"),
                        QStringList amountFields = {}, QString currencyField = {});
    virtual void command(int index) = 0;
    bool hasRows() const;
    // Lists the rows of `source`, read off the program's thread (ui::ListReadAside): the window answers
    // meanwhile; `then` runs once they are listed.
    void readList(const QString& source, const QVariantList& params = {}, std::function<void()> then = {});
    // Reads the list's source again, the same way.
    void refreshList();
    // The list's rows are being read.
    bool listReading() const;
    // Deletes the current row after the question; false when there is none or the answer is No.
    bool deleteCurrent(const QString& question);
    // The window's preview or print of its report with a selection formula.
    void runReport(bool preview, const QString& formula, bool askFirst = true, bool setUpAfterAnswer = false);
    QString gridText(int column) const; // the current row's cell as the grid shows it

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    ui::ToolBar* m_toolBar = nullptr;
    report::ReportControl* m_cri = nullptr;

private:
    bool m_shown = false;
};

} // namespace accounts
