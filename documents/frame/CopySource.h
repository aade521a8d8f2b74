#pragma once

#include <QString>

namespace docframe {

// What a document editor offers the copy dialog that button 13 opens: the document shown (its id
// and header controls by objectName), the year shown, and a way to re-read the year's documents
// after the copy has added one. The dialog reads it through copySource() while it runs.
class CopySource {
public:
    virtual ~CopySource() = default;

    virtual QString copyKind() const = 0;     // "Preventivo": what the dialog is told in its `Text1`
    virtual QString windowClass() const = 0;  // "DPreventivo"
    virtual qint64 sourceId() const = 0;      // the id of the document shown (`Text2`)
    virtual int yearShown() const = 0;        // the year list's year
    virtual bool sourceInLire() const = 0;    // `opti(0)`
    virtual QString headerText(const QString& control) const = 0; // a header control's text ("1"/"0" for checks)
    virtual void setHeaderText(const QString& control, const QString& value) = 0;
    // The copy stored a new document: the year's documents are read again; the one shown stays.
    virtual void copied() = 0;
};

// The source of the copy dialog running now; nullptr when none runs.
CopySource* copySource();
void setCopySource(CopySource* source);

} // namespace docframe
