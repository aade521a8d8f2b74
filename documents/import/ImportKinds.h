#pragma once

#include <QList>
#include <QString>

namespace imports {

// A document kind an import dialog writes into: the kind text the editor hands over and the
// question asked before the lines go in.
struct TargetKind {
    QString kindText;     // "Fattura", "DdT", "Ricevuta Fiscale", "Ordine da Cliente"
    QString question;     // asked with No as the default
    bool withVat = false; // the receipt's lines carry the prices with VAT
};

// A kind of document whose lines are imported: its tables, the dialog's texts and the targets it
// serves, tested in this order.
struct SourceKind {
    QString dialog;       // the dialog's class name, "callpreventivo"
    QString caption;      // window caption
    QString headerTable;  // "preventivi"
    QString linesTable;   // "preventi_voci"
    QString listCaption;  // caption of the source list
    QString linesCaption; // caption of the lines preview
    QString noDocument;   // refusal: the customer has no such document
    QString noLines;      // refusal: the chosen document has no lines
    QString already;      // refusal: the chosen document was inserted during this opening
    QString reference;    // beginning of the reference line's text, "Rif. Preventivo n° "
    QList<TargetKind> targets;

    // The target the kind text names exactly; nullptr for a kind this dialog does not serve.
    const TargetKind* target(const QString& kindText) const;
};

const SourceKind& quoteSource();
const SourceKind& orderSource();
const SourceKind& deliveryNoteSource();
// The three, in the order of the editors' buttons.
QList<const SourceKind*> sourceKinds();

} // namespace imports
