#pragma once

#include "tables/LookupTableWindow.h"

namespace tables {

// The lookup table of article categories, offered by the article, product and inventory windows.
class TabeCat : public LookupTableWindow {
    Q_OBJECT
public:
    explicit TabeCat(QWidget* parent = nullptr);
};

} // namespace tables
