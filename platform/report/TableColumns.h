#pragma once

// The columns of a table (a list, a document's lines): their widths, shared out as the definition
// says or sized by what they hold, and one size for each column's heading, rows and totals.

#include "TextSetter.h"

#include <functional>

namespace report::layout {

// How a table sized by its content (see TableColumns::sizeByContent()) is made smaller: always the
// whole table, headings and rows in one size. Its text columns are given at least their widest word
// and, where their texts need it, `share` of the table; where the other columns at the body's size
// leave them less, the whole table takes one smaller size, down to `least`. With `oneLineSteps`, where
// every text would stand on one line a step or two smaller, the table takes that size.
struct ContentRule {
    double share = 0.4;
    double least = ReadablePoints;
    bool oneLineSteps = true;
};

// A list sized by its content: its description has 40 % of the table where its texts need it, the
// whole list never under 7.5 points.
inline constexpr ContentRule ListRule{.share = 0.4, .least = LeastDocumentPoints, .oneLineSteps = true};
// A document's lines: the body's size wherever the description keeps a quarter of the table, a long
// code taking the width it needs; else one step smaller, never under 7.5 points, whatever the lines.
inline constexpr ContentRule DocumentRule{.share = 0.25, .least = LeastDocumentPoints, .oneLineSteps = false};

// One size for each column of a table, worked out row after row as the rows come (see
// TableColumns::sizeColumns()): each column starts at the body's size, made smaller for the words of
// its heading, then for its rows in their order, then for its total.
class ColumnSizing {
public:
    // The columns of the given cells' widths, sized for their headings.
    ColumnSizing(TextSetter& text, const QList<ColumnDef>& columns, const QList<QRectF>& cells);

    // Sizes the columns for rows [from, to): their cell texts `textOf(row, column)`; a cell for which
    // `plainlyFits(row, column, width)` is true is passed over without its text being made.
    void addRows(int from, int to, const std::function<QString(int, int)>& textOf,
                 const std::function<bool(int, int, double)>& plainlyFits);
    // The sizes for the rows added so far, before the totals.
    const QList<double>& points() const { return m_points; }
    // The sizes once every row is added: made smaller for the totals, each column under the
    // readable size counted as shortened on the setter.
    QList<double> finish(const QStringList& totals);

private:
    // Makes the size of `column` smaller, by the steps that shrink a figure, until `text` fits whole.
    void holdWhole(int column, const QString& text, const QFont& base);

    TextSetter& m_text;
    QList<double> m_inner; // each column's width inside its padding
    QList<double> m_points;
};

// A table's columns sized by what they hold (see TableColumns::sizeByContent()), worked out row
// after row as the rows come: what each column's texts need is kept as the widest seen so far, and the
// widths and sizes follow from it whenever they are asked for.
class ContentSizing {
public:
    ContentSizing(TextSetter& text, const QList<ColumnDef>& columns, const QFont& bodyFont,
                  const QFont& boldFont, const ContentRule& rule);

    // The description: the widest text column the definition names; -1 where every column holds figures.
    int description() const { return m_description; }

    // Measures rows [from, to): their cell texts `textOf(row, column)`. A cell for which
    // `lineWithin(row, column, width)` says its line is no wider than `width` at the body's size (or,
    // in a text column, `wordsWithin` says so of each of its words) is passed over without its text
    // being made.
    void addRows(int from, int to, const std::function<QString(int, int)>& textOf,
                 const std::function<bool(int, int, double)>& lineWithin,
                 const std::function<bool(int, int, double)>& wordsWithin);

    // The columns' widths and sizes for the rows measured so far and the totals' texts (none before
    // the last row); the table no larger than `largest` points where it is given.
    void sizes(const QStringList& totals, QList<double>* widths, QList<double>* points,
               double largest = 0) const;

private:
    bool isText(int column) const { return column == m_description || m_columns.at(column).fill; }

    TextSetter& m_text;
    const QList<ColumnDef>& m_columns;
    QFont m_body, m_bold;
    ContentRule m_rule;
    int m_description = -1;
    QList<double> m_titles; // each column's heading on one line, in bold
    // Each column's widest line at the body's size and its heading's widest word in bold (a text
    // column's heading on one line)
    QList<double> m_widest;
    QList<double> m_widestWord; // a text column's widest word
};

class TableColumns {
public:
    explicit TableColumns(TextSetter& text);

    // The size and the width of each column of the table being laid out.
    const QList<double>& points() const { return m_columnPoints; }
    const QList<double>& widths() const { return m_columnWidths; }
    void set(const QList<double>& widths, const QList<double>& points) {
        m_columnWidths = widths;
        m_columnPoints = points;
    }
    void setWidths(const QList<double>& widths) { m_columnWidths = widths; }

    // The columns' widths as the definition shares the page's width out among them.
    QList<double> relativeWidths(const QList<ColumnDef>& columns) const;

    // The cells of a band, one per column of the given widths.
    static QList<QRectF> columnCells(const QList<double>& widths, const QRectF& band);

    QList<QRectF> tableCells() const;

    // The columns of a table sized by what they hold, as a firm's invoice is (a document's lines, a
    // list that asks for it): each column but the description as wide as its heading and its widest
    // value need on one line in `bodyFont`'s size (a long code takes the width it needs), the
    // description (the widest text column the definition names) all the rest; the whole table in one
    // size, made smaller as `rule` says (see ContentRule), and no larger than `largest` points where
    // it is given.
    void sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                       const QStringList& totals, const QFont& bodyFont, const QFont& boldFont,
                       const ContentRule& rule, double largest = 0);

    // The texts of a row of cells, each set in its column's size (see sizeColumns()): on one line
    // where it fits, else a text runs on over more lines, broken between words; nothing is written
    // smaller on its own. A word that the column holds not even in the readable size is broken, and
    // counts as shortened.
    QList<Fit> fitColumns(const QList<ColumnDef>& columns, const QStringList& texts, const QFont& font);

    // One size for each column of a table, its heading, rows and totals alike: the body's size, made
    // smaller only for a column where a figure (or a word of the heading) would not fit on one line,
    // or a word of its rows (a code, a tax code, an e-mail) would have to be broken, and then the
    // same for the whole column. For a word the column is made smaller down to the readable size
    // only: a word that does not fit even there is broken (see fitColumns()). The rows are `rowCount`,
    // their cell texts `textOf(row, column)`; a cell for which `plainlyFits(row, column, width)` is
    // true holds nothing wider than its column at the body's size, and is passed over without its
    // text being made.
    void sizeColumns(const QList<ColumnDef>& columns, int rowCount,
                     const std::function<QString(int, int)>& textOf,
                     const std::function<bool(int, int, double)>& plainlyFits, const QStringList& totals);

private:
    TextSetter& m_text;
    QList<double> m_columnPoints; // the size of each column of the table being laid out
    QList<double> m_columnWidths; // and its width
};

} // namespace report::layout
