#include "documents/frame/PartyList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace docframe {

namespace {

// The open list's rows: what is typed makes current the first row whose name starts with it, or
// whose number does when it starts with a digit. Keys typed in quick succession make one text.
class PartyView : public QTableView {
public:
    using QTableView::QTableView;

    void keyboardSearch(const QString& search) override {
        if (search.isEmpty()) return;
        const bool goesOn = m_typed.isValid() && !m_typed.hasExpired(QApplication::keyboardInputInterval());
        m_search = goesOn ? m_search + search : search;
        m_typed.start();
        const int column = m_search.at(0).isDigit() ? 0 : 1;
        const QModelIndexList found =
            model()->match(model()->index(0, column), Qt::DisplayRole, m_search, 1, Qt::MatchStartsWith);
        if (!found.isEmpty()) setCurrentIndex(found.first());
    }

private:
    QString m_search;
    QElapsedTimer m_typed;
};

} // namespace

PartyList::PartyList(const QString& idCaption, QWidget* parent) : ui::PickList(parent) {
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* rows = new QStandardItemModel(0, 2, this);
    rows->setHorizontalHeaderLabels({idCaption, QStringLiteral("Nominativo")});
    setModel(rows);
    setModelColumn(1);

    auto* table = new PartyView(this);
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

    // The box shows the start of a name too long for it, however the name came there.
    // (Queued: the box places its cursor at the end once the text is in.)
    connect(
        lineEdit(), &QLineEdit::textChanged, this, [this] { lineEdit()->setCursorPosition(0); },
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
    setCurrentIndex(-1);
    setEditText(shown);
}

void PartyList::showPopup() {
    if (beforePopup) beforePopup();
    static_cast<QTableView*>(view())->resizeColumnToContents(0);
    ui::PickList::showPopup();
}

} // namespace docframe
