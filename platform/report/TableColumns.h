#pragma once

// The columns of a table (a list, a document's lines): their widths, shared out as the definition
// says or sized by what they hold, and one size for each column's heading, rows and totals.

#include "TextSetter.h"

#include <functional>

namespace report::layout {

// The least part of a table that its description (with a list's other text columns) is given where
// its texts need it (see sizeByContent()): in a document's lines and in a list sized by its content.
inline constexpr double DescriptionShare = 0.4;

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
                  const QFont& boldFont, double share);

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
    // the last row).
    void sizes(const QStringList& totals, QList<double>* widths, QList<double>* points) const;

private:
    bool isText(int column) const { return column == m_description || m_columns.at(column).fill; }

    TextSetter& m_text;
    const QList<ColumnDef>& m_columns;
    QFont m_body, m_bold;
    double m_share;
    int m_description = -1;
    QList<double> m_widest;     // each column's widest line at the body's size, its heading's in bold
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
    // value need on one line in `bodyFont`'s size, the description (the widest text column the
    // definition names) all the rest. Where those columns would leave the description less than its
    // longest text or `share` of the table, the widest of them alone (a long code) is set a step or
    // two smaller where that is enough; else the whole table, description included, takes one smaller
    // size, down to the readable size. Where the text columns' longest lines would fit beside the
    // figures a step or two smaller, the whole table takes that size. In a text column a word wider
    // than the column makes it smaller, down to the readable size.
    void sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                       const QStringList& totals, const QFont& bodyFont, const QFont& boldFont, double share);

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
