#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace docframe {

// One line to append to a document: field name -> value, in the lines table's names ("codice",
// "qtà", "prezzoconiva", ...). A missing field stays unset (Null).
using NewLine = QVariantMap;

// The lines of another stored document, copied in their order of entry with the fields named as
// they stand (Null stays Null).
struct CopiedLines {
    QString table; // the source's lines table
    qint64 id = 0; // the source document: its lines' `keyField`
    QStringList fields;
    QString keyField = QStringLiteral("id fattura");
    QString orderField = QStringLiteral("id voce");
};

// What a picker or an import dialog is handed to write lines into a document. Every document
// editor implements it; the dialogs never look for "the open window of that kind".
class LineTarget {
public:
    virtual ~LineTarget() = default;

    virtual qint64 documentId() const = 0;  // the document's id (its lines' key)
    virtual qint64 partyId() const = 0;     // the customer's (or supplier's) id in the header
    virtual QString kind() const = 0;       // the editor's name, "DFattura", "DDdT", ...
    virtual QString importKind() const = 0; // the target name, "Fattura", "DdT", ...
    virtual bool inLire() const = 0;        // the document's currency
    virtual bool vatExempt() const = 0;     // lines take rate 0
    virtual QString priceList() const = 0;  // "1" to "5", or whatever the header holds

    // Why appendLines would refuse now, asked before anything is prepared or asked of the user:
    // "" when the document is stored and open, else the message appendLines would give.
    virtual QString linesRefusal() const { return {}; }
    // Appends the rows in one transaction, after checking that the document is saved and still
    // open. Returns "" on success, else the message (nothing written). The lines on show are
    // refreshed once after the commit.
    virtual QString appendLines(const QList<NewLine>& lines) = 0;
    // The same for `lines` followed by the copied lines, all in one transaction.
    virtual QString appendLines(const QList<NewLine>& lines, const CopiedLines& copied) = 0;
    // Re-reads the lines on show.
    virtual void refreshLines() = 0;
};

} // namespace docframe
