#pragma once

#include "platform/report/ReportPreview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <functional>

// Holds back the slices of every report preview while `when` says so: the timer events that lay out
// and write its pages are kept from it, so that the test's keys and windows come while the pages are
// still being laid out or written. With one page a slice (ReportPreview::setPagesPerSlice), a hold from
// the second page on is sure to come before the last page, however quick the machine. Let go, the
// slices go on where they stood.
class PreviewSlicesHeld : public QObject {
public:
    explicit PreviewSlicesHeld(std::function<bool()> when) : m_when(std::move(when)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PreviewSlicesHeld() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched) &&
               qobject_cast<report::ReportPreview*>(watched->parent()) && m_when();
    }

private:
    std::function<bool()> m_when;
};
