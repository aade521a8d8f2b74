#pragma once

#include "platform/ui/RecordsetModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace contacts {

// One document tab of a card: the party's documents of one kind, read only. Without a date the
// list holds every document of the party in its order; with a date only those dated on or after it.
struct CardDocumentList {
    QString caption;         // the tab's caption, "&Fatture emesse"
    QString title;           // the label over the list, "Fatture"
    QString listCaption;     // the caption bar of the list, "Elenco Fatture"
    QString dataControl;     // "Data5": the record set's objectName; the grid is "DBGrid" + its number
    QString table;           // "fattura"
    QString partyField;      // "id_paziente"
    QString dateField;       // "data_fattura"
    QString idField;         // "id fattura", the key "Vedi" hands to the editor
    QString onlyType;        // "FT": only the rows whose `tipo_doc` is this, whatever the case
    bool newestFirst = true; // without a date: by date, newest first; else in storage order
    bool newestFirstFromDate = true; // with a date: the same choice
    QString calendarMode;            // the date dialog's mode on this tab, "Clientifat"
    QString editor;                  // window class "Vedi" opens on the chosen row; "" when none
    QString vediName;                // objectName of the "Vedi" button
    QList<ui::GridColumn> columns;
};

// The SQL text and its parameters that select a list for a party.
struct DocumentSelection {
    QString sql;
    QVariantList params;
};

DocumentSelection documentSelection(const CardDocumentList& list, qint64 partyId, const QDate& from = {});

// The date in a card's date box, read as "dd/mm/yyyy" by position; invalid when the box is empty.
QDate dateBoxValue(const QString& text);

// The four lists of the customer card (invoices, quotes, orders, delivery notes) and the two of the
// supplier card (received invoices, sent orders), in tab order.
const QList<CardDocumentList>& customerDocumentLists();
const QList<CardDocumentList>& supplierDocumentLists();

} // namespace contacts
