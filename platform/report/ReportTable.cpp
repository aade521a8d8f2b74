/*
 * Stores the cells of a table in the order they are added and gives them back by row and column.
 * An appended cell gets a kind and a small value, which is either the number itself or the place
 * of its text or blob in a separate store; a reader computes the cell's index and follows that
 * place. Nothing marks the end of a row, so callers must append one cell per column, in column
 * order, or later cells shift.
 */
#include "ReportTable.h"

namespace report {

ReportTable::ReportTable(const QStringList& columns) : m_columns(columns) {
    for (int i = 0; i < columns.size(); ++i) {
        // Names that differ only in case share a key, and the first column keeps it; the second is
        // still read by its number.
        const QString key = columns.at(i).toLower();
        if (!m_index.contains(key)) m_index.insert(key, i);
    }
}

int ReportTable::indexOf(const QString& column) const {
    // The names a report gives are mostly written as stored: those are found without a lowered copy.
    const auto found = m_index.constFind(column);
    if (found != m_index.constEnd()) return *found;
    return m_index.value(column.toLower(), -1);
}

QVariant ReportTable::value(int r, int column) const {
    const Value& v = valueAt(r, column);
    switch (kind(r, column)) {
    case Kind::Integer:
        return QVariant(qlonglong(v.integer));
    case Kind::Real:
        return QVariant(v.real);
    case Kind::Text:
        return QVariant(QString::fromUtf8(utf8(r, column)));
    case Kind::Other:
        return m_others.at(v.offset);
    case Kind::Null:
        break;
    }
    return QVariant();
}

QVariant ReportTable::value(int r, const QString& column) const {
    const int c = indexOf(column);
    // An absent name must stop here: with -1, at() gives the last cell of the row before (row 2 of
    // 4 columns: 7, which is row 1, column 3).
    return c < 0 ? QVariant() : value(r, c);
}

QByteArrayView ReportTable::utf8(int r, int column) const {
    if (kind(r, column) != Kind::Text) return {};
    const qsizetype offset = valueAt(r, column).offset;
    const char* p = m_texts.at(offset >> 32).constData() + (offset & 0xFFFFFFFF);
    // Undoes the length appendText() wrote: bytes AC 02 give 0x2C plus 2 << 7, so 300. The view
    // returned points into the block, so it holds only while the table is unchanged.
    qsizetype size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*p++);
        size |= qsizetype(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    return QByteArrayView(p, size);
}

void ReportTable::append(Kind kind, Value value) {
    // True at cells 0, 65536, 131072 and so on. A row may straddle two blocks: with 3 columns, row
    // 21845 has only its first cell in block 0.
    if ((m_cellCount & BlockMask) == 0) {
        // The first block grows as a small table needs; the next ones, of a large table, are made whole.
        Block block;
        if (!m_cells.isEmpty()) {
            block.kinds.reserve(BlockMask + 1);
            block.values.reserve(BlockMask + 1);
        }
        m_cells.append(std::move(block));
    }
    Block& block = m_cells.last();
    block.kinds.append(quint8(kind));
    block.values.append(value);
    ++m_cellCount;
}

void ReportTable::appendText(QByteArrayView utf8) {
    // A block holds 1 MB of texts, or one longer text (SQLite's texts are below 2 GB). The first grows
    // as a small table needs; the next ones, of a large table, are made whole.
    constexpr qsizetype BlockSize = 1 << 20;
    // Five length bytes carry 35 bits, enough for a text below 2 GB.
    const qsizetype needed = utf8.size() + 5;
    if (m_texts.isEmpty()) {
        m_texts.append(QByteArray());
    } else if (m_texts.last().size() + needed > std::max(BlockSize, m_texts.last().capacity())) {
        m_texts.append(QByteArray());
        m_texts.last().reserve(std::max(BlockSize, needed));
    }
    QByteArray& block = m_texts.last();
    Value v;
    v.offset = (qsizetype(m_texts.size() - 1) << 32) | block.size();
    for (auto size = quint64(utf8.size());; size >>= 7) {
        if (size < 0x80) {
            block.append(char(size));
            break;
        }
        block.append(char(0x80 | (size & 0x7F)));
    }
    block.append(utf8.data(), utf8.size());
    append(Kind::Text, v);
}

void ReportTable::appendOther(const QVariant& value) {
    Value v;
    v.offset = m_others.size();
    m_others << value;
    append(Kind::Other, v);
}

void ReportTable::appendRows(const ReportTable& rows) {
    const int columns = int(m_columns.size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            switch (rows.kind(r, c)) {
            case Kind::Null:
                appendNull();
                break;
            case Kind::Integer:
                appendInteger(rows.integer(r, c));
                break;
            case Kind::Real:
                appendReal(rows.real(r, c));
                break;
            case Kind::Text:
                // Copied into this table's own blocks, as an offset from `rows` means nothing
                // here.
                appendText(rows.utf8(r, c));
                break;
            case Kind::Other:
                appendOther(rows.value(r, c));
                break;
            }
        }
    }
}

} // namespace report
