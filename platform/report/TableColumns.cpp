#include "TableColumns.h"

#include "ValueFormat.h"

#include <algorithm>

namespace report::layout {

TableColumns::TableColumns(TextSetter& text) : m_text(text) {}

QList<double> TableColumns::relativeWidths(const QList<ColumnDef>& columns) const {
    double total = 0;
    for (const ColumnDef& c : columns)
        total += c.width;
    QList<double> widths;
    for (const ColumnDef& c : columns)
        widths << m_text.page().width() * c.width / total;
    return widths;
}

QList<QRectF> TableColumns::columnCells(const QList<double>& widths, const QRectF& band) {
    QList<QRectF> cells;
    double x = band.left();
    for (const double w : widths) {
        cells << QRectF(x, band.top(), w, band.height());
        x += w;
    }
    return cells;
}

QList<QRectF> TableColumns::tableCells() const {
    return columnCells(m_columnWidths, QRectF(m_text.page().left(), 0, m_text.page().width(), 1));
}

void TableColumns::sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                                 const QStringList& totals, const QFont& bodyFont, const QFont& boldFont,
                                 double share) {
    int description = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (ValueFormat::isNumberFormat(columns.at(i).value.format)) continue;
        if (description < 0 || columns.at(i).width > columns.at(description).width) description = i;
    }
    m_columnWidths.clear();
    m_columnPoints.clear();
    if (description < 0) {
        m_columnWidths = relativeWidths(columns);
        sizeColumns(
            columns, int(rows.size()), [&](int r, int i) { return rows.at(r).at(i); },
            [](int, int, double) { return false; }, totals);
        return;
    }
    // What each column's texts need at the body's size; in a smaller size, in proportion (and a
    // little more, for the rounding of a font's smaller sizes).
    QList<double> texts;
    for (int i = 0; i < columns.size(); ++i) {
        double w = m_text.widestLine(columns.at(i).title, boldFont);
        for (const QStringList& row : rows)
            w = std::max(w, m_text.widestLine(row.at(i), bodyFont));
        if (i < totals.size()) w = std::max(w, m_text.widestLine(totals.at(i), boldFont));
        texts << w;
    }
    const double bodyPoints = bodyFont.pointSizeF();
    const auto needs = [&](double points) {
        const double scale = points < bodyPoints ? points / bodyPoints * 1.03 : 1;
        QList<double> widths;
        for (const double w : texts)
            widths << w * scale + 2 * m_text.cellPad() + m_text.mm(0.3);
        return widths;
    };

    const double table = m_text.page().width();
    const auto room = [&](const QList<double>& widths) {
        return std::min(widths.at(description), table * share);
    };
    const auto othersOf = [&](const QList<double>& widths) {
        double sum = 0;
        for (int i = 0; i < widths.size(); ++i)
            if (i != description) sum += widths.at(i);
        return sum;
    };
    double points = bodyPoints;
    QList<double> widths = needs(points);
    const auto fits = [&](const QList<double>& w) { return othersOf(w) <= table - room(w); };
    m_columnPoints = QList<double>(columns.size(), bodyPoints);
    if (!fits(widths)) {
        // Where one column (a long code) keeps the others from fitting, it alone is written smaller,
        // down to the readable size; else the whole table, description included, takes one smaller
        // size, so that a row never mixes more than two.
        int widest = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (i != description && (widest < 0 || texts.at(i) > texts.at(widest))) widest = i;
        const QList<double> atBody = widths;
        double alone = bodyPoints;
        while (!fits(widths) && alone > ReadablePoints) {
            alone = std::max(alone * 0.92, ReadablePoints);
            widths[widest] = needs(alone).at(widest);
        }
        if (fits(widths)) {
            m_columnPoints[widest] = alone;
        } else {
            widths = atBody;
            while (!fits(widths) && points > ReadablePoints) {
                points = std::max(points * 0.92, ReadablePoints);
                widths = needs(points);
            }
            m_columnPoints.fill(points);
        }
    }
    widths[description] = std::max(m_text.mm(10), table - othersOf(widths));
    m_columnWidths = widths;
    const double inner = std::max(1.0, widths.at(description) - 2 * m_text.cellPad());
    double size = m_columnPoints.at(description);
    for (const QString& word : columns.at(description).title.split(u' ', Qt::SkipEmptyParts))
        size = m_text.keepWhole(word, inner, boldFont, size);
    for (const QStringList& row : rows)
        for (QStringView word : TextSetter::wordsOf(row.at(description)))
            size = m_text.keepWhole(word, inner, bodyFont, size);
    m_columnPoints[description] = size;
}

QList<Fit> TableColumns::fitColumns(const QList<ColumnDef>& columns, const QStringList& texts,
                                    const QFont& font) {
    const QList<QRectF> cells = tableCells();
    QList<Fit> fits;
    for (int i = 0; i < columns.size(); ++i) {
        QFont f = font;
        if (i < m_columnPoints.size()) f.setPointSizeF(m_columnPoints.at(i));
        fits << m_text.setIn(texts.at(i), cells.at(i).width(), f);
    }
    return fits;
}

void TableColumns::sizeColumns(const QList<ColumnDef>& columns, int rowCount,
                               const std::function<QString(int, int)>& textOf,
                               const std::function<bool(int, int, double)>& plainlyFits,
                               const QStringList& totals) {
    ColumnSizing sizing(m_text, columns, tableCells());
    sizing.addRows(0, rowCount, textOf, plainlyFits);
    m_columnPoints = sizing.finish(totals);
}

ColumnSizing::ColumnSizing(TextSetter& text, const QList<ColumnDef>& columns, const QList<QRectF>& cells)
    : m_text(text) {
    for (int i = 0; i < columns.size(); ++i) {
        m_inner << std::max(1.0, cells.at(i).width() - 2 * m_text.cellPad());
        m_points << m_text.fonts().body.pointSizeF();
        for (const QString& word : columns.at(i).title.split(u' ', Qt::SkipEmptyParts))
            holdWhole(i, word, m_text.fonts().bold);
    }
}

void ColumnSizing::holdWhole(int column, const QString& text, const QFont& base) {
    double& size = m_points[column];
    QFont f = base;
    f.setPointSizeF(size);
    while (size > 1 && !m_text.fitsIn(f, text, m_inner.at(column))) {
        size *= 0.92;
        f.setPointSizeF(size);
    }
}

void ColumnSizing::addRows(int from, int to, const std::function<QString(int, int)>& textOf,
                           const std::function<bool(int, int, double)>& plainlyFits) {
    for (int i = 0; i < m_points.size(); ++i) {
        const double inner = m_inner.at(i);
        for (int r = from; r < to; ++r) {
            if (plainlyFits(r, i, inner)) continue;
            const QString text = textOf(r, i);
            if (isFigure(text) && !text.contains(u'\n')) {
                holdWhole(i, text, m_text.fonts().body);
                continue;
            }
            for (QStringView word : TextSetter::wordsOf(text)) {
                // Most words are plainly narrower than the column: only the others are measured.
                if (m_text.bodyAdvances().widthBound(word) <= inner) continue;
                m_points[i] = m_text.keepWhole(word, inner, m_text.fonts().body, m_points.at(i));
            }
        }
    }
}

QList<double> ColumnSizing::finish(const QStringList& totals) {
    for (int i = 0; i < m_points.size(); ++i) {
        if (i < totals.size() && !totals.at(i).isEmpty()) holdWhole(i, totals.at(i), m_text.fonts().bold);
        if (m_points.at(i) < ReadablePoints) m_text.countShortened();
    }
    return m_points;
}

} // namespace report::layout
