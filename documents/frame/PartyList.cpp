#include "documents/frame/PartyList.h"
#include "platform/ui/TypeToFind.h"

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

    // What is typed in the open list makes current the first row whose name starts with it, or whose
    // number does when it starts with a digit.
    QTableView* table = ui::showAsTypeToFindList(this, 0);
    table->setShowGrid(false);
    table->horizontalHeader()->setSectionsClickable(false);
    // Wide enough for a name of fifty characters beside the number.
    const QFontMetrics fm(table->font());
    table->setMinimumWidth(fm.horizontalAdvance(QString(50, QLatin1Char('N'))) +
                           fm.horizontalAdvance(idCaption) + 40);

    // Typed into the closed box, the same: the name found shows in the box, Tab or Enter picks it.
    const auto readRows = [this] {
        if (beforePopup) beforePopup();
    };
    ui::typeToFindWhileClosed(
        this, {.numberColumn = 0, .beforeFinding = readRows, .take = [this](int row) { pick(row); }});

    // The box shows the start of a name too long for it, however the name came there; a name found
    // by typing keeps the part not typed selected. (Queued: the box places its cursor at the end once
    // the text is in.)
    connect(
        lineEdit(), &QLineEdit::textChanged, this,
        [this] {
            if (!lineEdit()->hasSelectedText()) lineEdit()->setCursorPosition(0);
        },
        Qt::QueuedConnection);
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
    noRowChosen(shown);
}

void PartyList::keepRows() {
    const QSignalBlocker quiet(this);
    noRowChosen(currentText());
}

void PartyList::noRowChosen(const QString& shown) {
    setCurrentIndex(-1);
    setEditText(shown);
}

void PartyList::showPopup() {
    if (beforePopup) beforePopup();
    static_cast<QTableView*>(view())->resizeColumnToContents(0);
    ui::PickList::showPopup();
}

} // namespace docframe
