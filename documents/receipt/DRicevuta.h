#pragma once

#include "documents/frame/DocumentEditor.h"

namespace receipt {

// The fiscal receipt window: the document frame over `ricevuta`, with the receipt's own parts:
// stock unloaded on closing whenever the counters ask it, the payment and cash-book postings keyed
// by `id ricevuta`, and printing by the receipt's print layout instead of a report.
class DRicevuta : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DRicevuta(QWidget* parent = nullptr);

protected:
    bool stockOnClose() const override;
    void postings(qint64 id) override;
    void printHook(bool preview) override;
};

} // namespace receipt
