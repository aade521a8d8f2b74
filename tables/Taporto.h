#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of port terms (conditions of transport).
class Taporto : public LookupTableWindow {
    Q_OBJECT
public:
    explicit Taporto(QWidget* parent = nullptr);
};

} // namespace tables
