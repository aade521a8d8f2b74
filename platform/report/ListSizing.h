#pragma once

// A list's column sizes worked out as its rows are read: the first pages of a long list are laid out
// from the sizes its first rows give, and checked against the sizes every row gives.

#include "PlainCells.h"
#include "ReportParts.h"

#include <memory>

namespace report::layout {

// Sizes the columns of a list on one device, row after row, the totals summed in the rows' order: a
// list's columns share the page as the definition says, each sized as TableColumns::sizeColumns()
// sizes it; those of a list sized by its content are as wide as what the rows read so far need (see
// TableColumns::sizeByContent()).
class ListSizer {
public:
    ListSizer(const ReportDocument& doc, QPaintDevice& device);
    ListSizer(const ListSizer&) = delete;
    ListSizer& operator=(const ListSizer&) = delete;

    // Sizes the columns for the rows read since the last call.
    void addRows();
    // The sizes the rows read so far give, before the totals: those of every row where no later
    // row or total makes a column smaller (or, sized by content, wider).
    std::shared_ptr<ListSizes> sizesSoFar();
    // The sizes once every row is read and added, the totals with them.
    std::shared_ptr<ListSizes> finish();
    // The rows read so far and added.
    int rows() const { return m_rows; }
    // The most rows a page of the list can take.
    int rowsAPageHolds() const { return m_text.rowsAPageHolds(); }

private:
    std::shared_ptr<ListSizes> sizedByContent(const QStringList& totals);

    const ReportDocument& m_doc;
    TextSetter m_text;
    TableColumns m_columns;
    PlainCells m_plain;
    ColumnSizing m_sizing;
    std::unique_ptr<ContentNeeds> m_content; // a list sized by its content, which has a description
    QList<double> m_sums; // of the totals' fields over the rows added
    int m_rows = 0;
};

} // namespace report::layout
