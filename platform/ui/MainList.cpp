#include "platform/ui/MainList.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SourcePlan.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QEvent>
#include <QTableView>
#include <QTimer>

namespace ui {

namespace {

// The shown column of a list over a record set that its rows are ordered by (a list of names, a list
// of codes): letters typed into the list find in the current cell's column, so the list opens there.
// -1 when the order is by no shown column.
int orderColumn(const QAbstractItemView* list) {
    const auto* rows = qobject_cast<const RecordsetModel*>(list->model());
    if (!rows || !rows->recordset()->isOpen()) return -1;
    const db::Recordset& set = *rows->recordset();
    std::shared_ptr<const db::SourcePlan> plan;
    try {
        plan = db::keptPlan(set.database(), set.recordSource());
    } catch (const db::DbError&) {
        return -1;
    }
    if (!plan || plan->orderIsRowid || plan->orderTerms.isEmpty()) return -1;
    // "[table].[field] COLLATE ITALIAN" names the field "field".
    static const QRegularExpression field(QStringLiteral(R"(^(?:.*\.)?\[?([^\[\].]+)\]?(?:\s+COLLATE\s+\w+)?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch named = field.match(plan->orderTerms.first().expression.trimmed());
    if (!named.hasMatch()) return -1;
    const auto* table = qobject_cast<const QTableView*>(list);
    for (int c = 0; c < rows->columns().size(); ++c)
        if (rows->columns()[c].field.compare(named.captured(1), Qt::CaseInsensitive) == 0 &&
            !rows->columns()[c].hidden && !(table && table->isColumnHidden(c)))
            return c;
    return -1;
}

// Gives the list the focus once its window first shows, after the window's frame has given it to
// its first button.
class FocusOnFirstShow : public QObject {
public:
    explicit FocusOnFirstShow(QAbstractItemView* list) : QObject(list), m_list(list) {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        m_list->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            focusOnCurrentRow();
            deleteLater();
        });
        return false;
    }

private:
    void focusOnCurrentRow() {
        if (!m_list->isVisible() || !m_list->isEnabled()) return;
        if (QAbstractItemModel* rows = m_list->model(); rows && rows->rowCount() > 0) {
            const QModelIndex current = m_list->currentIndex();
            int column = orderColumn(m_list);
            if (column < 0 && current.isValid()) column = current.column();
            auto* table = qobject_cast<QTableView*>(m_list);
            while (column < 0 || (table && column < rows->columnCount() - 1 && table->isColumnHidden(column)))
                ++column;
            const QModelIndex at = rows->index(current.isValid() ? current.row() : 0, column);
            if (at != current) m_list->setCurrentIndex(at);
        }
        m_list->setFocus(Qt::OtherFocusReason);
    }

    QAbstractItemView* m_list;
};

} // namespace

void makeMainList(QAbstractItemView* list) {
    list->setFocusPolicy(Qt::StrongFocus);
    list->setTabKeyNavigation(false);
    new FocusOnFirstShow(list);
}

} // namespace ui
