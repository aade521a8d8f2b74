#pragma once

#include "documents/frame/DocumentEditor.h"

namespace orders {

// The supplier order window: the document frame over `ordifor`, configured by supplierOrderKind().
// The supplier card opens it on one of the supplier's orders through showDocument().
class DOrdiFor : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DOrdiFor(QWidget* parent = nullptr);
};

} // namespace orders
