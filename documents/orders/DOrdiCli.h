#pragma once

#include "documents/frame/DocumentEditor.h"

namespace orders {

// The customer order window: the document frame over `ordcli`, configured by customerOrderKind().
class DOrdiCli : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DOrdiCli(QWidget* parent = nullptr);
};

} // namespace orders
