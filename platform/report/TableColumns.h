#pragma once

// The columns of a table (a list, a document's lines): their widths, shared out as the definition
// says or sized by what they hold, and one size for each column's heading, rows and totals.

#include "TextSetter.h"

#include <QSet>
#include <functional>

namespace report::layout {

// The least part of a table that its description is given where its texts need it (see
// sizeByContent()): in a document's lines, and in a list (whose figures are more, and whose columns
// are made smaller all together, the description too, so that the list reads in one size).
inline constexpr double DescriptionShare = 0.4;
inline constexpr double ListDescriptionShare = 0.3;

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

// What the texts of a table sized by its content need (see TableColumns::sizeByContent()), gathered row
// after row as the rows come: each column's widest line at the body's size, and the words of the
// description that may have to be kept whole. Given a bound on the texts' widths (WidthBound at the
// body's size), a text plainly no wider than its column's widest so far is not measured, and of the
// description's words only those near the widest are kept: a word well narrower than another fits
// wherever that one does.
class ContentNeeds {
public:
    ContentNeeds(TextSetter& text, const QList<ColumnDef>& columns, const QFont& bodyFont,
                 const WidthBound* bound = nullptr);

    // The description of a table sized by its content: the widest (by `width`) text column the
    // definition names; -1 when every column is a figure.
    static int descriptionOf(const QList<ColumnDef>& columns);

    // Takes the texts of one row, one per column.
    void addRow(const QStringList& texts);
    int description() const { return m_description; }
    // Each column's widest line at the body's size over the rows taken.
    const QList<double>& widest() const { return m_widest; }
    // The description's words that may decide its size (every one where no bound is given).
    const QSet<QString>& longWords() const { return m_words; }

private:
    TextSetter& m_text;
    QFont m_body;
    const WidthBound* m_bound;
    int m_description;
    QList<double> m_widest;
    QSet<QString> m_words;
    double m_widestWord = 0; // the largest bound of a word kept
    double m_prunedAt = 0;   // the largest bound when the words were last pruned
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
    // longest text or `share` of the table, they are set smaller together, down to the
    // readable size (with them the description, where `oneSize`). In the description a word wider
    // than the column makes it smaller, as in a list (see sizeColumns()).
    void sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                       const QStringList& totals, const QFont& bodyFont, const QFont& boldFont, double share,
                       bool oneSize);
    // The same from what the rows' texts need, gathered as they come; the table has a description.
    void sizeByContent(const QList<ColumnDef>& columns, const ContentNeeds& needs, const QStringList& totals,
                       const QFont& bodyFont, const QFont& boldFont, double share, bool oneSize);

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
