#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace report {

// The rows a report query returned, read once when the report runs.
class ReportTable {
  public:
    ReportTable() = default;
    explicit ReportTable(const QStringList& columns);

    const QStringList& columns() const { return m_columns; }
    int indexOf(const QString& column) const; // case-insensitive, -1 when absent
    int rowCount() const { return int(m_rows.size()); }
    const QVariantList& row(int r) const { return m_rows.at(r); }
    QVariant value(int r, const QString& column) const; // Null when the column is absent
    void append(QVariantList row) { m_rows << std::move(row); }

  private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
};

} // namespace report
