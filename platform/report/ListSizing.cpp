#include "ListSizing.h"

#include "ReportDocument.h"

namespace report::layout {

namespace {

std::shared_ptr<ListSizes> sizesOf(const QList<double>& points, const QList<double>& widths, int shortened) {
    auto sizes = std::make_shared<ListSizes>();
    sizes->columnPoints = points;
    sizes->columnWidths = widths;
    sizes->shortened = shortened;
    return sizes;
}

} // namespace

ListSizer::ListSizer(const ReportDocument& doc, QPaintDevice& device)
    : m_doc(doc), m_text(device), m_columns(m_text),
      m_plain(doc.definition.columns, doc.rows, m_text.bodyAdvances()),
      m_sizing(m_text, doc.definition.columns,
               [this] {
                   // The columns share the page's width as the definition says.
                   m_columns.setWidths(m_columns.relativeWidths(m_doc.definition.columns));
                   return m_columns.tableCells();
               }()),
      m_sums(doc.definition.totals.size(), 0.0) {
    // Sized by content, a list without a text column shares the page as the definition says.
    if (doc.definition.sizeByContent && ContentNeeds::descriptionOf(doc.definition.columns) >= 0)
        m_content = std::make_unique<ContentNeeds>(m_text, doc.definition.columns, m_text.fonts().body,
                                                   &m_text.bodyAdvances());
}

void ListSizer::addRows() {
    const int rows = m_doc.rows.rowCount();
    if (rows == m_rows) return;
    const QList<ColumnDef>& columns = m_doc.definition.columns;
    TableBands::addSums(m_doc.rows, m_doc.definition.totals, m_rows, rows, m_sums);
    if (m_content) {
        QStringList texts;
        for (int r = m_rows; r < rows; ++r) {
            texts.clear();
            for (const ColumnDef& c : columns)
                texts << ValueFormat::text(m_doc.rows, r, c.value);
            m_content->addRow(texts);
        }
        m_rows = rows;
        return;
    }
    // Only the cells that may be too wide for their column are written out and measured.
    m_sizing.addRows(
        m_rows, rows, [&](int r, int i) { return ValueFormat::text(m_doc.rows, r, columns.at(i).value); },
        [&](int r, int i, double width) { return m_plain.plainlyFits(r, i, width); });
    m_rows = rows;
}

std::shared_ptr<ListSizes> ListSizer::sizesSoFar() {
    if (m_content) return sizedByContent({});
    int shortened = 0;
    for (const double points : m_sizing.points())
        if (points < ReadablePoints) ++shortened;
    return sizesOf(m_sizing.points(), m_columns.widths(), shortened);
}

std::shared_ptr<ListSizes> ListSizer::finish() {
    addRows();
    const QList<ColumnDef>& columns = m_doc.definition.columns;
    const QStringList totals = TableBands::totalTexts(columns, m_doc.definition.totals, m_sums);
    if (m_content) return sizedByContent(totals);
    const int before = m_text.shortened();
    const QList<double> points = m_sizing.finish(totals);
    return sizesOf(points, m_columns.widths(), m_text.shortened() - before);
}

std::shared_ptr<ListSizes> ListSizer::sizedByContent(const QStringList& totals) {
    const int before = m_text.shortened();
    m_columns.sizeByContent(m_doc.definition.columns, *m_content, totals, m_text.fonts().body,
                            m_text.fonts().bold, ListDescriptionShare, true);
    const int shortened = m_text.shortened() - before;
    m_text.setShortened(before);
    return sizesOf(m_columns.points(), m_columns.widths(), shortened);
}

} // namespace report::layout
