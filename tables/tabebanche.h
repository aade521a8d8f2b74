#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of banks with their ABI and CAB codes (digits only), offered by the supplier window.
class tabebanche : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tabebanche(QWidget* parent = nullptr);
};

} // namespace tables
