#pragma once

#include "ReportDocument.h"

#include <QWidget>
#include <memory>

namespace report {

class ReportPreview;

// The preview window: an empty child of the main window whose only role is to host the preview of a
// report. One exists for the whole application; a new preview replaces what it shows.
class Form2 : public QWidget {
    Q_OBJECT
  public:
    explicit Form2(QWidget* parent = nullptr);

    // Opens the window (a sub-window of the main window when there is one) with the caption
    // "Anteprima di stampa", or brings the open one forward.
    static Form2* open();
    // The open window, or nullptr.
    static Form2* instance();
    // Closes the window if it is open.
    static void closeIfOpen();

    // Shows a report in the window, replacing the one shown.
    void showReport(std::shared_ptr<const ReportDocument> document);
    // The preview inside, nullptr before the first report.
    ReportPreview* preview() const;
};

} // namespace report
