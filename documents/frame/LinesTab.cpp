/*
 * Runs the grid of a document's lines and the command buttons above it. build comes first, because
 * the other methods work on the grid it makes; enter then points the grid at the document on show
 * and sets columns, buttons and lock. A click goes through run, which stores the pending row,
 * carries out one command and returns the cursor to the grid. Lines made by the commands are
 * handed to the target, which answers with a refusal text, empty on success. The document's id,
 * currency and exemption are asked of the target at each use, not kept here.
 */
#include "documents/frame/LinesTab.h"

#include "documents/frame/DocumentStore.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorPictures.h"
#include "documents/frame/FrameServices.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace docframe {

using namespace design;

// The recordset is made from m_db, not from the parameter, which has been moved from by then; this
// relies on m_db being declared before m_data2.
LinesTab::LinesTab(const DocumentKind& kind, db::DatabasePtr db, const DocumentStore& store,
                   LineTarget& target, QWidget* window)
    : m_kind(kind), m_db(std::move(db)), m_store(store), m_target(target), m_window(window),
      m_rules(kind.lineRules), m_data2(new db::Recordset(m_db, window)) {}

QVBoxLayout* LinesTab::build(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    // The line bar: a toolbar of the line commands.
    m_panel2 = new ui::ToolBar(page);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    // The cast is unchecked: it relies on the toolbar laying out its children in a QHBoxLayout.
    auto* buttons = static_cast<QHBoxLayout*>(m_panel2->layout());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(-1);
    for (LineButton b : m_kind.lineButtons) {
        const LineButtonDesign* d = designOf(b);
        auto* button = new QToolButton(m_panel2);
        button->setObjectName(QString::fromLatin1(d->name));
        // A design with an empty icon name takes its picture from the editor's own set instead.
        button->setIcon(*d->icon ? ui::icon(QString::fromLatin1(d->icon)) : pictures::lineButton(b));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromUtf8(d->tooltip));
        // The shortcut is derived from the tooltip, so the tooltip has to be set first.
        button->setShortcut(ui::ToolBar::shortcutOf(button->toolTip()));
        // The window is the context of the connection, which ends with it; the lambda holds a bare
        // pointer to this tab.
        QObject::connect(button, &QToolButton::clicked, m_window, [this, b] { run(b); });
        buttons->addWidget(button);
        m_buttons.insert(int(b), button);
    }
    buttons->addStretch();
    column->addWidget(m_panel2);
    if (!m_kind.linesCaption.isEmpty()) column->addWidget(new QLabel(m_kind.linesCaption, page));

    m_grid = new ui::LinesGrid(page);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setRecordset(m_data2);
    m_grid->setColumns(m_kind.lineColumns);
    // The grid fits its view: every column shows whole, the last one included.
    int columnsWidth = 0;
    // A width of zero or less stands for the header's default: with a default of 100, visible
    // columns of 80 and 0 add up to 180. Hidden columns take no room.
    for (const ui::LineColumn& c : m_kind.lineColumns)
        if (!c.hidden)
            columnsWidth += c.width > 0 ? c.width : m_grid->horizontalHeader()->defaultSectionSize();
    m_grid->setMinimumWidth(columnsWidth + m_grid->verticalHeader()->sizeHint().width() +
                            2 * m_grid->frameWidth() +
                            m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // The currency and the exemption are read when the edit happens, so a change in the header
    // counts from the next edited cell on.
    m_grid->afterEdit = [this](ui::LineRow& row, const QString& field) {
        return m_rules.afterEdit(row, field, {.inLire = m_target.inLire(), .exempt = m_target.vatExempt()});
    };
    // Returning false keeps the row from being stored. The closing flag is asked of the store for
    // each row, so a document closed after the grid was unlocked is still refused.
    m_grid->beforeStore = [this](ui::LineRow& row) {
        if (!m_rules.beforeStore(row, {.inLire = m_target.inLire(), .exempt = m_target.vatExempt()}))
            return false;
        if (m_store.isClosed(m_target.documentId())) {
            ui::Messages::refuse(QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !"));
            return false;
        }
        // The row gets its document only here, once the checks have passed; without this a new
        // line would belong to no document.
        row.set(m_kind.idField, QString::number(m_target.documentId()));
        return true;
    };
    // The line id as second key fixes the order of equal values: two lines with the same code and
    // ids 7 and 9 stay in that order. The sorting lasts until point sets the source again, ordered
    // by id alone.
    QObject::connect(m_grid, &ui::LinesGrid::sortRequested, m_window, [this](const QString& field) {
        m_data2->setRecordSource(QStringLiteral("Select * from [%1] where [%2]=? order by [%3], [%4]")
                                     .arg(m_kind.linesTable, m_kind.idField, field, m_kind.lineIdField),
                                 {m_target.documentId()});
        m_grid->requery();
    });
    column->addWidget(m_grid, 1);
    return column;
}

// The row being typed is dropped before the source changes: beforeStore stamps the id current at
// that moment, so a row kept from the previous document could end up in this one.
void LinesTab::point() {
    m_grid->discardPending();
    m_data2->setRecordSource(QStringLiteral("Select * from [%1] where [%2]=? order by [%3]")
                                 .arg(m_kind.linesTable, m_kind.idField, m_kind.lineIdField),
                             {m_target.documentId()});
    m_data2->refresh();
    m_grid->setRecordset(m_data2);
}

void LinesTab::enter(bool closed, const LineCell& back) {
    point();
    m_grid->setColumns(m_rules.columns(m_kind.lineColumns, m_target.inLire()));
    applyButtons(true);
    m_grid->setLocked(closed);
    // Disabling the bar disables its buttons whatever applyButtons has just set; enabling it again
    // leaves the exemption button off if applyButtons turned it off.
    m_panel2->setEnabled(!closed);
    // The lines read again have no current cell; the keys may be in the grid already (the page's
    // first box as it came on show): the cursor goes where the user comes back to, or to the add-new row.
    if (const int row = rowOf(back); row >= 0)
        m_grid->setCurrentIndex(m_grid->model()->index(row, back.column));
    else
        m_grid->placeCursor();
}

// A row at or past the stored ones leaves the line id null, which rowOf takes for the add-new row.
// With three stored lines, rows 0 to 2 have an id and row 3 has none.
LineCell LinesTab::cell() const {
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid()) return {};
    LineCell here{.document = m_target.documentId(), .column = at.column()};
    if (const int id = m_data2->fieldIndex(m_kind.lineIdField); id >= 0 && at.row() < m_grid->storedRows())
        here.line = m_data2->valueAt(at.row(), id);
    return here;
}

// Finds the line by its id, since its row may have changed with the new reading. A cell of another
// document, a column that no longer exists or a line deleted meanwhile gives -1, and enter then
// places the cursor itself.
int LinesTab::rowOf(const LineCell& cell) const {
    const QAbstractItemModel* rows = m_grid->model();
    if (cell.column < 0 || cell.column >= rows->columnCount() || cell.document != m_target.documentId())
        return -1;
    const int stored = m_grid->storedRows();
    // With three stored lines the add-new row is row 3, which exists only if the model has a
    // fourth row; otherwise the answer is -1.
    if (cell.line.isNull()) return stored < rows->rowCount() ? stored : -1; // the add-new row
    const int id = m_data2->fieldIndex(m_kind.lineIdField);
    for (int row = 0; id >= 0 && row < stored; ++row)
        if (m_data2->valueAt(row, id) == cell.line) return row;
    return -1;
}

void LinesTab::applyButtons(bool onShow) {
    for (QToolButton* b : m_buttons)
        b->setEnabled(onShow);
    // Comes after the loop, which has just enabled this button along with the others. A kind
    // without the button yields null and is skipped.
    if (QToolButton* b = button(LineButton::Exemption)) b->setEnabled(onShow && m_target.vatExempt());
}

void LinesTab::showButton(LineButton button, bool visible) {
    if (QToolButton* b = this->button(button)) b->setVisible(visible);
}

void LinesTab::run(LineButton button) {
    // A pending row that cannot be stored stops the command before it starts.
    if (!m_grid->commitPending()) return;
    // Counted after the pending row is stored, so that row is not taken for one the command added.
    const int storedBefore = m_grid->storedRows();
    const QModelIndex where = m_grid->currentIndex();
    switch (button) {
    case LineButton::ByCode:
        addByCode();
        break;
    case LineButton::DeleteLine:
        deleteLine();
        break;
    case LineButton::DeleteAll:
        deleteAllLines();
        break;
    case LineButton::Exemption:
        addExemptionLines();
        break;
    default:
        // A button with no dialog name in its design does nothing here, but the cursor still goes
        // back to the lines.
        if (const LineButtonDesign* d = designOf(button); d && *d->dialog) {
            // The hourglass covers this window only: the dialog opened meanwhile keeps its own pointer.
            ui::BusyPointer hourglass(m_window);
            openLineDialog(QString::fromLatin1(d->dialog), m_target);
        }
        break;
    }
    backToLines(storedBefore, where);
}

// The command done (a dialog closed, whichever way), the cursor goes back into the lines, not to its
// button or wherever its message box left the focus: into the cell that was being typed, its text and
// caret as they were; else on the last line added, or where it was when no line was added, so that
// what the user types next goes into the grid.
void LinesTab::backToLines(int storedBefore, const QModelIndex& where) {
    if (!m_grid->isVisible()) return;
    const QAbstractItemModel* rows = m_grid->model();
    const int stored = m_grid->storedRows();
    // A hidden column cannot take the cursor; the first visible column that is not read-only
    // replaces it.
    int column = where.isValid() && !m_grid->isColumnHidden(where.column()) ? where.column() : -1;
    if (column < 0)
        for (int c = 0; c < m_grid->columns().size() && column < 0; ++c)
            if (!m_grid->isColumnHidden(c) && !m_grid->columns()[c].readOnly) column = c;
    if (const QModelIndex typed = m_grid->typingCell(); typed.isValid())
        m_grid->setCurrentIndex(typed);
    else if (stored > storedBefore && column >= 0)
        m_grid->setCurrentIndex(rows->index(stored - 1, column));
    else if (where.isValid() && where.row() < rows->rowCount() && m_grid->currentIndex() != where)
        m_grid->setCurrentIndex(rows->index(where.row(), where.column()));
    m_grid->takeKeys();
}

void LinesTab::addByCode() {
    const QString code = askText({.maxLength = 18, .articleCode = true});
    if (code.isEmpty()) return;
    // A negative id means that no article has the code.
    const qint64 article = ArticleLines::findByCode(*m_db, code);
    if (article < 0) {
        ui::Messages::refuse(QStringLiteral("Articolo con questo Codice non presente in archivio !"));
        return;
    }
    // A price list fixed by the kind wins over the one chosen in the document.
    const QString list = m_kind.byCodePriceList.isEmpty() ? m_target.priceList() : m_kind.byCodePriceList;
    // A line that cannot be built (a receipt line whose rate is not a number) is refused, none added.
    QString cannotBuild;
    QList<NewLine> lines =
        ArticleLines::linesFor(*m_db, article,
                               {.priceList = list,
                                .inLire = m_target.inLire(),
                                .exempt = m_target.vatExempt(),
                                .table = m_kind.vatInclusive ? LinesTable::Receipt : LinesTable::Standard},
                               &cannotBuild);
    if (!cannotBuild.isEmpty()) {
        ui::Messages::refuse(cannotBuild);
        return;
    }
    // A lines table without a field (discount, article reference) does not get it.
    if (const db::TableInfo* table = m_db->tableInfo(m_kind.linesTable))
        for (NewLine& line : lines)
            for (const QString& field : line.keys())
                if (table->indexOf(field) < 0) line.remove(field);
    appendOrRefuse(lines);
}

void LinesTab::addExemptionLines() {
    if (!m_target.vatExempt()) {
        ui::Messages::refuse(m_kind.messages.notExempt);
        return;
    }
    db::Statement st(
        *m_db, db::Database::translate(QStringLiteral("Select [rigaiva1], [rigaiva2] from [%1] where [%2]=?")
                                           .arg(m_kind.partyTable, m_kind.partyIdField)));
    st.bind(0, m_target.partyId());
    if (!st.next()) {
        ui::Messages::refuse(QStringLiteral("Cliente non più presente in archivio !"));
        return;
    }
    const QString first = st.value(0).toString();
    const QString second = st.value(1).toString();
    // The second wording counts only beside a first one: with the first empty, no line is added.
    if (first.isEmpty()) return;
    QList<NewLine> lines;
    for (const QString& wording : {first, second}) {
        if (wording.isEmpty()) continue;
        // Each wording becomes a text line with no code, unit, rate or discount; a first wording
        // alone gives one line, both give two.
        lines << NewLine{{QStringLiteral("codice"), QString()},
                         {QStringLiteral("unità"), QString()},
                         {QStringLiteral("articolo"), wording},
                         {QStringLiteral("iva"), 0},
                         {QStringLiteral("sconto"), 0}};
    }
    appendOrRefuse(lines);
}

void LinesTab::deleteLine() {
    if (m_data2->recordCount() == 0) return;
    const QModelIndex current = m_grid->currentIndex();
    // With the cursor on the add-new row, or nowhere, the first line is the one proposed; the
    // question names its code before anything is deleted.
    const int row = current.isValid() && current.row() < m_data2->recordCount() ? current.row() : 0;
    m_data2->setAbsolutePosition(row);
    if (!ui::Messages::ask(QStringLiteral("Cancello Codice ") + m_data2->text(QStringLiteral("codice")) +
                           QStringLiteral(" ?")))
        return;
    try {
        // Set again because the recordset may have moved while the question was open, and
        // deleteRow acts on the current position.
        m_data2->setAbsolutePosition(row);
        m_data2->deleteRow();
    } catch (const db::DbError& e) {
        ui::Messages::refuse(e.text());
        return;
    }
    m_target.refreshLines();
    ui::Messages::done(QStringLiteral("Codice cancellato !"));
}

void LinesTab::deleteAllLines() {
    if (m_data2->recordCount() == 0) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello tutte le righe dal grid ?"))) return;
    // The lines are removed through the store, not through the grid's recordset, so the grid shows
    // them until the target refreshes it.
    m_store.removeLines(m_target.documentId());
    m_target.refreshLines();
    ui::Messages::done(QStringLiteral("Righe cancellate !"));
}

void LinesTab::appendOrRefuse(const QList<NewLine>& lines) {
    const QString refused = m_target.appendLines(lines);
    if (!refused.isEmpty()) ui::Messages::refuse(refused);
}

} // namespace docframe
