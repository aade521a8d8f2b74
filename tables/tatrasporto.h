#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of transport reasons. Its grid warns when the current cell has reached the
// length of its field, and clears the clipboard when it receives the focus.
class tatrasporto : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tatrasporto(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void warnIfCellFull();
};

} // namespace tables
