#pragma once

#include "platform/ui/RecordsetModel.h"

#include <QSet>

namespace ui {

// A grid model whose amount columns follow the row's currency: whole Lire or Euro with two
// decimals, chosen by the row's Boolean currency field (no field: Lire).
class AmountsModel : public RecordsetModel {
public:
    AmountsModel(db::Recordset* recordset, QList<GridColumn> columns, QStringList amountFields,
                 QString currencyField, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QSet<int> m_amountColumns;
    QString m_currencyField;
};

} // namespace ui
