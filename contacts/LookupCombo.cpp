/*
 * Refills its item model from a database table just before the list drops down, so changes made
 * elsewhere appear without a signal. An event filter on the combo and its line edit decides which
 * keys get through while the list is closed. Picking a row emits rowChosen(), after which chosen()
 * reads the other columns of that row from the model.
 */
#include "contacts/LookupCombo.h"

#include "platform/db/Recordset.h"
#include "platform/ui/TypeToFind.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace contacts {

LookupCombo::LookupCombo(db::DatabasePtr db, QString table, QStringList columns, QStringList headings,
                         QWidget* parent)
    : QComboBox(parent), m_db(std::move(db)), m_table(std::move(table)), m_columns(std::move(columns)),
      m_model(new QStandardItemModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_model->setHorizontalHeaderLabels(headings);
    setModel(m_model);
    ui::showAsTypeToFindList(this)->setMinimumWidth(480);
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { emit rowChosen(); });
}

void LookupCombo::reread() {
    const QString text = currentText();
    // removeRows() keeps the header labels, which clear() would drop as well.
    m_model->removeRows(0, m_model->rowCount());
    QStringList quoted;
    for (const QString& c : m_columns)
        quoted << QStringLiteral("[%1]").arg(c);
    db::Recordset rs(m_db, QStringLiteral("select %1 from [%2]").arg(quoted.join(QLatin1Char(',')), m_table));
    for (; !rs.eof(); rs.moveNext()) {
        QList<QStandardItem*> row;
        for (const QString& c : m_columns)
            row << new QStandardItem(rs.text(c));
        m_model->appendRow(row);
    }
    // Refilling the model can alter the edit text, so the saved text goes back last, even if no
    // row matches it.
    setEditText(text);
}

QString LookupCombo::chosen(int column) const {
    const int row = currentIndex();
    if (row < 0 || column >= m_model->columnCount()) return {};
    return m_model->item(row, column)->text();
}

void LookupCombo::showPopup() {
    reread();
    QComboBox::showPopup();
}

bool LookupCombo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !m_keysAllowed && !view()->isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (m_onEscape) m_onEscape();
            return true;
        }
        // Backspace and Delete carry no printable text and are named separately. Tab, also
        // unprintable, passes on, so focus can still move.
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (typing || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace contacts
