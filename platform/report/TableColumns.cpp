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
                                 const ContentRule& rule, double largest) {
    ContentSizing sizing(m_text, columns, bodyFont, boldFont, rule);
    m_columnWidths.clear();
    m_columnPoints.clear();
    if (sizing.description() < 0) {
        m_columnWidths = relativeWidths(columns);
        sizeColumns(
            columns, int(rows.size()), [&](int r, int i) { return rows.at(r).at(i); },
            [](int, int, double) { return false; }, totals);
        return;
    }
    const auto never = [](int, int, double) { return false; };
    sizing.addRows(
        0, int(rows.size()), [&](int r, int i) { return rows.at(r).at(i); }, never, never);
    sizing.sizes(totals, &m_columnWidths, &m_columnPoints, largest);
}

ContentSizing::ContentSizing(TextSetter& text, const QList<ColumnDef>& columns, const QFont& bodyFont,
                             const QFont& boldFont, const ContentRule& rule)
    : m_text(text), m_columns(columns), m_body(bodyFont), m_bold(boldFont), m_rule(rule) {
    for (int i = 0; i < columns.size(); ++i) {
        if (ValueFormat::isNumberFormat(columns.at(i).value.format)) continue;
        if (m_description < 0 || columns.at(i).width > columns.at(m_description).width) m_description = i;
    }
    for (int i = 0; i < columns.size(); ++i) {
        double word = 0;
        for (QStringView w : TextSetter::wordsOf(columns.at(i).title))
            word = std::max(word, m_text.metrics(m_bold).horizontalAdvance(w.toString()));
        m_titles << m_text.widestLine(columns.at(i).title, m_bold);
        // A figure column is as wide as its values and its heading's widest word at least (its
        // heading may run on over two rows, see sizes()); a text column as its heading at least.
        m_widest << (m_description >= 0 && isText(i) ? m_titles.last() : word);
        m_widestWord << (m_description >= 0 && isText(i) ? word : 0.0);
    }
}

void ContentSizing::addRows(int from, int to, const std::function<QString(int, int)>& textOf,
                            const std::function<bool(int, int, double)>& lineWithin,
                            const std::function<bool(int, int, double)>& wordsWithin) {
    // A text column's longest line counts only up to the page's width: past it nothing changes.
    const double page = m_text.page().width();
    for (int i = 0; i < m_widest.size(); ++i) {
        const bool text = m_description >= 0 && isText(i);
        for (int r = from; r < to; ++r) {
            const bool line = (text && m_widest.at(i) >= page) || lineWithin(r, i, m_widest.at(i));
            const bool words = !text || wordsWithin(r, i, m_widestWord.at(i));
            if (line && words) continue;
            const QString cell = textOf(r, i);
            if (!line) m_widest[i] = std::max(m_widest.at(i), m_text.widestLine(cell, m_body));
            if (words) continue;
            for (QStringView word : TextSetter::wordsOf(cell)) {
                // Most words are plainly narrower than the widest so far: only the others are measured.
                if (m_text.bodyAdvances().widthBound(word) <= m_widestWord.at(i)) continue;
                m_widestWord[i] =
                    std::max(m_widestWord.at(i), m_text.metrics(m_body).horizontalAdvance(word.toString()));
            }
        }
    }
}

void ContentSizing::sizes(const QStringList& totals, QList<double>* widths, QList<double>* points,
                          double largest) const {
    const int columns = int(m_widest.size());
    // What each column's texts need with its heading on one line, and with a figure column's heading
    // run on between its words.
    QList<double> runOn = m_widest;
    for (int i = 0; i < std::min<int>(columns, int(totals.size())); ++i)
        if (!totals.at(i).isEmpty())
            runOn[i] = std::max(runOn.at(i), m_text.widestLine(totals.at(i), m_bold));
    QList<double> oneLine = runOn;
    for (int i = 0; i < columns; ++i)
        oneLine[i] = std::max(oneLine.at(i), m_titles.at(i));
    QList<double> texts = oneLine;
    // What each column needs at the body's size; in a smaller size, in proportion (and a little more,
    // for the rounding of a font's smaller sizes).
    const double bodyPoints = m_body.pointSizeF();
    const double pad = 2 * m_text.cellPad() + m_text.mm(0.3);
    const auto scaled = [&](double width, double size) {
        return width * (size < bodyPoints ? size / bodyPoints * 1.03 : 1);
    };
    const auto need = [&](int i, double size) { return scaled(texts.at(i), size) + pad; };
    const double table = m_text.page().width();
    // The text columns need no more than their longest texts on one line, and are given at least
    // their widest words and `share` of the table where their texts need it.
    const auto fits = [&](double size) {
        double figures = 0, lines = 0, words = 0;
        for (int i = 0; i < columns; ++i) {
            if (!isText(i))
                figures += need(i, size);
            else {
                lines += need(i, size);
                words += scaled(m_widestWord.at(i), size) + pad;
            }
        }
        return figures <= table - std::max(words, std::min(lines, table * m_rule.share));
    };
    const double first = largest > 0 ? std::min(largest, bodyPoints) : bodyPoints;
    double size = first;
    while (!fits(size) && size > m_rule.least)
        size = std::max(size * 0.92, m_rule.least);
    // Where the text columns' longest lines do not fit beside the figures in the size found but
    // would in the body's size or a step or two smaller, the whole table takes that size: a row on
    // one line reads better than one run on. A figure column whose heading is wider than its values
    // may run the heading on over two rows, where that alone, or with the step, puts every text on
    // one line. Where no such size puts every text on one line, the figures' headings run on all the
    // same when the table is at its least size: the text columns then take the room they leave.
    if (m_rule.oneLineSteps) {
        const auto total = [&](double s) {
            double sum = 0;
            for (int i = 0; i < columns; ++i)
                sum += need(i, s);
            return sum;
        };
        if (total(size) > table) {
            bool found = false;
            for (double s = first; !found && s >= std::max(first * 0.84, m_rule.least); s *= 0.92) {
                for (const QList<double>* needs : {&oneLine, &runOn}) {
                    texts = *needs;
                    if (total(s) > table) continue;
                    size = s;
                    found = true;
                    break;
                }
            }
            if (!found) {
                texts = oneLine;
                if (!fits(size)) texts = runOn;
            }
        }
    }
    QList<double> sizesOf(columns, size);
    // The figures as wide as they need; the text columns the rest, shared as the definition shares
    // it, none wider than its longest text where another can take the room.
    QList<double> w(columns, 0.0);
    double rest = table;
    for (int i = 0; i < columns; ++i) {
        if (isText(i)) continue;
        w[i] = need(i, sizesOf.at(i));
        rest -= w.at(i);
    }
    QList<int> open;
    for (int i = 0; i < columns; ++i)
        if (isText(i)) open << i;
    while (!open.isEmpty()) {
        double weights = 0;
        for (const int i : open)
            weights += m_columns.at(i).width;
        QList<int> capped;
        for (const int i : open)
            if (open.size() > 1 && need(i, sizesOf.at(i)) < rest * m_columns.at(i).width / weights)
                capped << i;
        if (capped.isEmpty()) {
            for (const int i : open)
                w[i] = std::max(m_text.mm(10), rest * m_columns.at(i).width / weights);
            break;
        }
        for (const int i : capped) {
            w[i] = need(i, sizesOf.at(i));
            rest -= w.at(i);
            open.removeOne(i);
        }
    }
    // A text column whose widest word it does not hold even in the least size is written smaller,
    // down to the readable size, rather than break the word.
    for (int i = 0; i < columns; ++i) {
        if (!isText(i) || m_widestWord.at(i) <= 0) continue;
        const double inner = std::max(1.0, w.at(i) - 2 * m_text.cellPad());
        double& own = sizesOf[i];
        while (own > ReadablePoints && scaled(m_widestWord.at(i), own) > inner)
            own = std::max(own * 0.92, ReadablePoints);
    }
    *widths = w;
    *points = sizesOf;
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
