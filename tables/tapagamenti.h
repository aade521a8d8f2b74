#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of payment terms, offered by the supplier window.
class tapagamenti : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tapagamenti(QWidget* parent = nullptr);
};

} // namespace tables
