#pragma once

// A list's column sizes worked out as its rows are read: the first pages of a long list are laid out
// from the sizes its first rows give, and checked against the sizes every row gives.

#include "PlainCells.h"
#include "ReportParts.h"

#include <limits>
#include <memory>
#include <optional>

namespace report::layout {

// Sizes the columns of a list on one device, row after row: each column as TableColumns::sizeColumns()
// sizes it in the width the definition gives it, or, for a list sized by its content, as
// TableColumns::sizeByContent() sizes it (ContentSizing); the totals summed in the rows' order.
class ListSizer {
public:
    ListSizer(const ReportDocument& doc, QPaintDevice& device);
    ListSizer(const ListSizer&) = delete;
    ListSizer& operator=(const ListSizer&) = delete;

    // Sizes the columns for the rows read and not sized yet, at most `most` of them (in the rows' order:
    // the sizes come out the same however the rows are shared out among the calls).
    void addRows(int most = std::numeric_limits<int>::max());
    // Whether every row read so far is sized.
    bool sizedAll() const;
    // The sizes the rows read so far give, before the totals: those of every row where no later
    // row or total makes a column smaller.
    std::shared_ptr<ListSizes> sizesSoFar() const;
    // The sizes once every row is read and added, the totals with them.
    std::shared_ptr<ListSizes> finish();
    // The rows read so far and added.
    int rows() const { return m_rows; }
    // The most rows a page of the list can take.
    int rowsAPageHolds() const { return m_text.rowsAPageHolds(); }

private:
    const ReportDocument& m_doc;
    TextSetter m_text;
    TableColumns m_columns;
    PlainCells m_plain;
    ColumnSizing m_sizing;
    std::optional<ContentSizing> m_content; // a list sized by its content
    // The sizes of a list sized by its content, for the rows added and the given totals.
    std::shared_ptr<ListSizes> contentSizes(const QStringList& totals) const;
    QList<double> m_sums; // of the totals' fields over the rows added
    int m_rows = 0;
};

} // namespace report::layout
