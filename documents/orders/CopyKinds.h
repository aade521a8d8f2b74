#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

namespace docframe {
class CopySource;
struct DocumentKind;
} // namespace docframe

namespace orders {

// A field of the new header and the field of the chosen party (customer or supplier) it takes.
struct PartyCopy {
    QString headerField;
    QString partyField;
};

// A check box of the calling window whose tick becomes a Boolean field of the new header.
struct TickCopy {
    QString headerField;
    QString control;
};

// What the copy dialog does for one kind of document. Tables, counter, number, year, date and the
// party table come from the caller's DocumentKind; a new kind is one more entry in copyKinds().
struct CopyKind {
    QString kind;         // what the caller writes into the dialog's `Text1`: "Preventivo"
    QString label;        // objectName of the party's label ("Label1_1")
    QString labelCaption; // "Cliente"
    QString list;         // objectName of the party list ("combo1")
    QString idTitle;      // heading of the list's id column ("ID Cliente")
    QString noParty;      // refusal when no party is chosen
    QString created;      // shown once the new document is stored
    QList<PartyCopy> party;
    QList<TickCopy> ticks;
    QStringList emptied;    // header fields written as the empty text
    QStringList lineFields; // line fields copied as they stand
};

const QList<CopyKind>& copyKinds();
// The entry for the kind the caller wrote; nullptr for any other text.
const CopyKind* copyKindNamed(const QString& kind);

// The new header's fields besides number, year and date: the party's id, name and data through the
// kind's map, the emptied fields, and from the calling window its currency and ticks. `party` holds
// the party's row by lower-case field name.
QVariantHash copiedHeader(const CopyKind& kind, const docframe::DocumentKind& document,
                          const QHash<QString, QVariant>& party, const docframe::CopySource& source);

} // namespace orders
