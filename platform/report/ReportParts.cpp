/*
 * Turns the rows of a report into bands, the strips of page content that are later placed on pages
 * and painted. A builder calls start() for the number of parts, then begin() for each part; where
 * begin() returns false, it calls fit() until that returns true. Each part measures its texts
 * first, adds bands to the shared m_bands, and leaves in each band a closure that draws what was
 * measured. List parts depend on the sums and stripe in m_state, so they must be made in order or
 * with that state restored. Documents instead share the tightness found for them through m_fits.
 */
#include "ReportParts.h"

#include "ListSizing.h"
#include "ReportDocument.h"
#include "ValueFormat.h"
#include "platform/db/TextRules.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace report::layout {

// The collaborators are kept as references and must outlive this object. Without `fits` it makes
// its own record, so m_fits is never null and documentFits() can hand it to another builder.
ReportParts::ReportParts(const ReportDocument& doc, TextSetter& text, BandList& bands, TableColumns& columns,
                         TableBands& tables, BlockBands& blocks, ListState& state,
                         std::shared_ptr<DocumentFits> fits)
    : m_doc(doc), m_text(text), m_bands(bands), m_columns(columns), m_tables(tables), m_blocks(blocks),
      m_state(state), m_fits(fits ? std::move(fits) : std::make_shared<DocumentFits>()) {}

// Only a document can return false: one that takes more than a page and whose tightness is not yet
// in m_fits. Any fitting left from an earlier part is dropped first, so fit() must be called to
// its end before the next begin().
bool ReportParts::begin(int unit) {
    m_fitting.reset();
    switch (m_doc.definition.layout) {
    case Layout::List:
        listUnit(unit);
        break;
    case Layout::Card:
        cardUnit(unit);
        break;
    case Layout::Document:
        return documentUnit(unit);
    case Layout::Labels:
        labelUnit(unit);
        break;
    }
    return true;
}

int ReportParts::start(std::shared_ptr<const ListSizes> sizes) {
    const ReportDefinition& def = m_doc.definition;
    if (def.layout == Layout::List) {
        if (!sizes) {
            ListSizer sizer(m_doc, m_text.device());
            sizes = sizer.finish();
        }
        // The widths must be set before makeColumnHeadings(), which builds the headings from these
        // columns.
        m_columns.set(sizes->columnWidths, sizes->columnPoints);
        // Added whether the sizes were worked out here or handed in, so a builder that reuses them
        // reports the same count of shortened texts.
        m_text.setShortened(m_text.shortened() + sizes->shortened);
        m_listSizes = std::move(sizes);
        m_listHeading = m_tables.makeColumnHeadings(def.columns);
        // One row of sums for each group level, and a last one, at index groups.size(), for the
        // grand totals.
        m_state.sums = QList<QList<double>>(def.groups.size() + 1, QList<double>(def.totals.size(), 0.0));
    }
    return units();
}

int ReportParts::units() const {
    const ReportDefinition& def = m_doc.definition;
    const int rows = m_doc.rows.rowCount();
    switch (def.layout) {
    case Layout::List:
        // While rows are still to be read, the parts of those read: the closing totals come last.
        if (!m_doc.rowsComplete()) return 1 + rows;
        // Ten rows make 12 parts: 0 the headings, 1 to 10 the rows, 11 the closing totals. An
        // empty list has only part 0, which also carries the note.
        return rows == 0 ? 1 : rows + 2;
    case Layout::Card:
    case Layout::Document:
        return std::max(1, rows);
    case Layout::Labels:
        // Rounds up, so a last row of labels only partly filled still counts: 7 records in 3
        // columns give (7 + 2) / 3 = 3 bands.
        return (rows + def.labels.columns - 1) / std::max(1, def.labels.columns);
    }
    return 0;
}

// Each row part first closes the groups that ended, then opens the new ones, and only then adds
// its own values. In another order a subtotal would include the first row of the next group.
void ReportParts::listUnit(int unit) {
    const ReportDefinition& def = m_doc.definition;
    const ReportTable& rows = m_doc.rows;
    const Heading& heading = m_listHeading;
    if (unit == 0) {
        m_bands.add(*heading);
        if (rows.rowCount() == 0) addNote(QStringLiteral("Nessun dato da stampare."));
        return;
    }
    const int levels = int(def.groups.size());
    const int totals = int(def.totals.size());
    QList<QList<double>>& sums = m_state.sums; // per group level, then grand

    // Closes levels from the innermost out to `from`, so subtotals print inside out. The sums are
    // cleared even when no totals are printed; the grand row, sums[levels], is left alone.
    auto closeGroups = [&](int from, int lastRow) {
        for (int level = levels - 1; level >= from; --level) {
            if (totals > 0) {
                // The group's name is read from its last row, because the row being laid out
                // already belongs to the next group.
                const QString value = ValueFormat::text(rows.value(lastRow, def.groups.at(level).field),
                                                        formatOfGroup(def.groups.at(level).field));
                m_tables.addTotals(def.columns, def.totals, sums[level],
                                   QStringLiteral("Totale %1").arg(value), heading, false);
            }
            sums[level].fill(0.0);
        }
    };

    const int r = unit - 1;
    // One past the last row is the closing part: with 10 rows, unit 11 gives r = 10. Every group
    // still open is closed before the grand totals.
    if (r == rows.rowCount()) {
        closeGroups(0, rows.rowCount() - 1);
        if (totals > 0)
            m_tables.addTotals(def.columns, def.totals, sums[levels], QStringLiteral("Totale generale"),
                               heading, true);
        return;
    }
    // The outermost level that changed; `levels` means none did, and then the heading loop below
    // does nothing. The first row opens every level and has nothing to close.
    int changed = levels;
    if (r == 0) {
        changed = 0;
    } else {
        // Searched from the outermost level, since a change there also ends the groups inside it,
        // even where their own value stays the same. With two levels, a change at level 0 closes 1
        // then 0, and opens 0 then 1.
        for (int level = 0; level < levels; ++level) {
            if (!sameGroup(def.groups.at(level).field, r, r - 1)) {
                changed = level;
                break;
            }
        }
        if (changed < levels) closeGroups(changed, r - 1);
    }
    for (int level = changed; level < levels; ++level) {
        addGroupHeading(groupText(def.groups.at(level), r), level, heading);
        // The first row under a heading is left without a stripe, whatever the row before it had.
        m_state.stripe = 0;
    }
    // The row's texts are made each time it is laid out: kept, they would hold memory that grows
    // with the list, for a page drawn again that makes a page's rows only.
    const QStringList texts = m_tables.rowTexts(def.columns, rows, r);
    m_tables.addRow(def.columns, texts, heading, m_state.stripe++ % 2 == 1, m_text.rowHeight());
    for (int k = 0; k < totals; ++k) {
        // A value that is not a number counts as zero, so it does not spoil the sum.
        const double x = ValueFormat::number(rows.value(r, def.totals.at(k))).value_or(0.0);
        // Each row is added to every level and to the grand sums directly, so closing a group need
        // not carry its sum outwards.
        for (int level = 0; level <= levels; ++level)
            sums[level][k] += x;
    }
}

void ReportParts::cardUnit(int r) {
    const ReportTable& rows = m_doc.rows;
    if (rows.rowCount() == 0) {
        addNote(QStringLiteral("Nessun dato da stampare."));
        return;
    }
    // The index of the card's first band, taken before any is added, so that the page break lands
    // on it. The first card gets none.
    const size_t first = m_bands.size();
    addFields(m_doc.definition.fields, rows, r);
    if (r > 0) m_bands.breakBefore(first);
}

namespace {

// How tightly a document is laid out, from the usual: its spacing as a part of the usual, and the
// largest size of its lines table (0: the body's).
struct Tightness {
    double spacing;
    double linesPoints;
};
// Indexed by the levels kept in DocumentFits, from the usual layout to the tightest; fit() tries
// them in this order. At level 2, for instance, the 1.5 mm gap before the lines table becomes
// 0.375 mm.
constexpr std::array<Tightness, 4> Tightnesses{{{1, 0}, {0.6, 0}, {0.25, 0}, {0.25, LeastDocumentPoints}}};

} // namespace

bool ReportParts::documentUnit(int r) {
    if (m_doc.rows.rowCount() == 0) {
        addNote(QStringLiteral("Nessun dato da stampare."));
        return true;
    }
    const size_t first = m_bands.size();
    // A builder of the same report has already settled this document, so it is laid out once at
    // that level, without counting pages.
    if (const auto known = m_fits->levels.constFind(r); known != m_fits->levels.constEnd()) {
        addDocument(r, *known);
        endDocument(r, first, *known);
        return true;
    }
    addDocument(r, 0);
    const int pages = pagesFrom(first);
    // Taking the bands out also clears the list from `first` on, ready for the first tighter
    // layout. The function returns before endDocument(), so no level is recorded until fit() has
    // chosen one.
    if (pages > 1) {
        // The usual layout is kept aside, and put back where no tighter one saves the page.
        m_fitting = Fitting{.r = r, .first = first, .pages = pages, .usual = m_bands.takeFrom(first)};
        return false;
    }
    endDocument(r, first, 0);
    return true;
}

// Each call tries one level, so the caller can do other work in between. It keeps the first level
// that takes fewer pages than the usual layout. If a document takes 2 pages as usual, 2 at level 1
// and 1 at level 2, the first call returns false and the second keeps level 2.
bool ReportParts::fit() {
    if (!m_fitting) return true;
    Fitting& fitting = *m_fitting;
    // Removes the bands of the previous failed try. On the first call there are none, as
    // documentUnit() has already set the usual ones aside.
    if (fitting.tried > 0) m_bands.takeFrom(fitting.first);
    addDocument(fitting.r, ++fitting.tried);
    int level = 0;
    if (pagesFrom(fitting.first) < fitting.pages) {
        level = fitting.tried;
    } else if (fitting.tried + 1 < int(Tightnesses.size())) {
        return false;
    } else {
        // No level saved a page, so the usual bands come back and level stays 0. That is recorded
        // too, which spares other builders the same tries.
        m_bands.takeFrom(fitting.first);
        m_bands.putBack(std::move(fitting.usual));
    }
    // Copied out because `fitting` refers into m_fitting, which is emptied before they are used.
    const int r = fitting.r;
    const size_t first = fitting.first;
    m_fitting.reset(); // the usual layout, where a tighter one is kept, goes
    endDocument(r, first, level);
    return true;
}

void ReportParts::endDocument(int r, size_t first, int level) {
    m_fits->levels.insert(r, level);
    if (r > 0) m_bands.breakBefore(first);
}

void ReportParts::addDocument(int r, int level) {
    const ReportDefinition& def = m_doc.definition;
    const ReportTable& headers = m_doc.rows;
    const Tightness tight = Tightnesses.at(size_t(level));
    m_blocks.setSpacing(tight.spacing);
    m_tables.setSpacing(tight.spacing);
    addFields(def.fields, headers, r);
    addSpace(1.5 * tight.spacing);
    const ReportTable& lines = m_doc.lines.at(r);
    const QList<QStringList> texts = m_tables.tableTexts(def.lines.columns, lines, def.lines.priceField);
    const QList<double> sums = m_tables.sumsOf(lines, def.lines.totals);
    // The columns are sized again for each document, from the texts of its lines and its totals.
    // This must come before the headings and rows, which use these columns, and before the font
    // size is read from points().
    m_columns.sizeByContent(
        def.lines.columns, texts, m_tables.totalTexts(def.lines.columns, def.lines.totals, sums),
        m_text.fonts().blockBody, m_text.fonts().blockBold, DocumentRule, tight.linesPoints);
    const Heading heading = m_tables.addColumnHeadings(def.lines.columns);
    // A line is as high as its text and a little room, in the table's size.
    QFont lineFont = m_text.fonts().blockBody;
    if (!m_columns.points().isEmpty()) lineFont.setPointSizeF(m_columns.points().first());
    // The minimum height is 1.3 times the text height as usual, and 1.075 times at spacing 0.25.
    const double minimum = m_text.metrics(lineFont).height() * (1 + 0.3 * tight.spacing);
    for (int l = 0; l < lines.rowCount(); ++l)
        m_tables.addRow(def.lines.columns, texts.at(l), heading, l % 2 == 1, minimum,
                        m_text.mm(0.9) * tight.spacing);
    // The totals and the footer stay on the page of the last line.
    const size_t lastLine = m_bands.size() - 1;
    if (!sums.isEmpty())
        m_tables.addTotals(def.lines.columns, def.lines.totals, sums, QStringLiteral("Totale"), heading,
                           true);
    if (!def.footer.isEmpty()) {
        addSpace(2 * tight.spacing);
        addFields(def.footer, headers, r);
    }
    // Stops before the last band, so the chain ends with this document and does not tie it to
    // whatever follows.
    for (size_t i = lastLine; i + 1 < m_bands.size(); ++i)
        m_bands.at(i).keepWithNext = true;
    // The spacing is state of the shared builders, so it is put back for whatever they lay out
    // next.
    m_blocks.setSpacing(1);
    m_tables.setSpacing(1);
}

// Runs the page filling with a painter that draws nothing, only to count. It assumes the document
// starts at the top of a page, and needs setPageBody() to have been called.
int ReportParts::pagesFrom(size_t first) {
    const auto itemAt = [this](qint64 i) -> const Band* {
        return i < qint64(m_bands.size()) ? &m_bands.at(size_t(i)) : nullptr;
    };
    int pages = 0;
    for (qint64 next = qint64(first); next < qint64(m_bands.size()); ++pages) {
        const Band& band = m_bands.at(size_t(next));
        // A page that continues a table starts lower, leaving room for the repeated column
        // headings.
        const double y = pages > 0 && band.heading ? m_pageTop + band.heading->height : m_pageTop;
        next = fillPage(itemAt, next, y, m_pageTop, m_pageBottom, [](const Band&, double) {});
    }
    return pages;
}

void ReportParts::labelUnit(int band) {
    const ReportDefinition& def = m_doc.definition;
    const ReportTable& rows = m_doc.rows;
    const int perRow = def.labels.columns;
    // Rounded down and one unit less, so a full set of label rows cannot exceed the page: a height
    // of 1000 with 8 rows gives 124 each, 992 in all.
    const double height = std::floor(m_text.page().height() / def.labels.rows) - 1;
    if (const int first = band * perRow; first < rows.rowCount()) {
        QList<QStringList> labels;
        QStringList texts;
        for (int r = first; r < std::min(first + perRow, rows.rowCount()); ++r) {
            QStringList lines;
            for (const FieldDef& f : def.fields) {
                const QString line = ValueFormat::text(rows, r, f.value).trimmed();
                if (!line.isEmpty()) lines << line;
            }
            labels << lines;
            texts << lines.join(QStringLiteral(" / "));
        }
        // Each label's lines in the largest size that lets them all fit its height with every word
        // whole: a line too wide for the label runs on over more lines, broken between words, before
        // the label is set smaller.
        const double pad = m_text.mm(3);
        const double labelWidth = m_text.page().width() / perRow - 2 * pad;
        const double labelHeight = height - 2 * pad;
        QList<QList<Fit>> sets;
        for (const QStringList& lines : labels) {
            const int before = m_text.shortened();
            QList<Fit> set;
            // Tries sizes from 10 points down in half points. If none fits, the set of the last,
            // smallest size is kept.
            for (double size = 10; size >= ReadablePoints; size -= 0.5) {
                // Each try starts again from the count before this label, so cuts made at a
                // rejected size are not counted.
                m_text.setShortened(before);
                set.clear();
                double total = 0;
                for (int l = 0; l < lines.size(); ++l) {
                    QFont lineFont = m_text.fonts().body;
                    lineFont.setPointSizeF(size);
                    lineFont.setBold(l == 0);
                    // Widened by the cell padding on both sides, as is the rectangle used when
                    // painting, so measuring and drawing agree.
                    set << m_text.setIn(lines.at(l), labelWidth + 2 * m_text.cellPad(), lineFont);
                    total += set.last().height;
                }
                if (total <= labelHeight && m_text.shortened() == before) break;
                // At the last size a label still too high is counted as shortened, since no
                // smaller try follows.
                if (size - 0.5 < ReadablePoints && total > labelHeight) m_text.countShortened();
            }
            sets << set;
        }
        Band item;
        item.height = height;
        item.texts = {texts.join(QStringLiteral(" | "))};
        // With 8 rows to a page, bands 8 and 16 start new pages; band 0 does not.
        item.breakBefore = band > 0 && band % def.labels.rows == 0;
        // The measured lines are captured by value because the painting happens later; `this` is
        // captured too, so this object must outlive the bands it made.
        item.paint = [this, sets, perRow, pad](QPainter& p, const QRectF& strip) {
            const double width = strip.width() / perRow;
            for (int i = 0; i < sets.size(); ++i) {
                const QRectF cell(strip.left() + i * width, strip.top(), width, strip.height());
                p.setPen(m_text.pen(LightRule, 0.1));
                p.drawRect(cell);
                const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
                p.setPen(Qt::black);
                double y = inner.top();
                for (const Fit& line : sets.at(i)) {
                    m_text.drawFit(p,
                                   QRectF(inner.left() - m_text.cellPad(), y,
                                          inner.width() + 2 * m_text.cellPad(), line.height),
                                   line, Qt::AlignLeft);
                    y += line.height;
                }
            }
        };
        m_bands.add(item);
    }
}

QString ReportParts::groupText(const GroupDef& group, int r) const {
    const QString value = ValueFormat::text(m_doc.rows.value(r, group.field), formatOfGroup(group.field));
    return group.title.isEmpty() ? value : group.title + QStringLiteral(": ") + value;
}

// Takes the format of the first column that shows this field alone, so a group's value reads as it
// does in that column. Without such a column the format is empty.
QString ReportParts::formatOfGroup(const QString& field) const {
    for (const ColumnDef& c : m_doc.definition.columns) {
        if (c.value.fields.size() == 1 && c.value.fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return c.value.format;
    }
    return {};
}

// Compares the stored values, not the formatted ones, so two values that print alike can still be
// separate groups. Two nulls are the same group; a null and a value are not.
bool ReportParts::sameGroup(const QString& field, int a, int b) const {
    const QVariant x = m_doc.rows.value(a, field);
    const QVariant y = m_doc.rows.value(b, field);
    if (x.isNull() || y.isNull()) return x.isNull() == y.isNull();
    return db::sameText(x.toString(), y.toString());
}

void ReportParts::addGroupHeading(const QString& text, int level, const Heading& heading) {
    Band group;
    const double gap = m_text.rowHeight() * 0.27;
    const double indent = m_text.mm(4) * level;
    const Fit f = m_text.fit(text, m_text.page().width() - indent, m_text.fonts().bold);
    // The height includes the gap above the filled box; the closure takes the same gap off again
    // when it draws.
    group.height = gap + m_text.bandHeight({f}, m_text.rowHeight() * 1.08);
    group.heading = heading;
    group.keepWithNext = true;
    group.texts = {text};
    group.paint = [this, f, gap, indent](QPainter& p, const QRectF& band) {
        const QRectF box = band.adjusted(indent, gap, 0, 0);
        p.fillRect(box, GroupFill);
        p.setPen(Qt::black);
        m_text.drawFit(p, box, f, Qt::AlignLeft);
    };
    m_bands.add(group);
}

void ReportParts::addFields(const FieldList& fields, const ReportTable& table, int r) {
    if (fields.columns > 1) {
        m_blocks.addBlocks(fields, table, r);
        return;
    }
    for (const FieldDef& f : fields) {
        // Comes before the checks that skip a field, so an entry with no value can serve just to
        // print a section title.
        if (!f.section.isEmpty()) addSection(f.section);
        if (f.value.fields.isEmpty()) continue;
        const QString value = ValueFormat::text(table, r, f.value);
        // A line with neither label nor value (a summary row not filled) leaves no empty band.
        if (f.label.isEmpty() && value.isEmpty()) continue;
        addLabelValue(f.label, value);
    }
}

void ReportParts::addSection(const QString& title) {
    Band section;
    const double gap = m_text.metrics(m_text.fonts().section).height() * 0.475;
    const Fit f = m_text.fit(title, m_text.page().width(), m_text.fonts().section);
    section.height = gap + m_text.bandHeight({f}, m_text.metrics(m_text.fonts().section).height() * 1.425);
    section.keepWithNext = true;
    section.texts = {title};
    section.paint = [this, f, gap](QPainter& p, const QRectF& band) {
        const QRectF box = band.adjusted(0, gap, 0, 0);
        p.fillRect(box, GroupFill);
        p.setPen(Qt::black);
        m_text.drawFit(p, box, f, Qt::AlignLeft);
    };
    m_bands.add(section);
}

void ReportParts::addLabelValue(const QString& label, const QString& value) {
    Band line;
    // The label takes 35% of the page up to 60 mm: on a width of 190 mm it gets 60, on 100 mm it
    // gets 35. The value has the rest.
    const double labelWidth = std::min(m_text.page().width() * 0.35, m_text.mm(60));
    const Fit labelFit = m_text.fit(label, labelWidth, m_text.fonts().body);
    const Fit valueFit = m_text.fit(value, m_text.page().width() - labelWidth, m_text.fonts().bold);
    line.height = m_text.bandHeight({labelFit, valueFit}, m_text.rowHeight() * 1.1);
    line.texts = {label + QStringLiteral(" | ") + value};
    line.paint = [this, labelWidth, labelFit, valueFit](QPainter& p, const QRectF& band) {
        p.setPen(Grey);
        m_text.drawFit(p, QRectF(band.left(), band.top(), labelWidth, band.height()), labelFit,
                       Qt::AlignLeft);
        p.setPen(Qt::black);
        m_text.drawFit(p,
                       QRectF(band.left() + labelWidth, band.top(), band.width() - labelWidth, band.height()),
                       valueFit, Qt::AlignLeft);
        p.setPen(m_text.pen(LightRule, 0.1));
        p.drawLine(band.bottomLeft(), band.bottomRight());
    };
    m_bands.add(line);
}

void ReportParts::addNote(const QString& text) {
    Band note;
    const Fit f = m_text.fit(text, m_text.page().width(), m_text.fonts().body);
    note.height = m_text.bandHeight({f}, m_text.rowHeight() * 1.5);
    note.texts = {text};
    note.paint = [this, f](QPainter& p, const QRectF& band) {
        p.setPen(Grey);
        m_text.drawFit(p, band, f, Qt::AlignLeft);
    };
    m_bands.add(note);
}

// The gap is an ordinary band with no texts, so its height counts when pagesFrom() fills pages.
void ReportParts::addSpace(double millimetres) {
    Band space;
    space.height = m_text.mm(millimetres);
    space.paint = [](QPainter&, const QRectF&) {};
    m_bands.add(space);
}

} // namespace report::layout
