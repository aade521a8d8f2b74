/*
 * Turns one record's labelled fields and small tables into bands of blocks set side by side, and
 * draws them when their page is painted. addBlocks() groups the fields into blocks, chooses the
 * blocks' widths, sets their texts and adds the bands to the shared BandList. Heights are fixed at
 * that moment with the spacing then in force, so setSpacing() has to come first. Painting works
 * from the stored positions and heights: the paint methods must move down by exactly the room the
 * setting methods counted, or blocks overlap or run out of their band.
 */
#include "BlockBands.h"

#include "ValueFormat.h"

#include <QPainter>
#include <algorithm>

namespace report::layout {

// Both are kept by reference, so they must outlive this object.
BlockBands::BlockBands(TextSetter& text, BandList& bands) : m_text(text), m_bands(bands) {}

// Numbers are tested before text, so a figure of 0 is blank however its format would print it;
// text made of spaces alone is blank too.
bool BlockBands::blank(const QVariant& value) {
    if (value.isNull()) return true;
    if (const std::optional<double> n = ValueFormat::number(value)) return *n == 0;
    return value.toString().trimmed().isEmpty();
}

// The blocks point into `fields` for their tables and may be used only while it lives. The first
// field opens a block even when not marked as one; an unmarked field after it joins the block
// before, whose title, wide flag and width stay those of the field that opened it.
QList<BlockBands::Block> BlockBands::blocksOf(const FieldList& fields, const ReportTable& table, int r) {
    QList<Block> blocks;
    for (const FieldDef& f : fields) {
        if (f.block || blocks.isEmpty())
            blocks << Block{.title = f.section, .wide = f.wide, .width = f.width, .lines = {}};
        if (!f.table.columns.isEmpty()) {
            Block& b = blocks.last();
            b.table = &f.table;
            for (const QStringList& row : f.table.rows) {
                // A row is left out only when all its fields are blank: 0 and 0 drop it, 0 and
                // 12.5 keep it. all_of is also true of a row naming no fields, so that one is
                // dropped as well.
                if (std::all_of(row.begin(), row.end(),
                                [&](const QString& field) { return blank(table.value(r, field)); }))
                    continue;
                QStringList texts;
                // Field c takes the format of column c, and tableNeeds() and setTable() later read
                // one text for each column, so a row must name exactly as many fields as the table
                // has columns.
                for (int c = 0; c < row.size(); ++c) {
                    ValueDef value;
                    value.fields = {row.at(c)};
                    value.format = f.table.columns.at(c).value.format;
                    texts << ValueFormat::text(table, r, value);
                }
                b.tableRows << texts;
            }
        }
        // A field with no value fields adds no line, even if it has a label; it can still open a
        // block or bring a table.
        if (f.value.fields.isEmpty()) continue;
        const QString value = ValueFormat::text(table, r, f.value);
        // A line with neither label nor value (a summary row not filled) leaves no empty line.
        if (f.label.isEmpty() && value.isEmpty()) continue;
        blocks.last().lines << BlockLine{f.label, value, f.align};
    }
    return blocks;
}

// Measures labels and values unwrapped, padding included. In a column 200 wide with labels needing
// 100, a widest value of 80 leaves 120, so the labels get their 100; a widest value of 150 leaves
// only 50, so the limit becomes 45% of the column and they get 90. With no labels the result is 0
// and the values have the whole column.
double BlockBands::labelWidthOf(const QList<BlockLine>& lines, double width) const {
    double labelWidth = 0, widestValue = 0;
    for (const BlockLine& l : lines) {
        if (!l.label.isEmpty())
            labelWidth =
                std::max(labelWidth, m_text.metrics(m_text.fonts().blockBody).horizontalAdvance(l.label) +
                                         2 * m_text.cellPad());
        widestValue =
            std::max(widestValue, m_text.metrics(m_text.fonts().blockBold).horizontalAdvance(l.value) +
                                      2 * m_text.cellPad());
    }
    return std::min(labelWidth, std::max(width * 0.45, width - widestValue));
}

// The size reached for one word is the starting point for the next, so the result suits the whole
// list of texts and not just the last of them.
double BlockBands::blockPoints(const QStringList& texts, double width, const QFont& font) const {
    const double inner = std::max(1.0, width - 2 * m_text.cellPad());
    double size = font.pointSizeF();
    for (const QString& text : texts) {
        // Each word whole (a figure is one), down to the least size of a document; a figure wider
        // still is made smaller alone.
        for (QStringView word : TextSetter::wordsOf(text))
            size = std::max(LeastDocumentPoints, m_text.keepWhole(word, inner, font, size));
    }
    return size;
}

BlockBands::SetColumn BlockBands::setColumn(const QList<BlockLine>& lines, double left, double width,
                                            double labelWidth, const QFont& labelFont,
                                            const QFont& valueFont) {
    SetColumn c{.left = left, .width = width, .labelWidth = labelWidth, .lines = {}, .height = 0};
    for (const BlockLine& l : lines) {
        SetLine set{.label = m_text.setIn(l.label, c.labelWidth, labelFont),
                    .value = m_text.setIn(l.value, width - c.labelWidth, valueFont),
                    .align = alignmentOf(l.align),
                    .height = 0};
        // A line is as high as the taller of its two sides, and never lower than one line of body
        // text, so a line with an empty side still keeps its room. The sum in c.height is what
        // paintBlocks() moves down by.
        set.height = std::max({set.label.height, set.value.height,
                               m_text.metrics(m_text.fonts().blockBody).height()}) +
                     vertical(0.5);
        c.height += set.height;
        c.lines << set;
    }
    return c;
}

// Headings are measured in the body font and values in the bold one, the same fonts setTable()
// sets them in; the two must change together, or a column that should fit would wrap.
QList<double> BlockBands::tableNeeds(const Block& block) const {
    const QList<ColumnDef>& columns = block.table->columns;
    QList<double> needs;
    for (int c = 0; c < columns.size(); ++c) {
        double w = m_text.metrics(m_text.fonts().blockBody).horizontalAdvance(columns.at(c).title);
        for (const QStringList& row : block.tableRows)
            w = std::max(w, m_text.metrics(m_text.fonts().blockBold).horizontalAdvance(row.at(c)));
        needs << w + 2 * m_text.cellPad() + m_text.mm(0.3);
    }
    return needs;
}

// The widest label and the widest value are added even when they come from different lines,
// because all lines share one split between labels and values: 30 + 20 on one line and 10 + 70 on
// another need 100, not 80.
double BlockBands::blockNeed(const Block& block) const {
    double need = 0;
    if (!block.title.isEmpty())
        need =
            m_text.metrics(m_text.fonts().blockTitle).horizontalAdvance(block.title) + 2 * m_text.cellPad();
    if (block.table) {
        double table = 0;
        for (const double w : tableNeeds(block))
            table += w;
        need = std::max(need, table);
    }
    double labels = 0, values = 0;
    for (const BlockLine& l : block.lines) {
        if (!l.label.isEmpty())
            labels =
                std::max(labels, m_text.widestLine(l.label, m_text.fonts().blockBody) + 2 * m_text.cellPad());
        values =
            std::max(values, m_text.widestLine(l.value, m_text.fonts().blockBold) + 2 * m_text.cellPad());
    }
    return std::max(need, labels + values + m_text.mm(0.3));
}

BlockBands::SetTable BlockBands::setTable(const Block& block, double width) {
    SetTable t;
    const QList<ColumnDef>& columns = block.table->columns;
    const QList<double> needs = tableNeeds(block);
    double total = 0;
    for (const double w : needs)
        total += w;
    // The room left goes to the columns, a little each, so that the figures stay close together.
    const double extra =
        std::min(m_text.mm(8), std::max(0.0, width - total) / std::max<qsizetype>(1, columns.size()));
    double x = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const double w = total > width ? needs.at(c) * width / total : needs.at(c) + extra;
        t.lefts << x;
        t.widths << w;
        t.aligns << alignmentOf(columns.at(c).align);
        x += w;
        t.headings << m_text.setIn(columns.at(c).title, w, m_text.fonts().blockBody);
        t.headingHeight = std::max(t.headingHeight, t.headings.last().height + vertical(0.9));
    }
    for (const QStringList& row : block.tableRows) {
        QList<Fit> fits;
        for (int c = 0; c < columns.size(); ++c) {
            fits << m_text.setIn(row.at(c), t.widths.at(c), m_text.fonts().blockBold);
            t.rowHeight = std::max(t.rowHeight, fits.last().height + vertical(0.9));
        }
        t.rows << fits;
    }
    // All rows share the height of the tallest cell, which lets paintTable() step by one figure; a
    // table whose texts are all empty still gets a full line for each row.
    t.rowHeight = std::max(t.rowHeight, m_text.metrics(m_text.fonts().blockBold).height() + vertical(0.9));
    t.height = t.headingHeight + t.rowHeight * t.rows.size() + vertical(0.9);
    return t;
}

// `columns` must be at least 1, since the width is divided by it. `left` is counted from the
// band's left edge, and so are the places of the columns.
BlockBands::SetBlock BlockBands::setBlock(const Block& block, double left, double width, int columns) {
    SetBlock b{
        .left = left, .width = width, .title = std::nullopt, .titleHeight = 0, .table = {}, .columns = {}};
    if (!block.title.isEmpty()) {
        b.title = m_text.fit(block.title, width, m_text.fonts().blockTitle);
        b.titleHeight = b.title->height + vertical(1.0);
    }
    if (block.table) b.table = setTable(block, width);
    // Rounded up: 5 lines in 2 columns make 3 and 2. The cap on the starts below leaves a last
    // column empty when the lines run out: 4 lines in 3 columns start at 0, 2 and 4, with the end
    // at 4.
    const qsizetype perColumn = (block.lines.size() + columns - 1) / std::max(1, columns);
    const double columnWidth = (width - (columns - 1) * blockGap()) / columns;
    // The lines read down the columns one after the other, as many to a column; of two columns, the
    // first ends where the taller of them is lowest (a value that runs on over more lines takes the
    // room of more lines), the more even count where two ends are as low.
    QList<qsizetype> starts;
    for (int c = 0; c <= columns; ++c)
        starts << std::min(block.lines.size(), c * perColumn);
    if (columns == 2 && block.lines.size() > 2) {
        // The trials use the fonts at full size, because the reduced sizes depend on which lines
        // end up in which column and are known only after the split.
        const auto heightOf = [&](const QList<BlockLine>& lines) {
            return setColumn(lines, 0, columnWidth, labelWidthOf(lines, columnWidth),
                             m_text.fonts().blockBody, m_text.fonts().blockBold)
                .height;
        };
        double lowest =
            std::max(heightOf(block.lines.mid(0, perColumn)), heightOf(block.lines.mid(perColumn)));
        // With line heights of 36, 12 and 12 the even split gives 48 and 12; ending the first
        // column after one line gives 36 and 24, so the taller falls from 48 to 36 and k = 1 wins.
        // A gain of half a unit or less does not move the split.
        for (qsizetype k = 1; k < block.lines.size(); ++k) {
            const double h = std::max(heightOf(block.lines.mid(0, k)), heightOf(block.lines.mid(k)));
            if (h < lowest - 0.5) {
                lowest = h;
                starts[1] = k;
            }
        }
    }
    QList<QList<BlockLine>> parts;
    QList<double> labelWidths;
    double labelPoints = m_text.fonts().blockBody.pointSizeF(),
           valuePoints = m_text.fonts().blockBold.pointSizeF();
    // Each column has its own label width, but the smallest sizes found in any column are used for
    // all of them, so that the block looks even. That is why the columns are set in a second loop,
    // once every part has been measured.
    for (int c = 0; c < columns; ++c) {
        parts << block.lines.mid(starts.at(c), starts.at(c + 1) - starts.at(c));
        labelWidths << labelWidthOf(parts.last(), columnWidth);
        QStringList labels, values;
        for (const BlockLine& l : parts.last()) {
            labels << l.label;
            values << l.value;
        }
        labelPoints =
            std::min(labelPoints, blockPoints(labels, labelWidths.last(), m_text.fonts().blockBody));
        valuePoints = std::min(
            valuePoints, blockPoints(values, columnWidth - labelWidths.last(), m_text.fonts().blockBold));
    }
    QFont labelFont = m_text.fonts().blockBody, valueFont = m_text.fonts().blockBold;
    labelFont.setPointSizeF(labelPoints);
    valueFont.setPointSizeF(valuePoints);
    for (int c = 0; c < columns; ++c)
        b.columns << setColumn(parts.at(c), left + c * (columnWidth + blockGap()), columnWidth,
                               labelWidths.at(c), labelFont, valueFont);
    return b;
}

// The columns stand beside one another below the title and the table, so only the tallest counts.
// paintBlocks() stacks the parts in this same order.
double BlockBands::heightOf(const SetBlock& block) {
    double h = 0;
    for (const SetColumn& c : block.columns)
        h = std::max(h, c.height);
    return block.titleHeight + (block.table ? block.table->height : 0) + h;
}

// Collects blocks into a row until it holds `columns` of them, then makes a band of it. The row
// holds pointers into `blocks`, which stays unchanged until the method returns; what outlives the
// call is copied into the set blocks.
void BlockBands::addBlocks(const FieldList& fields, const ReportTable& table, int r) {
    const int columns = fields.columns;
    const QList<Block> blocks = blocksOf(fields, table, r);
    QList<const Block*> row;
    const auto addBand = [&](const QList<const Block*>& band, bool wide) {
        if (band.isEmpty()) return;
        double shares = 0;
        for (const Block* b : band)
            shares += b->width;
        // Each empty place counts as one share, so a short band keeps the widths of a full one:
        // with 3 columns and 180 of room, two blocks of share 1 get 60 each and the last 60 stay
        // empty.
        shares += wide ? 0 : columns - band.size(); // the empty places of a band not filled
        const double room = m_text.page().width() - (wide ? 0 : (columns - 1) * blockGap());
        // Blocks whose lines all fit on one line side by side are as wide as they need, the room left
        // shared out as the definition shares the band; else each takes its share.
        double blockShares = 0, needed = 0;
        QList<double> needs;
        for (const Block* b : band) {
            blockShares += b->width;
            needs << (wide ? room : blockNeed(*b));
            needed += needs.last();
        }
        const double available = room * blockShares / shares;
        // With 120 available and needs of 30 and 50, the 40 left over are split by share, 20 each
        // for equal shares, giving 50 and 70. Either way of sharing makes the widths add up to
        // `available`.
        const bool byNeed = !wide && needed <= available;
        QList<double> widths;
        for (int k = 0; k < band.size(); ++k) {
            const Block* b = band.at(k);
            widths << (wide     ? room
                       : byNeed ? needs.at(k) + (available - needed) * b->width / blockShares
                                : room * b->width / shares);
        }
        // Two blocks whose lines run on share the band so that their lines run on least (a firm's
        // name and its address whole), then so that the taller is as low as it can be, then as near
        // to their shares as can be, each within a fifth of the page of its share.
        if (!byNeed && !wide && band.size() == 2) {
            // Sets both blocks in full at a trial width and gives the sum of their heights, then
            // the taller: the order in which the trials are compared.
            const auto heightsAt = [&](double first) {
                const double a = heightOf(setBlock(*band.at(0), 0, first, 1));
                const double b = heightOf(setBlock(*band.at(1), 0, available - first, 1));
                return std::pair{a + b, std::max(a, b)};
            };
            const double share = widths.at(0);
            double best = share;
            auto lowest = heightsAt(share);
            // Tries up to four steps of a fortieth of the room to either side, leaving each block
            // at least a quarter of it. With 200 of room and a share of 100 the trials run from 80
            // to 120 by 5; with a share of 50 those below 50 are skipped. Step 0 is already
            // measured in `lowest`.
            for (double step = -4; step <= 4; ++step) {
                const double w = share + step * room / 40;
                if (step == 0 || w < room * 0.25 || w > available - room * 0.25) continue;
                const auto h = heightsAt(w);
                // Heights less than half a unit apart count as equal. The share itself starts as
                // the best, at distance 0, so `nearer` can win only after another width has won by
                // height; it then draws the choice back towards the share.
                const bool less = h.first < lowest.first - 0.5;
                const bool asMuch = !less && h.first < lowest.first + 0.5;
                const bool lower = asMuch && h.second < lowest.second - 0.5;
                const bool nearer = asMuch && !lower && h.second < lowest.second + 0.5 &&
                                    std::abs(w - share) < std::abs(best - share);
                if (less || lower || nearer) {
                    best = w;
                    lowest = h;
                }
            }
            widths = {best, available - best};
        }
        QList<SetBlock> set;
        QStringList texts;
        double x = 0, height = 0;
        for (int k = 0; k < band.size(); ++k) {
            const Block* b = band.at(k);
            const double width = widths.at(k);
            // Only a wide block spreads its lines over several columns; a block that shares its
            // band has one.
            set << setBlock(*b, x, width, wide ? columns : 1);
            x += width + blockGap();
            height = std::max(height, heightOf(set.last()));
            if (!b->title.isEmpty()) texts << b->title;
            if (b->table) {
                QStringList titles;
                for (const ColumnDef& c : b->table->columns)
                    titles << c.title;
                texts << titles.join(QStringLiteral(" | "));
                for (const QStringList& row : b->tableRows)
                    texts << row.join(QStringLiteral(" | "));
            }
            for (const BlockLine& l : b->lines)
                texts << l.label + QStringLiteral(" | ") + l.value;
        }
        Band item;
        // The extra room lies below the blocks: they are painted from the band's top, so it
        // separates this band from the next.
        item.height = height + vertical(1.2);
        item.texts = texts;
        // The closure keeps its own copy of the set blocks but only a pointer to this object,
        // which must therefore live until the last of its bands has been painted.
        item.paint = [this, set](QPainter& p, const QRectF& band) { paintBlocks(p, band, set); };
        m_bands.add(item);
    };
    for (const Block& b : blocks) {
        // The row waiting is closed first, so that bands keep the order of the fields: with 2
        // columns, a narrow, a wide and a narrow block make three bands. When no row is waiting,
        // addBand() returns without adding an empty band.
        if (b.wide) {
            addBand(row, false);
            row.clear();
            addBand({&b}, true);
            continue;
        }
        row << &b;
        if (row.size() == columns) {
            addBand(row, false);
            row.clear();
        }
    }
    // The last row may not be full, and would be lost without this call.
    addBand(row, false);
}

void BlockBands::paintBlocks(QPainter& p, const QRectF& band, const QList<SetBlock>& blocks) const {
    for (const SetBlock& b : blocks) {
        const double left = band.left() + b.left;
        if (b.title) {
            const QRectF box(left, band.top(), b.width, b.titleHeight);
            p.fillRect(box, GroupFill);
            p.setPen(Qt::black);
            m_text.drawFit(p, box, *b.title, Qt::AlignLeft);
        }
        const double tableTop = band.top() + b.titleHeight;
        if (b.table) paintTable(p, QPointF(left, tableTop), b.width, *b.table);
        for (const SetColumn& c : b.columns) {
            double y = tableTop + (b.table ? b.table->height : 0);
            // A column's place already includes its block's, so b.left must not be added again.
            const double x = band.left() + c.left;
            for (const SetLine& l : c.lines) {
                // The pen is set anew for each line, because the rule drawn under the line before
                // has changed it.
                p.setPen(Grey);
                m_text.drawFit(p, QRectF(x, y, c.labelWidth, l.height), l.label, Qt::AlignLeft);
                p.setPen(Qt::black);
                m_text.drawFit(p, QRectF(x + c.labelWidth, y, c.width - c.labelWidth, l.height), l.value,
                               l.align);
                y += l.height;
                p.setPen(m_text.pen(LightRule, 0.1));
                p.drawLine(QPointF(x, y), QPointF(x + c.width, y));
            }
        }
    }
}

void BlockBands::paintTable(QPainter& p, const QPointF& at, double width, const SetTable& t) const {
    double y = at.y();
    p.setPen(Grey);
    for (int c = 0; c < t.headings.size(); ++c)
        m_text.drawFit(p, QRectF(at.x() + t.lefts.at(c), y, t.widths.at(c), t.headingHeight),
                       t.headings.at(c), t.aligns.at(c));
    y += t.headingHeight;
    // The rule under the headings runs across the whole block, even where the table's columns end
    // sooner.
    p.setPen(m_text.pen(LightRule, 0.1));
    p.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
    p.setPen(Qt::black);
    for (const QList<Fit>& row : t.rows) {
        for (int c = 0; c < row.size(); ++c)
            m_text.drawFit(p, QRectF(at.x() + t.lefts.at(c), y, t.widths.at(c), t.rowHeight), row.at(c),
                           t.aligns.at(c));
        y += t.rowHeight;
    }
}

} // namespace report::layout
