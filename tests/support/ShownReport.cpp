/*
 * Waits for the preview that Form2 holds: completePreview turns the event loop until its pages are
 * laid out, while shownReport reads the rows without turning it.
 */
#include "ShownReport.h"

#include "platform/report/Form2.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

bool turnsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(60000);
    // A turn waits for the next event: this one comes while nothing else does.
    QTimer awake;
    awake.start(100);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents leaves deferred deletes undelivered, so objects given to deleteLater
        // during the wait are destroyed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

report::ReportPreview* completePreview() {
    report::Form2* form = report::Form2::instance();
    // A turn of the loop can destroy the preview; the QPointer then reads null, which ends the
    // wait and gives null.
    QPointer<report::ReportPreview> preview = form ? form->preview() : nullptr;
    if (!preview) return nullptr;
    turnsUntil([&] { return !preview || preview->layoutComplete(); });
    return preview && preview->layoutComplete() ? preview.data() : nullptr;
}

const report::ReportDocument* shownReport() {
    report::Form2* form = report::Form2::instance();
    const report::ReportPreview* preview = form ? form->preview() : nullptr;
    const report::ReportDocument* doc = preview ? preview->document() : nullptr;
    if (doc) doc->readAllRows();
    return doc;
}
