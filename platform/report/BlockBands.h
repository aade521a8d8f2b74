#pragma once

// Label/value lines in blocks side by side, as a firm's papers set a document's header and footer:
// each section (or line marked as a block) starts a block; blocks stand `columns` to a band, a wide
// block takes a band of its own; a block may hold a small table (a VAT summary).

#include "Band.h"
#include "ReportTable.h"
#include "TextSetter.h"

#include <optional>

namespace report::layout {

class BlockBands {
public:
    BlockBands(TextSetter& text, BandList& bands);

    // Label/value lines in blocks side by side: each section (or line marked as a block) starts a
    // block; blocks stand `columns` to a band, each as wide as its share of the page, and a wide block
    // takes a band of its own, its lines in `columns` columns. A band is as high as its highest block.
    void addBlocks(const FieldList& fields, const ReportTable& table, int r);

    // The room between a block's lines, under its heading and under a band, as a part of the usual
    // (a document laid out tighter).
    void setSpacing(double spacing) { m_spacing = spacing; }

private:
    struct BlockLine {
        QString label, value;
        Align align = Align::Left;
    };

    // A section and its lines (or lines marked as a block of their own), as the definition lists them,
    // with the table it may hold (its headings, and the texts of the rows that print).
    struct Block {
        QString title;
        bool wide = false;
        double width = 1;
        QList<BlockLine> lines;
        const BlockTable* table = nullptr;
        QList<QStringList> tableRows;
    };

    // A line set in its column: the label beside its value.
    struct SetLine {
        Fit label, value;
        Qt::Alignment align;
        double height = 0;
    };

    // A column of a block: where it stands in the band, how wide its labels are, and its lines.
    struct SetColumn {
        double left = 0, width = 0, labelWidth = 0;
        QList<SetLine> lines;
        double height = 0;
    };

    // A block's table: each column's place and alignment, its headings and its rows.
    struct SetTable {
        QList<double> lefts, widths;
        QList<Qt::Alignment> aligns;
        QList<Fit> headings;
        QList<QList<Fit>> rows;
        double headingHeight = 0, rowHeight = 0, height = 0;
    };

    struct SetBlock {
        double left = 0, width = 0;
        std::optional<Fit> title;
        double titleHeight = 0;
        std::optional<SetTable> table;
        QList<SetColumn> columns;
    };

    double blockGap() const { return m_text.mm(4); }

    // Whether a value leaves its row of a block's table out: Null, 0 or empty.
    static bool blank(const QVariant& value);

    static QList<Block> blocksOf(const FieldList& fields, const ReportTable& table, int r);

    // The labels' width in a column of label/value lines `width` wide: as wide as the widest of them
    // needs, but no wider than the values leave free or, where they need it, than about half the
    // column.
    double labelWidthOf(const QList<BlockLine>& lines, double width) const;

    // The size, at most `font`'s, in which every word of `texts` fits `width` whole (down to the
    // least size of a document): one block's labels, or its values, are all set in it.
    double blockPoints(const QStringList& texts, double width, const QFont& font) const;

    // A column of label/value lines `width` wide from `left`, its labels `labelWidth` wide, in the
    // block's fonts.
    SetColumn setColumn(const QList<BlockLine>& lines, double left, double width, double labelWidth,
                        const QFont& labelFont, const QFont& valueFont);

    // What each column of a block's table needs: its heading and its widest value, and a little more.
    QList<double> tableNeeds(const Block& block) const;

    // The width a block needs for each of its lines to stand on one line: its labels' and its values'
    // widest, its title, its table.
    double blockNeed(const Block& block) const;

    // A block's table at most `width` wide: each column as wide as its heading and its widest value
    // need, and a little more; figures right-aligned under their headings.
    SetTable setTable(const Block& block, double width);

    // A block set `width` wide from `left`: its heading across it, its table, and its lines in
    // `columns` columns, filled one after the other so that they read in their order; its labels in
    // one size, and its values in one size.
    SetBlock setBlock(const Block& block, double left, double width, int columns);

    // The height a block set takes: its heading, its table and its tallest column.
    static double heightOf(const SetBlock& block);

    void paintBlocks(QPainter& p, const QRectF& band, const QList<SetBlock>& blocks) const;

    void paintTable(QPainter& p, const QPointF& at, double width, const SetTable& t) const;

    // Vertical room of `millimetres` at the spacing set.
    double vertical(double millimetres) const { return m_text.mm(millimetres) * m_spacing; }

    TextSetter& m_text;
    BandList& m_bands;
    double m_spacing = 1;
};

} // namespace report::layout
