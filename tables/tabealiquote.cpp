/*
 * Describes the VAT-rate table to the shared lookup window and adds one behaviour: after the base
 * class has accepted a close, the main window is brought forward.
 */
#include "tables/tabealiquote.h"

#include "platform/ui/Windows.h"

#include <QCloseEvent>

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Aliquote");
    config.table = QStringLiteral("TabeAliquote");
    config.reportFile = QStringLiteral("k4tabe1.rpt");
    // Four characters hold two digits, the comma and one decimal, as in 12,5; the percent sign is
    // only in the label.
    config.fields = {
        {.label = QStringLiteral("% IVA"),
         .column = QStringLiteral("descrizione"),
         .maxLength = 4,
         .widthTwips = 1215,
         .filter = ui::KeyFilter::DigitsComma,
         .selectAllOnEntry = true},
        {.label = QStringLiteral("Descrizione"),
         .column = QStringLiteral("commento"),
         .maxLength = 25,
         .widthTwips = 3375},
    };
    config.grid = {
        {.column = QStringLiteral("descrizione"), .title = QStringLiteral("Aliquota %"), .widthTwips = 1350},
        {.column = QStringLiteral("commento"), .title = QStringLiteral("Commento"), .widthTwips = 4200},
    };
    config.requiredMessage = QStringLiteral("Inserire % IVA valida !");
    config.duplicateRule = DuplicateRule::Literal;
    config.silentWriteErrors = true;
    return config;
}

} // namespace

tabealiquote::tabealiquote(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

void tabealiquote::closeEvent(QCloseEvent* event) {
    // The base class goes first because it settles whether the close is accepted; after a refusal
    // this window stays in front.
    LookupTableWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    if (QWidget* main = ui::Windows::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

} // namespace tables
