#pragma once

#include "documents/frame/DocumentEditor.h"

namespace quotes {

// The quote window: the document frame over `preventivi`, configured by quoteKind(). A quote is
// never closed; button 13 copies it for another customer.
class DPreventivo : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DPreventivo(QWidget* parent = nullptr);
};

} // namespace quotes
