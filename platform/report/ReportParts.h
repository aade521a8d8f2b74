#pragma once

// The parts of each kind of report, as bands: a list's headings, each of its rows with the group
// headings and subtotals before it, and its closing totals; each card; each document (its header,
// its lines, totals and footer); each row of a sheet of labels.

#include "BlockBands.h"
#include "TableBands.h"

#include <QHash>
#include <memory>
#include <optional>

namespace report {
struct ReportDocument;
}

namespace report::layout {

// The running state of a list between its rows: the sums of each group level, then the grand ones,
// and the stripe of the next row.
struct ListState {
    QList<QList<double>> sums;
    int stripe = 0;
};

// What a list needs before its first row, worked out once for the whole report: each column's size
// (see TableColumns), for the builders of the same report that lay it out again (a page drawn again,
// the pages printed after they were counted). The texts of its rows are made whenever a row is laid
// out, so that the memory held does not grow with the rows laid out.
struct ListSizes {
    QList<double> columnPoints;
    QList<double> columnWidths;
    int shortened = 0;
};

// How tightly each document of a report is laid out (see ReportParts::begin()), as the first builder
// of the report to lay it out found it, for the others of the same report on the same device: a page
// drawn again, the pages printed after they were counted lay each document out once.
struct DocumentFits {
    QHash<int, int> levels;
};

class ReportParts {
public:
    // `state` is the list's running state, kept by the page builder between the parts it makes.
    ReportParts(const ReportDocument& doc, TextSetter& text, BandList& bands, TableColumns& columns,
                TableBands& tables, BlockBands& blocks, ListState& state,
                std::shared_ptr<DocumentFits> fits = {});

    // The body of a page, under its header: where a document's pages are counted (see documentUnit()).
    void setPageBody(double top, double bottom) {
        m_pageTop = top;
        m_pageBottom = bottom;
    }
    // Works out what a list needs before its first row (or takes it from `sizes`, worked out by
    // another builder of the same report, or from the first rows of a list still being read); returns
    // the number of parts of the report.
    int start(std::shared_ptr<const ListSizes> sizes);
    // The parts of the report; of a list still being read, those of the rows read so far.
    int units() const;
    // The list's texts and column sizes, for another builder of the same report on the same device.
    std::shared_ptr<const ListSizes> listSizes() const { return m_listSizes; }
    // How tightly the documents laid out so far were laid out, for another builder of the same report
    // on the same device.
    std::shared_ptr<DocumentFits> documentFits() const { return m_fits; }
    // Makes the bands of part `unit`; false when it is a document still to be fitted (see
    // documentUnit()): fit() then lays it out tighter, one layout at a time, until it returns true.
    bool begin(int unit);
    bool fit();

private:
    // The list's headings (part 0), its row `unit - 1` with the group headings and subtotals before
    // it, or its closing totals (the last part).
    void listUnit(int unit);

    void cardUnit(int r);

    // A document, from a new page. Where it takes more than a page, it is laid out tighter where that
    // saves its last page, whatever that page holds beside its foot: first its spacing, then its
    // lines table one size smaller; else as it is. False when it is laid out as usual and the
    // tighter layouts are still to be tried (fit()).
    bool documentUnit(int r);
    // Document `r`, its bands from `first` on, laid out at tightness `level`.
    void endDocument(int r, size_t first, int level);

    // The bands of document `r` laid out at tightness `level` (0: as usual).
    void addDocument(int r, int level);

    // The pages the bands held from `first` take from the top of a page.
    int pagesFrom(size_t first);

    // One band per row of labels; each page holds `rows` of them, each label the non-empty lines
    // of its record, shrunk to fit its width.
    void labelUnit(int band);

    QString groupText(const GroupDef& group, int r) const;

    QString formatOfGroup(const QString& field) const;

    bool sameGroup(const QString& field, int a, int b) const;

    void addGroupHeading(const QString& text, int level, const Heading& heading);

    // The lines of a card, a header or a footer: one under the other across the page, or in blocks
    // side by side (see BlockBands).
    void addFields(const FieldList& fields, const ReportTable& table, int r);

    void addSection(const QString& title);

    void addLabelValue(const QString& label, const QString& value);

    void addNote(const QString& text);

    void addSpace(double millimetres);

    const ReportDocument& m_doc;
    TextSetter& m_text;
    BandList& m_bands;
    TableColumns& m_columns;
    TableBands& m_tables;
    BlockBands& m_blocks;
    ListState& m_state;
    std::shared_ptr<const ListSizes> m_listSizes;
    Heading m_listHeading;
    double m_pageTop = 0, m_pageBottom = 0;
    std::shared_ptr<DocumentFits> m_fits; // the tightness each document laid out so far was given
    // A document being fitted: where its bands start, the pages it takes as usually laid out, which
    // it keeps aside, and the tightest layout tried so far.
    struct Fitting {
        int r = 0;
        size_t first = 0;
        int pages = 0;
        std::deque<Band> usual;
        int tried = 0;
    };
    std::optional<Fitting> m_fitting;
};

} // namespace report::layout
