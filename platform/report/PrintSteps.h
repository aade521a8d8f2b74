#pragma once

#include <QString>
#include <optional>

namespace report {

class ReportControl;
struct ReportError;

// What distinguishes one printing window's preview and print steps from another's.
struct PrintOptions {
    // The report file to run; none: the file the control already holds.
    std::optional<QString> reportFile = std::nullopt;
    // The selection formula to give the control ("" clears the filter); none: the control keeps its own.
    std::optional<QString> formula = std::nullopt;
    // Print: ask "Confermi la stampa ?" first.
    bool ask = true;
    // Print: close an open preview window first.
    bool closePreview = false;
    // Print: close the preview and set the file and formula after the answer instead of before it.
    bool setUpAfterAnswer = false;
};

// The preview step of a printing window, after its own guards: hourglass, the open preview closes,
// file and formula are set, Form2 opens as "Anteprima di stampa" and becomes the report's parent,
// destination window, the report runs under the error trap, the pointer returns to normal.
// True when the report ran.
bool preview(ReportControl& control, const PrintOptions& options = {});

// The print step: hourglass, optionally the preview closes and the file and formula are set, the
// question "Confermi la stampa ?" (No: nothing is printed), destination printer, the report runs
// under the error trap, the pointer returns to normal. True when the report was printed.
bool print(ReportControl& control, const PrintOptions& options = {});

// The last step of every report error trap: for 20526 (no printer) the message
// What the error trap does with an error of a report's run, also one that comes while a preview
// reads its rows: a report file not found is told by name, data that cannot be read is said as every
// window says an error of the data, and the preview closes for both; then GestioneErroreStampa().
void reportRunFailed(const ReportError& error);

// "Nessuna stampante definita. Impossibile stampare !" and the preview window closes; any other
// number is ignored.
void GestioneErroreStampa(int number);

// What the error trap does with an error of a report's run, also one that comes while a preview
// reads its rows: a report file not found is told by name, data that cannot be read is said as every
// window says an error of the data, and the preview closes for both; then GestioneErroreStampa().
void reportRunFailed(const ReportError& error);

// "Nessuna stampante definita. Impossibile stampare !"
QString noPrinterMessage();

} // namespace report
