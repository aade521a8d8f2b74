#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of units of measure, offered by the composite-article entry (at most three characters).
class tabeunita : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tabeunita(QWidget* parent = nullptr);
};

} // namespace tables
