/*
 * Works out the letter size and width of each column of a list from its rows, which can be taken a
 * portion at a time. addRows() feeds the next rows to one of two sizers, sizesSoFar() gives the
 * sizes for the rows taken up to now, and finish() takes in remaining rows and the totals before
 * giving the final sizes. `m_rows` is how far the work has come, and `m_sums` holds the totals of
 * exactly those rows.
 */
#include "ListSizing.h"

#include "ReportDocument.h"

#include <algorithm>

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
                   // The cells are worked out from the widths just set, so setWidths() has to come
                   // first.
                   return m_columns.tableCells();
               }()),
      m_sums(doc.definition.totals.size(), 0.0) {
    if (doc.definition.sizeByContent) {
        m_content.emplace(m_text, doc.definition.columns, m_text.fonts().body, m_text.fonts().bold, ListRule);
        // Sizing by content is given up when description() is negative; the list then goes through
        // m_sizing, as if the definition had not asked for it.
        if (m_content->description() < 0) m_content.reset();
    }
}

bool ListSizer::sizedAll() const {
    return m_rows == m_doc.rows.rowCount();
}

// Takes at most `most` rows: with 250 rows, 200 of them done and `most` 100, it takes 50. When
// nothing is left it returns before the sums, so no row is added twice.
void ListSizer::addRows(int most) {
    const int rows = m_rows + std::min(m_doc.rows.rowCount() - m_rows, most);
    if (rows <= m_rows) return;
    const QList<ColumnDef>& columns = m_doc.definition.columns;
    TableBands::addSums(m_doc.rows, m_doc.definition.totals, m_rows, rows, m_sums);
    // Only the cells that may be too wide for their column are written out and measured.
    if (m_content) {
        m_content->addRows(
            m_rows, rows, [&](int r, int i) { return ValueFormat::text(m_doc.rows, r, columns.at(i).value); },
            [&](int r, int i, double width) { return m_plain.lineFits(r, i, width); },
            [&](int r, int i, double width) { return m_plain.plainlyFits(r, i, width); });
        m_rows = rows;
        return;
    }
    m_sizing.addRows(
        m_rows, rows, [&](int r, int i) { return ValueFormat::text(m_doc.rows, r, columns.at(i).value); },
        [&](int r, int i, double width) { return m_plain.plainlyFits(r, i, width); });
    m_rows = rows;
}

std::shared_ptr<ListSizes> ListSizer::contentSizes(const QStringList& totals) const {
    QList<double> widths, points;
    m_content->sizes(totals, &widths, &points);
    return sizesOf(points, widths, 0);
}

// The totals are not yet measured here, so finish() may still give other sizes.
std::shared_ptr<ListSizes> ListSizer::sizesSoFar() const {
    if (m_content) return contentSizes({});
    int shortened = 0;
    for (const double points : m_sizing.points())
        if (points < ReadablePoints) ++shortened;
    return sizesOf(m_sizing.points(), m_columns.widths(), shortened);
}

std::shared_ptr<ListSizes> ListSizer::finish() {
    addRows();
    const QList<ColumnDef>& columns = m_doc.definition.columns;
    const QStringList totals = TableBands::totalTexts(columns, m_doc.definition.totals, m_sums);
    if (m_content) return contentSizes(totals);
    // The count in m_text runs on, so only its growth during the final sizing is reported: 3
    // before and 5 after give 2.
    const int before = m_text.shortened();
    const QList<double> points = m_sizing.finish(totals);
    return sizesOf(points, m_columns.widths(), m_text.shortened() - before);
}

} // namespace report::layout
