#pragma once

// The head of every page of a report (a sheet of labels has none): the firm's name and the date of
// printing, the title and "Pagina n di m", over a rule.

#include "TextSetter.h"

namespace report {
struct ReportDocument;
}

namespace report::layout {

class PageHeader {
public:
    // The title and the firm's name are set smaller where they are long (counted by `text`).
    PageHeader(const ReportDocument& doc, TextSetter& text);

    // The number of pages "Pagina n di m" names; 0 while it is not known ("Pagina n di …").
    void setTotal(int pages) { m_total = pages; }
    QString pageNumberText(int page) const;
    // The title of a page whose first part is `unit`: a document's own kind, where the definition
    // names the field that holds it and the document fills it, else the report's title.
    QString title(int unit) const;
    // The height the header takes at the top of a page.
    double height() const;
    void paint(QPainter& painter, int page, int unit) const;

private:
    const ReportDocument& m_doc;
    const TextSetter& m_text;
    QFont m_titleFont, m_companyFont; // the title and the firm's name, smaller where they are long
    int m_total = 0;
};

} // namespace report::layout
