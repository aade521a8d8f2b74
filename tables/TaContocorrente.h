#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of the firm's bank accounts. Each account keeps its counter `id conto` for life,
// since the account movements are recorded under it; no two accounts share a number.
class TaContocorrente : public LookupTableWindow {
    Q_OBJECT
public:
    explicit TaContocorrente(QWidget* parent = nullptr);
};

} // namespace tables
