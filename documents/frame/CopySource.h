#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace docframe {

struct DocumentKind;

// What a document editor offers the copy dialog that button 13 opens: the document shown (its id
// and header controls by objectName), its kind, the year shown and the header record set of that
// year, which the new header joins. The dialog reads it through copySource() while it runs.
class CopySource {
public:
    virtual ~CopySource() = default;

    virtual QString copyKind() const = 0;    // "Preventivo": what the dialog is told in its `Text1`
    virtual QString windowClass() const = 0; // "DPreventivo"
    virtual const DocumentKind& sourceKind() const = 0;
    virtual qint64 sourceId() const = 0;   // the id of the document shown (`Text2`)
    virtual int yearShown() const = 0;     // the year list's year
    virtual bool sourceInLire() const = 0; // `opti(0)`
    virtual QString
    headerText(const QString& control) const = 0; // a header control's text ("1"/"0" for checks)
    virtual void setHeaderText(const QString& control, const QString& value) = 0;
    // `Data1`: a row appended through it joins its end while its current row, the document shown,
    // stays current.
    virtual db::Recordset& headerRecords() const = 0;
};

// The source of the copy dialog running now; nullptr when none runs.
CopySource* copySource();
void setCopySource(CopySource* source);

} // namespace docframe
