#include "platform/ui/TypeAhead.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TypeToFind.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <limits>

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

namespace {

// The condition that a whole-number field shows a number whose digits start with `digits`: the
// number itself and, for each further count of digits, the range of those that follow it (12, 120 to
// 129, 1200 to 1299, ...), each a range of the field's index. None for a text that no whole number
// is written as (a letter, a leading zero).
bool wholeNumbersStartingWith(const QString& field, const QString& digits, QString& condition,
                              QVariantList& params) {
    static const QRegularExpression written(QStringLiteral("^(0|[1-9][0-9]{0,17})$"));
    if (!written.match(digits).hasMatch()) return false;
    const QString shown = QStringLiteral("[%1]").arg(field);
    QStringList ranges;
    qint64 low = digits.toLongLong();
    for (qint64 width = 1;; width *= 10, low *= 10) {
        ranges << shown + QStringLiteral(" BETWEEN ? AND ?");
        params << low << low + width - 1;
        // The next range would pass the largest number a field holds (low is at least width).
        if (low == 0 || low > std::numeric_limits<qint64>::max() / 20) break;
    }
    condition = u'(' + ranges.join(QStringLiteral(" OR ")) + u')';
    return true;
}

} // namespace

bool findStartingWith(db::Recordset& rs, const QString& field, const QString& typed, const QString& format) {
    const int index = rs.fieldIndex(field);
    if (typed.isEmpty() || index < 0 || !rs.isOpen() || rs.isEmpty()) return false;
    // The condition is on what the list shows, through an index where the field has one: a text as it
    // is stored (a range of its index under the collation), a whole number by its digits.
    QString condition;
    QVariantList params;
    switch (rs.fieldKind(index)) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo:
        condition = QStringLiteral("[%1] like ?").arg(field);
        params << QVariant(db::likeLiteral(typed) + u'*');
        break;
    case db::FieldKind::Integer:
        if (!format.isEmpty() || !wholeNumbersStartingWith(field, typed, condition, params)) return false;
        break;
    default:
        return false;
    }
    try {
        return rs.findFirst(condition, params);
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
        auto* own = dynamic_cast<TypeToFindView*>(m_view);
        auto* model = qobject_cast<RecordsetModel*>(m_view->model());
        if (!(own && own->find) && !model) return false; // a list over other rows searches as it does
        const QString typed = m_typed.add(key->text(), key->timestamp());
        // Typed before the list's first rows are read: the text is sought once they come.
        if (db::Recordset* set = model ? model->recordset() : nullptr) {
            const auto* reader = set->findChild<ListReadAside*>(QString(), Qt::FindDirectChildrenOnly);
            if (reader && reader->awaitingRows()) {
                findWhenRead(*set, *reader, typed);
                return true;
            }
        }
        findNow(typed);
        return true;
    }

private:
    void findNow(const QString& typed) {
        auto* own = dynamic_cast<TypeToFindView*>(m_view);
        if (own && own->find)
            own->find(typed);
        else if (auto* model = qobject_cast<RecordsetModel*>(m_view->model()))
            find(*model, typed);
    }

    // Keeps the latest text typed until the set is opened on its first rows (or its reading ends,
    // failed), then seeks it there.
    void findWhenRead(db::Recordset& set, const ListReadAside& reader, const QString& typed) {
        m_pending = typed;
        if (m_rowsCome) return;
        const auto seek = [this] {
            disconnect(std::exchange(m_rowsCome, {}));
            disconnect(std::exchange(m_readEnds, {}));
            findNow(std::exchange(m_pending, {}));
        };
        m_rowsCome = connect(&set, &db::Recordset::reset, this, [&set, seek] {
            if (set.isOpen()) seek();
        });
        m_readEnds = connect(&reader, &ListReadAside::opened, this, seek);
    }

    void find(const RecordsetModel& model, const QString& typed) const {
        const int column = typedColumn(model);
        if (column < 0) return;
        const GridColumn& c = model.columns()[column];
        findStartingWith(*model.recordset(), c.field, typed, c.format);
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
    QString m_pending; // typed while the rows were still to come
    QMetaObject::Connection m_rowsCome;
    QMetaObject::Connection m_readEnds;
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
