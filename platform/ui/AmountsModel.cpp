/*
 * Finds the amount columns once, at construction, so that data() only looks up a position; every
 * other column and role falls through to RecordsetModel.
 */
#include "platform/ui/AmountsModel.h"

#include "platform/money/Money.h"

namespace ui {

AmountsModel::AmountsModel(db::Recordset* recordset, QList<GridColumn> columns, QStringList amountFields,
                           QString currencyField, QObject* parent)
    : RecordsetModel(recordset, columns, parent), m_currencyField(std::move(currencyField)) {
    // The set holds positions in `columns`, which data() compares with the index's column.
    for (int i = 0; i < columns.size(); ++i)
        if (amountFields.contains(columns[i].field, Qt::CaseInsensitive)) m_amountColumns.insert(i);
}

QVariant AmountsModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.isValid() && m_amountColumns.contains(index.column())) {
        db::Recordset* rs = recordset();
        const int field = rs->fieldIndex(columns()[index.column()].field);
        const QVariant value = readValue(index.row(), field);
        // A missing amount leaves the cell empty instead of showing a zero.
        if (!value.isValid() || value.isNull()) return {};
        const int currency = m_currencyField.isEmpty() ? -1 : rs->fieldIndex(m_currencyField);
        // A negative index means Lire without reading the row; a currency value that converts to
        // false means Euro.
        const bool inLire = currency < 0 || readValue(index.row(), currency).toBool();
        return money::formatAmount(value.toDouble(), inLire);
    }
    if (role == Qt::TextAlignmentRole && index.isValid() && m_amountColumns.contains(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return RecordsetModel::data(index, role);
}

} // namespace ui
