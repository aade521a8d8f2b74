#pragma once

#include "documents/frame/DocumentEditor.h"

namespace invoice {

// The invoice window: the document frame over `fattura`, with the invoice's own parts: the type
// list and what the type changes (transport tab, delivery-note import), the due dates and extra
// charges with their checks, stock on closing an immediate invoice, the two postings, and the
// report chosen by type, currency and letterhead.
class DFattura : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DFattura(QWidget* parent = nullptr);

protected:
    void afterBuild() override;
    void afterNew() override;
    bool tabOffered(int tab) const override;
    bool checkFirst() override;
    bool checkAfterDefaults() override;
    void onTabEntered(int tab) override;
    bool stockOnClose() const override;
    bool checkBeforeClosing() override;
    void postings(qint64 id) override;
    bool checkBeforePrint() override;
    QString reportFile() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString type() const;
    void typeChanged();
    // The checks made on leaving a due date, a due amount or an extra charge; false when refused.
    bool checkDueDate(int index);
    bool checkDueDatesOrder();
    bool checkAmount(const QString& control, int tab);
    bool checkDueDatesAndExtras();
    bool m_checking = false;
};

} // namespace invoice
