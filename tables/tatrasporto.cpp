/*
 * Sets up the transport-reasons lookup window and watches its grid. The constructor passes the
 * configuration to the base window and installs this object as an event filter on the grid. The
 * filter clears the clipboard when the grid gains the focus and, on keys that produce text, checks
 * the current cell against the limit of its column.
 */
#include "tables/tatrasporto.h"

#include "platform/ui/Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTableView>

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config =
        LookupTableConfig::descriptionTable(QStringLiteral("Tabella Causali di Trasporto"),
                                            QStringLiteral("Trasporto"), QStringLiteral("k4tabe4.rpt"));
    // CellLimits below goes by the position of these columns, 0 the description and 1 the comment,
    // so the two lists must change together.
    config.grid = {
        {.column = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .widthTwips = 3600},
        {.column = QStringLiteral("commento"), .title = QStringLiteral("Commento"), .widthTwips = 2010},
    };
    return config;
}

struct CellLimit {
    int length;
    const char* message;
};

// By grid column: the length of the field it shows and the warning once a cell holds that many.
const CellLimit CellLimits[] = {
    {30, "Fine spazio inserimento campo Descrizione !"},
    {25, "Fine spazio inserimento campo Commento !"},
};

} // namespace

tatrasporto::tatrasporto(QWidget* parent) : LookupTableWindow(configuration(), parent) {
    grid()->installEventFilter(this);
}

bool tatrasporto::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid()) {
        if (event->type() == QEvent::FocusIn) {
            QGuiApplication::clipboard()->clear();
        } else if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
            // Only a warning: the key goes on to the grid unchanged.
            warnIfCellFull();
        }
    }
    // The base filter sees the event whether or not it was handled here, and its answer decides
    // whether the event goes on.
    return LookupTableWindow::eventFilter(watched, event);
}

void tatrasporto::warnIfCellFull() {
    const QModelIndex current = grid()->currentIndex();
    if (!current.isValid() || current.column() >= int(std::size(CellLimits))) return;
    const CellLimit& limit = CellLimits[current.column()];
    // Warns at the limit and not past it: a description of 30 characters brings the message, one
    // of 29 does not.
    if (current.data(Qt::DisplayRole).toString().size() >= limit.length)
        ui::Messages::refuse(QString::fromUtf8(limit.message));
}

} // namespace tables
