#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of appearance of goods.
class tabellaaspetto : public LookupTableWindow {
    Q_OBJECT
public:
    explicit tabellaaspetto(QWidget* parent = nullptr);
};

} // namespace tables
