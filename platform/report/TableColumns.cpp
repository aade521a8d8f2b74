#include "TableColumns.h"

#include "ValueFormat.h"

#include <algorithm>
#include <cmath>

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

ContentNeeds::ContentNeeds(TextSetter& text, const QList<ColumnDef>& columns, const QFont& bodyFont,
                           const WidthBound* bound)
    : m_text(text), m_body(bodyFont), m_bound(bound), m_description(descriptionOf(columns)),
      m_widest(columns.size(), 0.0) {}

int ContentNeeds::descriptionOf(const QList<ColumnDef>& columns) {
    int description = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (ValueFormat::isNumberFormat(columns.at(i).value.format)) continue;
        if (description < 0 || columns.at(i).width > columns.at(description).width) description = i;
    }
    return description;
}

void ContentNeeds::addRow(const QStringList& texts) {
    for (int i = 0; i < m_widest.size(); ++i) {
        const QString& text = texts.at(i);
        // A text plainly no wider than the widest so far needs no measuring (a line break has no bound).
        if (!m_bound || m_bound->widthBound(text) > m_widest.at(i))
            m_widest[i] = std::max(m_widest.at(i), m_text.widestLine(text, m_body));
    }
    if (m_description < 0) return;
    for (QStringView word : TextSetter::wordsOf(texts.at(m_description))) {
        if (m_bound) {
            const double bound = m_bound->widthBound(word);
            if (bound < 0.8 * m_widestWord) continue;
            if (std::isfinite(bound)) m_widestWord = std::max(m_widestWord, bound);
        }
        m_words.insert(word.toString());
        // The words kept earlier that are now well narrower than the widest go.
        if (m_bound && m_words.size() > 64 && m_widestWord > m_prunedAt) {
            m_words.removeIf([&](const QString& w) { return m_bound->widthBound(w) < 0.8 * m_widestWord; });
            m_prunedAt = m_widestWord;
        }
    }
}

void TableColumns::sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                                 const QStringList& totals, const QFont& bodyFont, const QFont& boldFont,
                                 double share, bool oneSize) {
    if (ContentNeeds::descriptionOf(columns) < 0) {
        m_columnWidths = relativeWidths(columns);
        sizeColumns(
            columns, int(rows.size()), [&](int r, int i) { return rows.at(r).at(i); },
            [](int, int, double) { return false; }, totals);
        return;
    }
    ContentNeeds needs(m_text, columns, bodyFont);
    for (const QStringList& row : rows)
        needs.addRow(row);
    sizeByContent(columns, needs, totals, bodyFont, boldFont, share, oneSize);
}

void TableColumns::sizeByContent(const QList<ColumnDef>& columns, const ContentNeeds& needs,
                                 const QStringList& totals, const QFont& bodyFont, const QFont& boldFont,
                                 double share, bool oneSize) {
    const int description = needs.description();
    m_columnWidths.clear();
    m_columnPoints.clear();
    // What each column's texts need at the body's size; in a smaller size, in proportion (and a
    // little more, for the rounding of a font's smaller sizes).
    QList<double> texts;
    for (int i = 0; i < columns.size(); ++i) {
        double w = std::max(m_text.widestLine(columns.at(i).title, boldFont), needs.widest().at(i));
        if (i < totals.size()) w = std::max(w, m_text.widestLine(totals.at(i), boldFont));
        texts << w;
    }
    const double bodyPoints = bodyFont.pointSizeF();
    const auto needed = [&](double points) {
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
    QList<double> widths = needed(points);
    // The description needs no more than its longest text on one line.
    while (othersOf(widths) > table - room(widths) && points > ReadablePoints) {
        points = std::max(points * 0.92, ReadablePoints);
        widths = needed(points);
    }
    widths[description] = std::max(m_text.mm(10), table - othersOf(widths));
    m_columnWidths = widths;
    for (int i = 0; i < columns.size(); ++i)
        m_columnPoints << (i == description && !oneSize ? bodyPoints : points);
    const double inner = std::max(1.0, widths.at(description) - 2 * m_text.cellPad());
    double size = m_columnPoints.at(description);
    for (const QString& word : columns.at(description).title.split(u' ', Qt::SkipEmptyParts))
        size = m_text.keepWhole(word, inner, boldFont, size);
    for (const QString& word : needs.longWords())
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
