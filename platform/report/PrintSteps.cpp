#include "PrintSteps.h"

#include "Form2.h"
#include "ReportControl.h"
#include "ReportError.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

namespace report {

namespace {

void setUp(ReportControl& control, const PrintOptions& options) {
    if (options.reportFile) control.setReportFileName(*options.reportFile);
    if (options.formula) control.setSelectionFormula(*options.formula);
}

// Sets the action under the error trap: an error goes to GestioneErroreStampa and ends the step.
// A report file that cannot be found is told by name, and the preview it would have filled closes:
// an empty preview would look like a report without rows. So does data that cannot be read (a
// damaged file): its text is said as every window says an error of the data.
bool runTrapped(ReportControl& control) {
    try {
        control.setAction(1);
        return true;
    } catch (const ReportError& e) {
        reportRunFailed(e);
        return false;
    }
}

} // namespace

void reportRunFailed(const ReportError& error) {
    if (error.number == err::FileNotFound) {
        Form2::closeIfOpen();
        ui::Messages::show(error.text, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Attenzione"));
    } else if (error.number == err::DatabaseError) {
        Form2::closeIfOpen();
        ui::reportDataError(db::DbError(db::err::Generic, error.text));
    }
    GestioneErroreStampa(error.number);
}

QString noPrinterMessage() {
    return QStringLiteral("Nessuna stampante definita. Impossibile stampare !");
}

void GestioneErroreStampa(int number) {
    if (number != err::NoPrinter) return;
    ui::Messages::show(noPrinterMessage(), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Attenzione"));
    Form2::closeIfOpen();
}

bool preview(ReportControl& control, const PrintOptions& options) {
    ui::WaitCursor hourglass;
    Form2::closeIfOpen();
    setUp(control, options);
    Form2* form = Form2::open();
    control.setParentWindow(form);
    control.setDestination(Destination::Window);
    return runTrapped(control);
}

bool print(ReportControl& control, const PrintOptions& options) {
    ui::WaitCursor hourglass;
    auto prepare = [&] {
        if (options.closePreview) Form2::closeIfOpen();
        setUp(control, options);
    };
    if (!options.setUpAfterAnswer) prepare();
    if (options.ask &&
        ui::Messages::show(QStringLiteral("Confermi la stampa ?"), ui::Buttons::YesNo, ui::Icon::Question,
                           QStringLiteral("Richiesta"), ui::Answer::No) != ui::Answer::Yes)
        return false;
    if (options.setUpAfterAnswer) prepare();
    control.setDestination(Destination::Printer);
    return runTrapped(control);
}

} // namespace report
