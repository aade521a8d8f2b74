/*
 * Builds the bands of one table and queues them in a shared band list. Each band is measured when
 * it is built: the texts are fitted to the current column widths and sizes, and the height follows
 * from those fits. Drawing happens later, through a paint function stored in the band. The columns
 * must therefore be sized in TableColumns before a band is built. Row texts and sums are worked
 * out separately from the report table, then passed in to be laid out.
 */
#include "TableBands.h"

#include "ValueFormat.h"

#include <QPainter>

namespace report::layout {

namespace {

const QString TotalFormat = QStringLiteral("#,##0.00");

} // namespace

// Only references are kept, and the paint functions hold `this`, so this object and the text
// setter must live until the bands are painted.
TableBands::TableBands(TextSetter& text, TableColumns& columns, BandList& bands)
    : m_text(text), m_columns(columns), m_bands(bands) {}

Heading TableBands::addColumnHeadings(const QList<ColumnDef>& columns) {
    const Heading heading = makeColumnHeadings(columns);
    m_bands.add(*heading);
    return heading;
}

// Builds the heading without queuing it, so that one shared band can be handed to many rows as
// their heading.
Heading TableBands::makeColumnHeadings(const QList<ColumnDef>& columns) {
    Band heading;
    QStringList titles;
    for (const ColumnDef& c : columns)
        titles << c.title;
    const QList<Fit> fits = m_columns.fitColumns(columns, titles, m_text.fonts().bold);
    // The spacing is read now, not when painting. At spacing 1 the least height is 1.8 bold line
    // heights, at 0.5 it is 1.4.
    heading.height =
        m_text.bandHeight(fits, m_text.metrics(m_text.fonts().bold).height() * (1 + 0.8 * m_spacing),
                          m_text.linesPad() * m_spacing);
    heading.keepWithNext = true;
    heading.texts = {titles.join(QStringLiteral(" | "))};
    // The widths are captured by value because TableColumns may hold another table's widths by the
    // time this runs; the fits were made for these.
    heading.paint = [this, columns, fits, widths = m_columns.widths()](QPainter& p, const QRectF& band) {
        p.fillRect(band, HeadingFill);
        p.setPen(Qt::black);
        const QList<QRectF> cells = TableColumns::columnCells(widths, band);
        for (int i = 0; i < columns.size(); ++i)
            m_text.drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align));
        p.setPen(m_text.pen(Qt::black, 0.3));
        p.drawLine(band.bottomLeft(), band.bottomRight());
    };
    return std::make_shared<const Band>(std::move(heading));
}

void TableBands::addRow(const QList<ColumnDef>& columns, const QStringList& texts, const Heading& heading,
                        bool stripe, double minimum, double pad) {
    Band row;
    const QList<Fit> fits = m_columns.fitColumns(columns, texts, m_text.fonts().body);
    row.height = m_text.bandHeight(fits, minimum, pad);
    row.heading = heading;
    row.texts = {texts.join(QStringLiteral(" | "))};
    // `minimum` and `pad` go along to the painting so that the texts are placed by the same
    // figures that set the row's height.
    row.paint = [this, columns, fits, stripe, minimum, pad, widths = m_columns.widths()](QPainter& p,
                                                                                         const QRectF& band) {
        if (stripe) p.fillRect(band, StripeFill);
        p.setPen(Qt::black);
        const QList<QRectF> cells = TableColumns::columnCells(widths, band);
        for (int i = 0; i < columns.size(); ++i)
            m_text.drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align), minimum, pad);
    };
    m_bands.add(row);
}

void TableBands::addTotals(const QList<ColumnDef>& columns, const QStringList& fields,
                           const QList<double>& sums, const QString& label, const Heading& heading,
                           bool grand) {
    int firstTotal = 0;
    const QStringList texts = totalTexts(columns, fields, sums, &firstTotal);
    Band row;
    const QList<QRectF> widths = m_columns.tableCells();
    // The label may run across every column before the first total: with widths 30, 50 and 20 and
    // the first total in the third, it gets 80. When no field has a column, firstTotal is the
    // column count and the label gets the whole table.
    const double labelWidth =
        firstTotal > 0 ? widths.at(firstTotal - 1).right() - widths.at(0).left() : widths.at(0).width();
    const Fit labelFit = m_text.fit(label, labelWidth, m_text.fonts().bold);
    const QList<Fit> fits = m_columns.fitColumns(columns, texts, m_text.fonts().bold);
    // The label's fit is measured with the others, so a label running over several lines makes the
    // band higher.
    row.height = m_text.bandHeight(fits + QList<Fit>{labelFit},
                                   m_text.rowHeight() * (1 + (grand ? 0.5 : 0.3) * m_spacing),
                                   m_text.linesPad() * m_spacing);
    row.heading = heading;
    QStringList cells = texts;
    // With firstTotal above 0 the first text is empty and the label can take its place; otherwise
    // it goes in front, so that no total is lost from the joined text.
    if (firstTotal > 0 && !cells.isEmpty())
        cells[0] = label;
    else
        cells.prepend(label);
    row.texts = {cells.join(QStringLiteral(" | "))};
    row.paint = [this, columns, texts, fits, labelFit, firstTotal, grand,
                 widths = m_columns.widths()](QPainter& p, const QRectF& band) {
        const QList<QRectF> cells = TableColumns::columnCells(widths, band);
        p.setPen(m_text.pen(Qt::black, grand ? 0.4 : 0.2));
        p.drawLine(band.topLeft(), band.topRight());
        if (grand) {
            const double gap = m_text.mm(0.6);
            p.drawLine(band.topLeft() + QPointF(0, gap), band.topRight() + QPointF(0, gap));
        }
        p.setPen(Qt::black);
        // This is the same span the label was measured for, rebuilt from the captured widths.
        const QRectF cell = firstTotal > 0 ? cells.at(0).united(cells.at(firstTotal - 1)) : cells.at(0);
        m_text.drawFit(p, cell, labelFit, Qt::AlignLeft);
        for (int i = 0; i < columns.size(); ++i) {
            if (!texts.at(i).isEmpty())
                m_text.drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align));
        }
    };
    m_bands.add(row);
}

QStringList TableBands::rowTexts(const QList<ColumnDef>& columns, const ReportTable& table, int r,
                                 const QString& priceField) const {
    // A price without a numeric value counts as 0. An empty `priceField` turns the rule off, and
    // every column prints normally.
    const bool textLine =
        !priceField.isEmpty() && ValueFormat::number(table.value(r, priceField)).value_or(0) == 0;
    QStringList texts;
    for (const ColumnDef& c : columns) {
        if (textLine && ValueFormat::isNumberFormat(c.value.format)) {
            // Only the column's first field decides whether the figure shows. A hidden figure
            // still adds an empty text, since later steps look texts up by column index.
            const bool shown = c.onTextLine && !c.value.fields.isEmpty() &&
                               ValueFormat::number(table.value(r, c.value.fields.first())).value_or(0) != 0;
            texts << (shown ? ValueFormat::text(table, r, c.value) : QString());
            continue;
        }
        texts << ValueFormat::text(table, r, c.value);
    }
    return texts;
}

// The result is indexed by row, then column, the shape TableColumns::sizeByContent() takes.
QList<QStringList> TableBands::tableTexts(const QList<ColumnDef>& columns, const ReportTable& table,
                                          const QString& priceField) const {
    QList<QStringList> rows;
    rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        rows << rowTexts(columns, table, r, priceField);
    return rows;
}

QList<double> TableBands::sumsOf(const ReportTable& table, const QStringList& fields) {
    QList<double> sums(fields.size(), 0.0);
    addSums(table, fields, 0, table.rowCount(), sums);
    return sums;
}

// `sums` must already hold an entry per field. It is added to, not reset, so a running total can
// be built in parts: [0, 10) and then [10, 25) covers the first 25 rows.
void TableBands::addSums(const ReportTable& table, const QStringList& fields, int from, int to,
                         QList<double>& sums) {
    for (int k = 0; k < fields.size(); ++k) {
        const int c = table.indexOf(fields.at(k));
        if (c < 0) continue; // an absent field sums to 0
        for (int r = from; r < to; ++r)
            sums[k] += ValueFormat::number(table.value(r, c)).value_or(0.0);
    }
}

// Texts come back one per column, empty where there is no total. A field that no column shows is
// left out, and `first` equals the column count if that is true of them all.
QStringList TableBands::totalTexts(const QList<ColumnDef>& columns, const QStringList& fields,
                                   const QList<double>& sums, int* first) {
    QStringList texts(columns.size());
    int firstTotal = int(columns.size());
    for (int k = 0; k < fields.size(); ++k) {
        const int c = columnOfField(columns, fields.at(k));
        if (c < 0) continue;
        texts[c] = ValueFormat::numberText(sums.at(k), formatOfField(columns, fields.at(k)));
        firstTotal = std::min(firstTotal, c);
    }
    if (first) *first = firstTotal;
    return texts;
}

// Stricter than columnOfField(): a column showing a quantity together with its unit can hold the
// total, but does not lend its format, so the total shows in TotalFormat.
QString TableBands::formatOfField(const QList<ColumnDef>& columns, const QString& field) {
    for (const ColumnDef& c : columns) {
        if (c.value.fields.size() == 1 && c.value.fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return ValueFormat::isNumberFormat(c.value.format) ? c.value.format : TotalFormat;
    }
    return TotalFormat;
}

int TableBands::columnOfField(const QList<ColumnDef>& columns, const QString& field) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).value.fields.contains(field, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

} // namespace report::layout
