#pragma once

#include "documents/pickers/Selezionaartixdocu.h"

class QTableView;

namespace pickers {

// The composite-article picker: the article picker over the composite articles, with the components
// of the current one below and the number of composites to add; each confirm appends the composite
// and its components to the caller's document.
class Selezionafamixdocu : public Selezionaartixdocu {
    Q_OBJECT
public:
    explicit Selezionafamixdocu(QWidget* parent = nullptr);

    QLineEdit* Text4 = nullptr; // how many composites
    QTableView* grid1 = nullptr;

    db::Recordset* components() const { return Data2; }

protected:
    void searchByDescription() override;
    void confirm() override;
    void sort(Source source) override;

private:
    void buildControls();
    void readComponents();

    db::Recordset* Data2 = nullptr;
};

} // namespace pickers
