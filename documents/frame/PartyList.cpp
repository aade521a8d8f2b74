#include "documents/frame/PartyList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

namespace docframe {

PartyList::PartyList(const QString& idCaption, QWidget* parent) : QComboBox(parent) {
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
    // Installed after the list's own filters, so these see a pick before the list acts on it.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);

    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!std::exchange(m_picking, false) || row < 0 || !picked) return;
        picked(itemData(row).toLongLong());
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
    QComboBox::showPopup();
}

bool PartyList::eventFilter(QObject* watched, QEvent* event) {
    bool pick = false;
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        pick = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    } else if (watched == view() &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        pick = (key == Qt::Key_Return || key == Qt::Key_Enter) && view()->currentIndex().isValid();
    }
    if (pick) {
        // The list reports the pick at once; one it does not report leaves no mark behind.
        m_picking = true;
        QTimer::singleShot(0, this, [this] { m_picking = false; });
    }
    return QComboBox::eventFilter(watched, event);
}

// The arrow keys on the closed box open the list instead of stepping to another party.
void PartyList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!(event->modifiers() & Qt::AltModifier)) {
            showPopup();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void PartyList::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace docframe
