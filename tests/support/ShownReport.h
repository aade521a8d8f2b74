#pragma once

#include <functional>

namespace report {
struct ReportDocument;
class ReportPreview;
} // namespace report

// A preview reads its rows off the user-interface thread and lays its pages out a slice at a time
// between the user's events: what a test reads of it is read once those have come.

// Runs the event loop a turn at a time until `done` holds, for a minute at most: no turn runs once it
// holds (waiting by time would lay out more meanwhile). True when it held.
bool turnsUntil(const std::function<bool()>& done);

// The preview window's preview once its report is read whole and every page laid out; null when no
// preview window is open, or it closed meanwhile (the report failed).
report::ReportPreview* completePreview();
// The preview window's report, its rows read whole (waiting for them without running the event loop:
// the test's windows stay as they are); null when no preview window shows one.
const report::ReportDocument* shownReport();
