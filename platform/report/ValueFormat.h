#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace report {

// How a report shows a value: numbers the Italian way through a pattern ("#,##0.00") or as stored
// ("number"), stored dates
// ("yyyy-mm-dd") as "dd/MM/yyyy", anything else as its text. Null shows as the empty text.
class ValueFormat {
public:
    static bool isNumberFormat(const QString& format);
    static bool isDateFormat(const QString& format);
    static QString text(const QVariant& value, const QString& format);
    // A number in a number format: "number" writes it as stored ("12,5"), a pattern as it says.
    static QString numberText(double x, const QString& format);
    // The value of a column or card line: its fields joined by the separator, empty ones left out.
    static QString text(const ReportTable& table, int row, const ValueDef& value);
    // The numeric value of a stored value (numbers, or text in either notation), for totals.
    static std::optional<double> number(const QVariant& value);
};

} // namespace report
