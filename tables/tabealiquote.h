#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of VAT rates. The rate is stored as typed (digits and a comma) and never twice:
// besides the window's own check, the table's unique index refuses a repeated rate. Closing the
// window brings the main window to the front.
class tabealiquote : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tabealiquote(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tables
