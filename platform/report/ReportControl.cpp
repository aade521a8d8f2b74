/*
 * Runs a report in a fixed order: the definition is loaded, the data is read, then the document is
 * printed or shown. A missing or faulty definition therefore stops the run before the database is
 * opened.
 */
#include "ReportControl.h"

#include "Form2.h"
#include "Printer.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportPreview.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace report {

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}

void ReportControl::setAction(int action) {
    if (action == 1) run();
}

void ReportControl::run() {
    const ReportDefinition definition = ReportDefinition::load(m_reportFileName);
    std::shared_ptr<ReportDocument> document;
    try {
        const db::DatabasePtr database = db::Database::open(m_databaseFileName);
        // A preview shows a long list's first page before its last rows are read.
        if (m_destination == Destination::Printer)
            document = std::make_shared<ReportDocument>(
                ReportDocument::build(*database, definition, m_selectionFormula));
        else
            document = ReportDocument::start(database, definition, m_selectionFormula);
    } catch (const db::DbError& e) {
        // Callers trap ReportError only, so a database error is turned into one here, keeping its
        // text for the message.
        throw ReportError(err::DatabaseError, e.text());
    }

    if (m_destination == Destination::Printer) {
        printDocument(*document);
        return;
    }
    // The QPointer becomes null when its window is destroyed, so a host closed since the last run
    // leads to Form2 instead of a dangling pointer.
    QWidget* host = m_parentWindow ? m_parentWindow.data() : Form2::open();
    if (auto* form = qobject_cast<Form2*>(host))
        form->showReport(document);
    else
        ReportPreview::in(host)->setDocument(document);
}

} // namespace report
