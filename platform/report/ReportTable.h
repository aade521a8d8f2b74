#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report query returned, read once when the report runs. A report of a whole table holds
// many rows, so a cell is kept as small as its value allows: a number as it stands, a text as the
// database gave it (UTF-8) in blocks shared by the whole table; a QVariant is made only when a value
// is asked for.
class ReportTable {
public:
    enum class Kind : quint8 { Null, Integer, Real, Text, Other };

    ReportTable() = default;
    explicit ReportTable(const QStringList& columns);

    const QStringList& columns() const { return m_columns; }
    int indexOf(const QString& column) const; // case-insensitive, -1 when absent
    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_cellCount / m_columns.size()); }

    // A cell's value; Null when the column is absent.
    QVariant value(int r, int column) const;
    QVariant value(int r, const QString& column) const;
    // A cell without a copy: what it holds, then the number or the text's UTF-8 that goes with that.
    Kind kind(int r, int column) const {
        const qsizetype i = at(r, column);
        return Kind(m_cells.at(i >> BlockBits).kinds.at(i & BlockMask));
    }
    qint64 integer(int r, int column) const { return valueAt(r, column).integer; }
    double real(int r, int column) const { return valueAt(r, column).real; }
    QByteArrayView utf8(int r, int column) const;

    // Rows are added a cell at a time, column by column.
    void appendNull() { append(Kind::Null, {}); }
    void appendInteger(qint64 n) { append(Kind::Integer, {.integer = n}); }
    void appendReal(double x) { append(Kind::Real, {.real = x}); }
    void appendText(QByteArrayView utf8);
    void appendOther(const QVariant& value); // a blob
    // Every row of `rows`, a table of the same columns.
    void appendRows(const ReportTable& rows);

private:
    union Value {
        qint64 integer;
        double real;
        qsizetype offset; // of a text (see m_texts), of another value in m_others
    };
    // The cells in blocks of a fixed number, each made once at its full size: a large table is not
    // copied as it grows.
    static constexpr int BlockBits = 16;
    static constexpr qsizetype BlockMask = (qsizetype(1) << BlockBits) - 1;
    struct Block {
        QList<quint8> kinds; // Kind
        QList<Value> values;
    };

    qsizetype at(int r, int column) const { return qsizetype(r) * m_columns.size() + column; }
    const Value& valueAt(int r, int column) const {
        const qsizetype i = at(r, column);
        return m_cells.at(i >> BlockBits).values.at(i & BlockMask);
    }
    void append(Kind kind, Value value);

    QStringList m_columns;
    QHash<QString, int> m_index;
    // Cell by cell, row after row: what the cell holds, and its number or where its text is.
    QList<Block> m_cells;
    qsizetype m_cellCount = 0;
    // The texts, each its length in bytes (7 bits a byte, low first), then its bytes, in blocks (see
    // appendText()): a cell's offset is its block (high 32 bits) and its place in it.
    QList<QByteArray> m_texts;
    QList<QVariant> m_others; // blobs, rare in a report
};

} // namespace report
