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
    config.fields = {
        {QStringLiteral("% IVA"), QStringLiteral("descrizione"), 4, 1215, ui::KeyFilter::DigitsComma, false,
         true},
        {QStringLiteral("Descrizione"), QStringLiteral("commento"), 25, 3375},
    };
    config.grid = {
        {QStringLiteral("descrizione"), QStringLiteral("Aliquota %"), 1350},
        {QStringLiteral("commento"), QStringLiteral("Commento"), 4200},
    };
    config.requiredMessage = QStringLiteral("Inserire % IVA valida !");
    config.duplicateRule = DuplicateRule::Literal;
    config.silentWriteErrors = true;
    return config;
}

} // namespace

tabealiquote::tabealiquote(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

void tabealiquote::closeEvent(QCloseEvent* event) {
    LookupTableWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    if (QWidget* main = ui::Windows::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

} // namespace tables
