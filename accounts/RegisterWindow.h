#pragma once

#include "accounts/RegisterSums.h"
#include "accounts/TaskWindow.h"

class QRadioButton;

namespace accounts {

// What tells the customer and the supplier payments registers apart.
struct RegisterDesign {
    QString caption;
    QString allRows;    // "Elenco completo", newest first
    QString toSettle;   // " Da liquidare", by party
    QString allByParty; // "Elenco completo" sorted by party
    RegisterQueries queries;
    QString partyField;    // the party's key in the register
    QString partyTotal;    // "Totale da liquidare" / "Totale da pagare"
    QString allFormula;    // report selection of the complete list
    QString settleFormula; // report selection of the rows to settle
    QString reportFile;
    QList<ToolButton> toolBar;
    QList<ui::GridColumn> columns;
    QStringList amounts;
};

// A payments register: every document, or those still to settle by party; totals per currency in
// `Totali` and per party in a message; delete, preview and print.
class RegisterWindow : public TaskWindow {
    Q_OBJECT
public:
    void activated() override;
    QRadioButton* opti(int index) const { return m_opti[index]; }

protected:
    explicit RegisterWindow(RegisterDesign design, QWidget* parent = nullptr);

    void choose(int option);
    void deleteRow();
    void sortByParty();
    void totals();
    void partyTotals();
    void printReport(bool preview);

private:
    RegisterDesign m_design;
    QRadioButton* m_opti[2] = {};
};

} // namespace accounts
