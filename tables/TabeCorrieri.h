#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of carriers with address, city, telephone and contact, offered by the supplier window.
class TabeCorrieri : public LookupTableWindow {
    Q_OBJECT
public:
    explicit TabeCorrieri(QWidget* parent = nullptr);
};

} // namespace tables
