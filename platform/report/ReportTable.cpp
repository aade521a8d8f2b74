#include "ReportTable.h"

namespace report {

ReportTable::ReportTable(const QStringList& columns) : m_columns(columns) {
    for (int i = 0; i < columns.size(); ++i) {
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

QVariant ReportTable::value(int r, const QString& column) const {
    const int c = indexOf(column);
    return c < 0 ? QVariant() : m_rows.at(r).at(c);
}

} // namespace report
