#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of the party responsible for transport.
class tatraspoamezzo : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tatraspoamezzo(QWidget* parent = nullptr);
};

} // namespace tables
