#include "documents/frame/PartyList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace docframe {

PartyList::PartyList(const QString& idCaption, QWidget* parent) : ui::PickList(parent) {
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* rows = new QStandardItemModel(0, 2, this);
    rows->setHorizontalHeaderLabels({idCaption, QStringLiteral("Nominativo")});
    setModel(rows);
    setModelColumn(1);

    auto* table = new QTableView(this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(false);
    // Wide enough for a name of fifty characters beside the number.
    const QFontMetrics fm(table->font());
    table->setMinimumWidth(fm.horizontalAdvance(QString(50, QLatin1Char('N'))) +
                           fm.horizontalAdvance(idCaption) + 40);
    setView(table);

    connect(this, &ui::PickList::rowPicked, this, [this](int row) {
        if (picked) picked(itemData(row).toLongLong());
    });
}

void PartyList::setRows(const QList<std::pair<qint64, QString>>& rows) {
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    auto* items = static_cast<QStandardItemModel*>(model());
    items->removeRows(0, items->rowCount());
    for (const auto& [id, name] : rows) {
        auto* number = new QStandardItem(QString::number(id));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* text = new QStandardItem(name);
        text->setData(id, Qt::UserRole);
        items->appendRow({number, text});
    }
    setCurrentIndex(-1);
    setEditText(shown);
}

void PartyList::showPopup() {
    if (beforePopup) beforePopup();
    static_cast<QTableView*>(view())->resizeColumnToContents(0);
    ui::PickList::showPopup();
}

} // namespace docframe
