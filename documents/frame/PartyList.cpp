#include "documents/frame/PartyList.h"
#include "platform/ui/TypeToFind.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace docframe {

namespace {

// The rows of the list as they were read: the party's number, right-aligned, and its name, which
// carries the number as its data. A big firm's customers are handed over as one list, with no item
// object made for each cell.
class PartyRows : public QAbstractTableModel {
public:
    PartyRows(const QString& idCaption, QObject* parent)
        : QAbstractTableModel(parent), m_captions{idCaption, QStringLiteral("Nominativo")} {}

    void setRows(QList<std::pair<qint64, QString>> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows.size()) return {};
        const auto& [id, name] = m_rows[index.row()];
        const bool number = index.column() == 0;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return number ? QVariant(QString::number(id)) : QVariant(name);
        case Qt::UserRole:
            return number ? QVariant() : QVariant(id);
        case Qt::TextAlignmentRole:
            return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
            return m_captions[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QString m_captions[2];
    QList<std::pair<qint64, QString>> m_rows;
};

} // namespace

PartyList::PartyList(const QString& idCaption, QWidget* parent) : ui::PickList(parent) {
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(new PartyRows(idCaption, this));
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

void PartyList::setRows(QList<std::pair<qint64, QString>> rows) {
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    static_cast<PartyRows*>(model())->setRows(std::move(rows));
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
