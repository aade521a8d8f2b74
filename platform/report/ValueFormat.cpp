#include "ValueFormat.h"

#include "platform/money/Money.h"

#include <QDate>

namespace report {

bool ValueFormat::isDateFormat(const QString& format) {
    return format.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0;
}

bool ValueFormat::isNumberFormat(const QString& format) {
    return !format.isEmpty() && !isDateFormat(format);
}

std::optional<double> ValueFormat::number(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double plain = text.toDouble(&ok);
    if (ok) return plain;
    return money::parseNumber(text);
}

QString ValueFormat::text(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (isDateFormat(format)) {
        const QString stored = value.toString();
        const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
        return date.isValid() ? money::formatDate(date) : stored;
    }
    if (isNumberFormat(format)) {
        if (const auto n = number(value)) return money::formatPattern(*n, format);
        return value.toString();
    }
    if (value.typeId() == QMetaType::Double) return money::formatNumber(value.toDouble(), 2);
    return value.toString();
}

QString ValueFormat::text(const ReportTable& table, int row, const ValueDef& value) {
    QStringList parts;
    for (const QString& field : value.fields) {
        const QString part = text(table.value(row, field), value.format).trimmed();
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(value.separator);
}

} // namespace report
