#pragma once

// The bands of a table: its column headings (repeated at the head of each page it runs on), its rows
// and its totals, each text in its column's size (see TableColumns); and the texts of its rows.

#include "Band.h"
#include "ReportTable.h"
#include "TableColumns.h"

namespace report::layout {

class TableBands {
public:
    TableBands(TextSetter& text, TableColumns& columns, BandList& bands);

    // The room above and below the texts of headings and totals, as a part of the usual (a document
    // laid out tighter).
    void setSpacing(double spacing) { m_spacing = spacing; }

    // The column headings, added as a band; the band rows repeat on a new page.
    Heading addColumnHeadings(const QList<ColumnDef>& columns);

    Heading makeColumnHeadings(const QList<ColumnDef>& columns);

    // A row of a table at least `minimum` high, `pad` the room about its lines (see
    // TextSetter::bandHeight()).
    void addRow(const QList<ColumnDef>& columns, const QStringList& texts, const Heading& heading,
                bool stripe, double minimum, double pad = -1);

    // A totals band: the label before the first total column, each sum under its own column.
    void addTotals(const QList<ColumnDef>& columns, const QStringList& fields, const QList<double>& sums,
                   const QString& label, const Heading& heading, bool grand);

    // The texts of a row. A line whose price field is Null or 0 has no amount: it prints its text
    // columns and, of its figures, those of the columns kept on such a line, where they are not 0.
    QStringList rowTexts(const QList<ColumnDef>& columns, const ReportTable& table, int r,
                         const QString& priceField = {}) const;

    QList<QStringList> tableTexts(const QList<ColumnDef>& columns, const ReportTable& table,
                                  const QString& priceField = {}) const;

    static QList<double> sumsOf(const ReportTable& table, const QStringList& fields);
    // Adds the fields of rows [from, to) to `sums` (one per field), row after row.
    static void addSums(const ReportTable& table, const QStringList& fields, int from, int to,
                        QList<double>& sums);

    // The texts of a totals band, each under its column; the first column holding a total, in `first`.
    static QStringList totalTexts(const QList<ColumnDef>& columns, const QStringList& fields,
                                  const QList<double>& sums, int* first = nullptr);

    // The format a total shows in: the format of the column that shows the field alone.
    static QString formatOfField(const QList<ColumnDef>& columns, const QString& field);

    static int columnOfField(const QList<ColumnDef>& columns, const QString& field);

private:
    TextSetter& m_text;
    TableColumns& m_columns;
    BandList& m_bands;
    double m_spacing = 1;
};

} // namespace report::layout
