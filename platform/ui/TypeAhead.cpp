#include "platform/ui/TypeAhead.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TypeToFind.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

QString TypedText::add(const QString& key, quint64 stamp) {
    const auto interval = quint64(QApplication::keyboardInputInterval());
    bool goesOn = false;
    if (stamp != 0 && m_lastStamp != 0)
        goesOn = stamp >= m_lastStamp && stamp - m_lastStamp <= interval;
    else
        goesOn = m_lastKey.isValid() && !m_lastKey.hasExpired(qint64(interval));
    m_text = goesOn ? m_text + key : key;
    m_lastStamp = stamp;
    m_lastKey.start();
    return m_text;
}

bool findStartingWith(db::Recordset& rs, const QString& field, const QString& typed, const QString& format) {
    const int index = rs.fieldIndex(field);
    if (typed.isEmpty() || index < 0 || !rs.isOpen() || rs.isEmpty()) return false;
    // The condition is on what the list shows: a text as it is stored (a range of its index), a
    // number or a date as it is written out.
    QString shown = QStringLiteral("[%1]").arg(field);
    QVariantList params;
    switch (rs.fieldKind(index)) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo:
        break;
    case db::FieldKind::Integer:
        shown = format.isEmpty() ? QStringLiteral("CStr(%1)").arg(shown)
                                 : QStringLiteral("Format(%1, ?)").arg(shown);
        if (!format.isEmpty()) params << format;
        break;
    case db::FieldKind::Date:
        shown = QStringLiteral("Format(%1, ?)").arg(shown);
        params << QStringLiteral("dd/mm/yyyy");
        break;
    case db::FieldKind::Real:
        if (format.isEmpty()) return false;
        shown = QStringLiteral("Format(%1, ?)").arg(shown);
        params << format;
        break;
    default:
        return false;
    }
    params << QVariant(db::likeLiteral(typed) + u'*');
    try {
        return rs.findFirst(shown + QStringLiteral(" like ?"), params);
    } catch (const db::DbError& e) {
        // A column the set computes is not one of its table's: the keys find nothing there. Any other
        // failure (a damaged file) is said.
        if (e.number() != db::err::FieldNotFound) reportDataError(e);
        return false;
    }
}

namespace {

// A key that types a character (no command key held with it).
bool typesText(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Whether the list itself takes the key into its current cell: an editor opened by any key, or
// Space on a check box. (While a cell's editor is open, the keys go to the editor.)
bool writesCell(const QAbstractItemView* view, const QKeyEvent* key) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) return false;
    const Qt::ItemFlags flags = current.flags();
    if (key->key() == Qt::Key_Space && (flags & Qt::ItemIsUserCheckable)) return true;
    return (view->editTriggers() & QAbstractItemView::AnyKeyPressed) && (flags & Qt::ItemIsEditable);
}

// Takes the keys typed into a list before the item view's own search, which would read the rows
// one by one from the current one on the UI thread.
class ColumnTypeAhead : public QObject {
public:
    explicit ColumnTypeAhead(QAbstractItemView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!typesText(key) || writesCell(m_view, key)) return false;
        const QString typed = m_typed.add(key->text(), key->timestamp());
        if (auto* own = dynamic_cast<TypeToFindView*>(m_view); own && own->find)
            own->find(typed);
        else
            find(typed);
        return true;
    }

private:
    void find(const QString& typed) const {
        auto* model = qobject_cast<RecordsetModel*>(m_view->model());
        if (!model) return;
        const int column = typedColumn(*model);
        if (column < 0) return;
        const GridColumn& c = model->columns()[column];
        findStartingWith(*model->recordset(), c.field, typed, c.format);
    }

    // The column the current cell is in; without one, the first the list shows.
    int typedColumn(const RecordsetModel& model) const {
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid() && current.column() < model.columns().size()) return current.column();
        for (int c = 0; c < model.columns().size(); ++c)
            if (!model.columns()[c].hidden) return c;
        return -1;
    }

    QAbstractItemView* m_view;
    TypedText m_typed;
};

} // namespace

void findTypedInColumn(QAbstractItemView* view) {
    const QString name = QStringLiteral("columnTypeAhead");
    if (view->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new ColumnTypeAhead(view);
    filter->setObjectName(name);
    view->installEventFilter(filter);
}

} // namespace ui
